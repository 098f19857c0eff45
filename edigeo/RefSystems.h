// RefSystems.h: reference-system codes of EDIGEO exchanges and the nomenclature files.
#pragma once

#include <QString>
#include <QStringList>

// Maps the reference-system code of an exchange (the REL value of its .GEO
// member, "LAMB93") to the name the coordinate-system lists give that system
// ("LT 93"), with direction 0; with any other direction, maps such a name back
// to its code ("LT 93" → "LAMB93"). Exact, case-sensitive comparison; any
// other text gives "" (callers then fall back to their default system).
//
// Direction 0 knows LAMB1..LAMB4, LAMBE and LAMB2C, LAMB93, CC42..CC50,
// RGF93CC42..RGF93CC50 and L93CC42..L93CC50, and the codes written back after
// a whole-drawing conversion: LAMBCC42..LAMBCC50, LAMB1C, LAMB3C, LAMBGC.
// The reverse direction knows the six "LT" names of the Lambert zones.
QString ProjectionName(const QString& text, int direction);
// The system a reference-system code stands for, as the reading counts
// systems: ProjectionName (LAMBE and LAMB2C are both "LT 2+"), "WGS84" for
// "WGS84"; "" for a code of no known system.
QString SystemOfCode(const QString& code);

// The nomenclature settings: section and keys of Edigeo.ini in the settings
// folder, with the default file names.
inline constexpr const char* kNomenclatureIni = "Edigeo.ini";
inline constexpr const char* kNomenclatureSection = "NOMENCLATURE";

// Loads the three nomenclature files of programFolder/general into the lists
// (attributes, then relations, then objects): each line "LABEL|NAME|DESCRIPTION".
// Their file names come from SettingsFolder/Edigeo.ini, section [NOMENCLATURE],
// keys Objets, Attributs and Relations (defaults "Objets.dat", "Attributs.dat",
// "Relations.dat"). A file that is missing, or a name that is not a plain file
// name (folder separators, ".."), leaves its list as it was. Lines are split at
// CR LF, LF or CR, without a trailing empty line; the files are read as UTF-8
// when valid, Windows-1252 otherwise. The reader's ReadNomenclature calls it.
void ReadNomenclatureFiles(const QString& programFolder, QStringList& objectNames, QStringList& attributeNames,
                           QStringList& relationNames);
