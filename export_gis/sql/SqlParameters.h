#pragma once
// SqlParameters.h: the choices of the SQL export window as its parameter
// files keep them (.WKI: INI file, section [EXPORTWKT], flags 1 and 0). The
// default file is ParamWKT.WKI in the settings folder; "&Sauve Défaut"
// writes every key, "Sauve" the six of a named file:
//
//   [EXPORTWKT]
//   Format=0            CbFormat item (read from named files only)
//   Noms=0              CkNom         Fic=...\TableWKT.WBL  OpenTbl
//   Rep=0               ckRep         ckNR=0      ckNonSign
//   NR=                 aeNonRens     ckPostGis=1 ckPostGis
//   ckAttribut=0        ckAttribut    ckFichier=0 ckFichier
//   Supprime= ,\        aeSupprime    Remplace=__-  aeRemplace
#include <QString>

inline constexpr const char* kSqlSection = "EXPORTWKT";
inline constexpr const char* kSqlDefaultParamFile = "ParamWKT.WKI";
inline constexpr const char* kSqlNameTableFile = "TableWKT.WBL";

struct stSqlParameters {
    int Format = -1;            // CbFormat item; -1: not in the file
    bool NameTable = false;     // CkNom
    QString TableFile;          // OpenTbl
    bool SubFolder = false;     // ckRep
    bool MissingValue = false;  // ckNonSign
    QString MissingText = QStringLiteral(" "); // aeNonRens
    bool PostGis = true;        // ckPostGis
    bool PerClass = false;      // ckAttribut
    bool OneFilePerCode = false; // ckFichier
    QString Replaced = QStringLiteral(" ,\\");  // aeSupprime
    QString Replacements = QStringLiteral("__-"); // aeRemplace
};

// The default file as the window reads it at creation (every key but
// Format; Fic defaults to the settings folder's TableWKT.WBL).
stSqlParameters ReadSqlDefaults(const QString& path, const QString& settingsFolder);
// A named file as "Charge" reads it: Format, Noms, Fic (empty by default),
// Rep, ckNR, NR and ckPostGis; the others keep the given values.
stSqlParameters ReadSqlNamed(const QString& path, stSqlParameters parameters);
// Every key ("&Sauve Défaut"), or the six of a named file ("Sauve").
bool WriteSqlDefaults(const QString& path, const stSqlParameters& parameters);
bool WriteSqlNamed(const QString& path, const stSqlParameters& parameters);
