#pragma once
// ReadingOptions.h: the reading options of section [Lire] of Edigeo.ini in
// the settings folder, which the exchange-selection dialog shows, saves and
// loads: seven flags of the reader, the département code and the folder the
// dialog's file picker starts in.
#include <QString>

class cEDIGEO;

// The section and the key of the folder written by the dialog's OK.
inline constexpr const char* kReadingSection = "Lire";
inline constexpr const char* kInitDirKey = "InitDir";

// One flag of the reader and its key, in the order "Sauve param" writes them
// (the département, "DEPARTEMENT", comes second).
struct stReadingOption {
    const char* key;
    int cEDIGEO::*field;
};
inline constexpr int kReadingOptionCount = 7;
extern const stReadingOption kReadingOptions[kReadingOptionCount];
inline constexpr const char* kDepartementKey = "DEPARTEMENT";

// SettingsFolder + "/Edigeo.ini".
QString ReadingOptionsFile();

// The saved values: the seven flags into the reader ("1" or "0", default 0),
// the département text and InitDir (both default ""). A missing file, or
// one too large to be settings, gives the defaults.
void LoadReadingOptions(cEDIGEO& reader, QString& departement, QString& initialFolder);
// Writes the seven flags and the reader's DepartementCode, in the order of
// "Sauve param"; InitDir is left as it is. False when the file could not be
// written.
bool SaveReadingOptions(const cEDIGEO& reader);
// Writes InitDir at once.
bool SaveInitialFolder(const QString& folder);
