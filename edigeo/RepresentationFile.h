#pragma once
// RepresentationFile.h: the representation table file (.DLX): reading it
// into the representation rows of the classes, writing class lines, and the
// three ways of saving the table over an existing file.
//
// A .DLX file is UTF-8 text with CR LF line ends (files of other programs in
// Windows-1252 are read as well):
//   QRX1.01
//   LAB|TYP|LATT|ATTV|LIB|LITT|ATTL|LAY|COU|TRA|BOR|BLO|VIS
//   H_11_4_0|4|||PARCELLE|||H_11_4_0|7|0|-1||1|
//   E_2_1_0|4|DUR|01|BATIMENT|Type de bâtiment|Bâti dur|E_2_1_0_DUR 01|1|1|5||1|
// Line 1 is a tag of which only "QRX" is checked; line 2 names the columns,
// which a reader finds by name (any order, some missing); every later line
// is one class, each value followed by "|". TYP is the class kind (2 point,
// 3 line, 4 surface, 5 text); COU a colour number, TRA the fill switch of
// surfaces, BOR their fill colour (-1 none), VIS the visibility.
#include <QString>
#include <QStringList>

class clDefinition;

inline const QString kDlxTag = QStringLiteral("QRX1.01");
inline const QString kDlxHeader = QStringLiteral("LAB|TYP|LATT|ATTV|LIB|LITT|ATTL|LAY|COU|TRA|BOR|BLO|VIS");

// The default table: Defaut.dlx in the settings folder.
QString DefaultDlxPath();

// How a table is saved over an existing file.
enum class DlxSaveMode {
    Replace,      // "Remplacer le fichier": the file holds the classes only
    AddAndModify, // "Ajoute et modifie les définitions ": a class's line replaces its old one, at the end
    AddNew,       // "Ajouter les nouvelles définitions": existing lines stay, new classes are appended
};

// The lines of the table of every class of classes, saved over the lines of
// an existing file in the given mode (see DlxSaveMode); a file that does not
// exist is written as in Replace. A class line of the existing file is the
// one that begins with LAB "|" TYP "|" LATT "|" ATTV "|".
QStringList MergeDlxLines(const clDefinition& classes, const QStringList& existing, DlxSaveMode mode);

// Writes the table to path in the given mode, then tells the user "Table de
// paramètres <path> sauvegardée" (information box). A file that cannot be
// written gives the error box "Écriture de <path> impossible" and false. In
// the two modes that update a file, an existing file that cannot be read
// (LoadDlxLines) gives the error box "Lecture de <path> impossible : la
// table n'a pas été écrite.", false, and the file is left as it was.
bool SaveDlx(const clDefinition& classes, const QString& path, DlxSaveMode mode);

// Loads the lines of a .DLX file (UTF-8, or Windows-1252 when it is not valid
// UTF-8); false when the file cannot be read.
bool LoadDlxLines(const QString& path, QStringList& lines);
