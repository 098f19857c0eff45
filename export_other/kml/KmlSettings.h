#pragma once
// KmlSettings.h: one row of the KML export window's layer table and its
// section in a .KNI settings file (a Windows INI file, one section per row,
// named after the row's layer), with the default file KML.Kni of the
// settings folder.
#include "drawing/binding/EngineBinding.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {
class IniFile;
}

// What the export writes of one layer. Colours are packed 0x00BBGGRR.
struct stKmlRow {
    LcHandle Layer = 0;  // the layer's engine handle; 0 for the empty last row
    QString Name;        // the layer's name ("" for the empty last row)
    int Ok = 0;          // 1: written
    int Visible = 1;     // the placemarks' visibility (0 or 1)
    QString Lib;         // the label attribute
    int32_t Coul = 0;    // line and label colour
    int Epais = 1;       // line width
    int32_t BCoul = 0;   // fill colour
    int Trans = 0;       // fill opacity, percent
    QString Att;         // the exported attributes, each followed by "|"
    QString Icone;       // an icon file name of the icon folder, or ""
};

// The section under which the empty last row is saved: no class layer bears
// that name, so it is never read back.
inline const QString kKmlEmptyRowSection = QStringLiteral("*");

// SettingsFolder + "/KML.Kni".
QString KmlDefaultSettingsPath();

// The longest LIB, ATT or ICONE value read: an attribute label, the labels
// of one class or an icon file name are far shorter, and a table cell of
// megabytes takes seconds at every paint.
inline constexpr int kMaxKmlValueLength = 4096;

// The row's values from its section (missing keys or section: OK 0, LIB "",
// COUL 0, BCOUL 0, EPAIS 1, TRANS 0, ATT "", ICONE "", VISIBLE 1); Layer and
// Name are left as given. Values are not checked against the editors' ranges,
// but a text value longer than kMaxKmlValueLength counts as missing: answers
// the keys so refused ("" when none).
QStringList ReadKmlRow(const platform::IniFile& file, const QString& section, stKmlRow& row);
// The row's keys in this order: OK, LAYER, LIB, COUL, BCOUL, EPAIS, TRANS,
// ATT, ICONE, VISIBLE (the file is not saved).
void WriteKmlRow(platform::IniFile& file, const QString& section, const stKmlRow& row);
// Every row into the file at path (its other sections kept), the one without
// name under kKmlEmptyRowSection; false when the file could not be written.
bool WriteKmlRows(const QString& path, const std::vector<stKmlRow>& rows);
