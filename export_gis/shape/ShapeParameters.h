#pragma once
// ShapeParameters.h: stShpParameters, the choices of a shapefile export as
// the window's controls hold them, and their parameter files (.SHI: INI
// file, section [EXPORTSHP], flags written 1 and 0). The default file is
// ParamSHAPE.SHI in the settings folder, read from ParamSHAPE.INI there
// while the .SHI is missing.
//
//   [EXPORTSHP]
//   Format=-1            the hidden format list's index (written, never read)
//   TextesSepares=0      CkTextes      Textes=1    CkEnvoi
//   Donnees=0            ckDonnees     Noms=0      CkNom
//   Fic=TableSHAPE.tbl   OpenTbl       Rep=0       ckRep
#include <QString>

inline constexpr const char* kShpSection = "EXPORTSHP";
inline constexpr const char* kShpDefaultParamFile = "ParamSHAPE.SHI";
inline constexpr const char* kShpDefaultParamFallback = "ParamSHAPE.INI";
inline constexpr const char* kShpNameTableFile = "TableSHAPE.tbl";

struct stShpParameters {
    bool TextsApart = false;  // CkTextes "Textes dans fichier graphique  séparé"
    bool SendTexts = true;    // CkEnvoi "Envoi des Textes"
    bool ByAttribute = false; // ckDonnees "Créer un table par attribut"
    bool NameTable = false;   // CkNom "Utilise une table de conversion des Noms de fichier"
    QString TableFile = QString::fromLatin1(kShpNameTableFile); // OpenTbl
    bool SubFolder = false;   // ckRep "Envoi dans sous répertoire .\SHP"
};

// How a file is read: the defaults of the window's show (the default file)
// or of LoadParamFile (a named file); they differ for Textes and Fic.
enum class ShpDefaults { Window, Named };

// The keys of the file into parameters; a missing key takes its default of
// the given kind. A missing file reads as empty.
void ReadShpParameters(const QString& path, ShpDefaults defaults, stShpParameters& parameters);
// The default set of the settings folder: ParamSHAPE.SHI, or ParamSHAPE.INI
// while the .SHI is missing.
QString ShpDefaultParamPath(const QString& settingsFolder);
// Writes every key; false when the file cannot be written.
bool WriteShpParameters(const QString& path, const stShpParameters& parameters);
