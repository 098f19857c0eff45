#pragma once
// KmlExport.h: the KML export run without widgets, which the window "Paramétrage
// Export KML" and the tests call the same way: the layer rows as the table
// holds them, the title, the file and the source system chosen; styles per
// exported layer, the program's icon style, one folder per layer with one
// placemark per EDIGEO object, the KML file, and the KMZ archive beside it.
#include "export_other/kml/KmlSettings.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class cDefinition;
class cEDIGEO;
class ccVec;

// The program's icon, written as the style "IEDIGEOQRX".
inline const QString kKmlProgramIcon = QStringLiteral("symb_Velquen-4_32.gif");

// What the user chose for one run.
struct stKmlExportChoice {
    QString Title;         // aeTitre
    QString Info;          // aeInfo
    QString Path;          // the name chosen in the save dialog (its extension becomes ".KML")
    bool Kmz = false;      // the save dialog's second filter
    QString SourceSystem;  // the source-system combo's text ("LT 93  _ Lambert 93 ...")
    QString IconFolder;    // prefixes the icon names ("" or an address ending with "/")
};

enum class KmlRunStatus {
    NoSourceSystem, // the conversion knows no source system: nothing written
    WriteFailed,    // the KML file could not be written: no KMZ
    Written,
    NothingSelected, // no row ticked on a visible layer: nothing written
};

// The one message of a run with no layer to export.
inline const QString kKmlNothingSelected = QStringLiteral("Aucun layer sélectionné : rien n'a été exporté");

// True when a row is ticked and its layer visible in the drawing: the run
// has a layer to export.
bool KmlAnyLayerExported(const std::vector<stKmlRow>& rows);

struct stKmlRunResult {
    KmlRunStatus Status = KmlRunStatus::NoSourceSystem;
    QString KmlPath;     // the KML file
    QString ResultPath;  // the KMZ when asked, else the KML file
    int Placemarks = 0;  // placemarks written
    int Refused = 0;     // objects left out: a point the conversion refused
    bool ZipFailed = false;
    QStringList Hidden;  // ticked layers left out: hidden in the drawing
};

// Names of the ticked rows whose layer is hidden in the drawing, in row order.
QStringList KmlHiddenLayers(const std::vector<stKmlRow>& rows);
// "\nLayers cochés non exportés car masqués : A, B"; "" without any.
QString KmlHiddenLayersText(const QStringList& names);

// Told before each layer's folder ("Transfert : " + name on the status bar).
class cKmlSteps {
public:
    virtual ~cKmlSteps() = default;
    virtual void Layer(const QString& /*name*/) {}
};

// The description and label of one object. codeValues: its items
// (cAttribut::GetCodeValues, "CODE:value" separated by TABs); every
// non-empty item is read, empty ones skipped. An item whose code, followed
// by "|", is in exported goes with a line feed into the description; when
// its code is labelAttribute too, the label is the class's definition, " : "
// and the value (the value alone without class). The value is everything
// after the first ":". codesSeen keeps, per code, whether exported holds
// it: a run passes the same map for every object of a row, so that exported
// (a settings value of any length) is searched once per code, not once per
// object.
struct stKmlObjectTexts {
    QString Description;
    QString Label;
};
stKmlObjectTexts KmlObjectTexts(const QString& codeValues, const QString& exported, const QString& labelAttribute,
                                const cDefinition* definition, QHash<QString, bool>& codesSeen);

// The path with the extension of its file name replaced (or added); one
// already of that extension in another case stays as typed (platform::PathWithExtension).
QString KmlWithExtension(const QString& path, const QString& extension);

// The run over the rows (ticked ones whose layer is visible in the drawing;
// without any, NothingSelected and no file is written)
// on document's drawing (its conversion takes the source system and
// "WGS84" as destination), with reader's classes and attribute records. The
// records' export marks are cleared first and set as objects are written.
stKmlRunResult RunKmlExport(cEDIGEO& reader, ccVec& document, const std::vector<stKmlRow>& rows,
                            const stKmlExportChoice& choice, cKmlSteps* steps = nullptr);

// "Fichier '<result>' enregistré", " (n objets non convertis)" when objects
// were left out, the ticked layers left out because hidden
// (KmlHiddenLayersText), "\nVisualisation des données ?".
QString KmlFinalQuestion(const stKmlRunResult& result);
