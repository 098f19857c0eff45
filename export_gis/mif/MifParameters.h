#pragma once
// MifParameters.h: stMifParameters, the choices of a MIF/MID export as the
// window's controls hold them, and their parameter files (.MFI: INI file,
// section [EXPORTMIFMID], flags written 1 and 0). The default file is
// ParamMIFMID.MFI in the settings folder.
//
//   [EXPORTMIFMID]
//   Format=0            index of the CbFormat entry (written, never read)
//   TextesSepares=0     CkTextes      Textes=1    CkEnvoi
//   Donnees=0           CkDonnees     Noms=0      CkNom
//   Fic=TableMIFMID.tbl OpenTbl       Rep=0       ckRep
//   Nom2=0              ckNom2        ckNR=0      ckNonSign
//   Precode=0           ckPrecodee    Contour=0   ckContour
//   NR=                 aeNonRens (one blank when missing)
#include <QString>

inline constexpr const char* kMifSection = "EXPORTMIFMID";
inline constexpr const char* kMifDefaultParamFile = "ParamMIFMID.MFI";
inline constexpr const char* kMifNameTableFile = "TableMIFMID.tbl";
inline constexpr const char* kMifFormatFile = "FormatMIF.dat";

struct stMifParameters {
    int Format = 0;             // CbFormat: the selected entry
    bool TextsApart = false;    // CkTextes "Textes dans fichier graphique  séparé"
    bool SendTexts = true;      // CkEnvoi "Envoi des Textes"
    bool TextData = false;      // CkDonnees "Textes en table de données"
    bool NameTable = false;     // CkNom "Utilise une table de conversion des Noms de fichier"
    QString TableFile = QString::fromLatin1(kMifNameTableFile); // OpenTbl
    bool SubFolder = false;     // ckRep "Envoi dans sous répertoire .\MIF-MID"
    bool Names2 = false;        // ckNom2 "Utilise les Noms de la version 2"
    bool MissingValue = false;  // ckNonSign "Valeur Non Renseigné  :"
    bool Precoded = false;      // ckPrecodee "Ajoute l'index pour les valeur precodées"
    bool KindSuffix = false;    // ckContour "Ajoute (Ligne) (Surf) (Point).. au nom de fichier"
    QString MissingText = QStringLiteral(" "); // aeNonRens
};

// How a file is read: the defaults of the window's LoadDefaults (the default
// file) or of LoadParamFile (a named file); they differ for Textes and Fic.
enum class MifDefaults { Window, Named };

// The keys of the file into parameters; a missing key takes its default of
// the given kind, Format is left as it is. A missing file reads as empty.
void ReadMifParameters(const QString& path, MifDefaults defaults, stMifParameters& parameters);
// Writes every key; false when the file cannot be written.
bool WriteMifParameters(const QString& path, const stMifParameters& parameters);
