// SettingsFileFuzz.cpp: the small settings files users pass around, each
// read through the function the program reads it with. The target's choice
// (fuzzsupport::kTargetChoice) names its reader (one executable per reader, the table
// below); the input is the file.
#include "FuzzSupport.h"

#include "batch/BatchWindow.h"
#include "drawing/common/Utilities.h"
#include "edigeo/RefSystems.h"
#include "edigeo/Reader.h"
#include "edigeo/RepresentationFile.h"
#include "edigeo/TmpFiles.h"
#include "edigeo/selection/FilterFile.h"
#include "edigeo/selection/ReadingOptions.h"
#include "export_gis/mif/MifFormats.h"
#include "export_gis/mif/MifNameTable.h"
#include "export_gis/mif/MifParameters.h"
#include "export_gis/shape/ShapeNameTable.h"
#include "export_gis/shape/ShapeParameters.h"
#include "export_gis/sql/SqlFormats.h"
#include "export_gis/sql/SqlParameters.h"
#include "export_other/dxf/DxfParameters.h"
#include "export_other/kml/KmlSettings.h"
#include "platform/CsvGridFile.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

using Reader = void (*)(const QString& path);

// The reader of the program for an import filter: its lines become the
// reader's filter, which the classes then follow.
void Filter(const QString& path)
{
    QStringList lines;
    if (ReadFilterFile(path, lines) != FilterFileStatus::Read)
        return;
    cEDIGEO reader;
    reader.Filter = lines;
    reader.LoadLinkedTexts = LinkedTextsFlagOf(lines);
    ApplyFilterFlags(reader);
    (void)reader.FilterFlag(QStringLiteral("H_11_4_0"));
}

// Edigeo.ini: the reading options, and the nomenclature file names it gives.
void EdigeoIni(const QString& path)
{
    const QString settings = ReadingOptionsFile();
    // The input moved into place: a copy would wait for the disk each time.
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(settings).constData()) != 0) {
        QFile::remove(settings);
        QFile::copy(path, settings);
    }
    // The options go into the reader the EDIGEO targets share, made once:
    // a reader made per input cost far more than the options' reading.
    cEDIGEO& reader = fuzzsupport::FreshReader();
    QString departement;
    QString folder;
    LoadReadingOptions(reader, departement, folder);
    QStringList objects, attributes, relations;
    ReadNomenclatureFiles(fuzzsupport::Environment().work, objects, attributes, relations);
    QFile::remove(settings);
}

// The nomenclature files (Objets.dat, Attributs.dat, Relations.dat).
void Nomenclature(const QString& path)
{
    const QString folder = fuzzsupport::Environment().work + QStringLiteral("/general");
    QDir().mkpath(folder);
    for (const char* name : {"Objets.dat", "Attributs.dat", "Relations.dat"})
        QFile::copy(path, folder + u'/' + QLatin1String(name));
    QStringList objects, attributes, relations;
    ReadNomenclatureFiles(fuzzsupport::Environment().work, objects, attributes, relations);
    cMifNameTable table;
    table.Defaults(objects);
}

void Dlx(const QString& path)
{
    cEDIGEO reader;
    reader.Classes.ReadDlx(path);
}

void Mfi(const QString& path)
{
    stMifParameters named;
    ReadMifParameters(path, MifDefaults::Named, named);
    stMifParameters window;
    ReadMifParameters(path, MifDefaults::Window, window);
}

void ShpParameters(const QString& path)
{
    stShpParameters named;
    ReadShpParameters(path, ShpDefaults::Named, named);
    stShpParameters window;
    ReadShpParameters(path, ShpDefaults::Window, window);
}

void SqlParameters(const QString& path)
{
    const stSqlParameters defaults = ReadSqlDefaults(path, SettingsFolder);
    (void)ReadSqlNamed(path, defaults);
}

void DxfParameters(const QString& path)
{
    stDxfParameters parameters;
    (void)ReadDxfParameters(path, parameters);
}

// A .KNI file: every section read as a layer row, as the KML window does.
void Kni(const QString& path)
{
    const platform::IniFile file(path);
    for (const QString& section : file.Sections()) {
        stKmlRow row;
        row.Name = section;
        ReadKmlRow(file, section, row);
    }
}

void FormatMif(const QString& path)
{
    QStringList lines;
    if (!LoadMifFormatLines(path, lines))
        return;
    const stMifFormatEntries entries = MifFormatEntries(lines, QStringLiteral("LAMB93"));
    for (const int line : entries.lines)
        (void)MifCoordSysClause(lines, line);
}

void FormatWkt(const QString& path)
{
    QStringList lines;
    if (LoadMifFormatLines(path, lines))
        (void)SqlFormatEntries(lines, QStringLiteral("LAMB93"));
}

void CsvGrid(const QString& path)
{
    QList<QStringList> rows;
    if (platform::CsvGridFile::Read(path, rows))
        (void)platform::CsvGridFile::Format(rows);
}

// The MIF/MID name table as the window uses it: loaded, marked for a few
// classes, checked for names taken twice, searched.
void MifNameTable(const QString& path)
{
    cMifNameTable table;
    table.Load(path, {QStringLiteral("H_11_4_0|PARCELLE|Parcelle")});
    std::vector<stMifRow> rows(2);
    rows[0].Code = QStringLiteral("H_11_4_0");
    rows[0].Name = QStringLiteral("Parcelles");
    rows[1].Code = QStringLiteral("E_2_1_0");
    rows[1].Name = QStringLiteral("Batiments");
    table.MarkUsedNames(rows);
    table.RefreshOutputNames(rows);
    (void)table.TakenRows();
    (void)table.Search(QStringLiteral("H_11"));
    (void)table.NextUsed(-1);
    table.AutoNames(true);
}

void ShpNameTable(const QString& path)
{
    std::vector<stShpRow> rows(2);
    rows[0].Code = QStringLiteral("PARCELLE_id");
    rows[0].Label = QStringLiteral("PARCELLE");
    rows[0].Name = QStringLiteral("Parcelles");
    rows[1].Code = QStringLiteral("BATIMENT_id");
    rows[1].Label = QStringLiteral("BATIMENT");
    cShpNameTable table;
    table.Load(path, rows);
    table.RefreshOutputNames(rows);
    table.AutoNames(true);
}

// Models and chains: opened in the batch window as the user opens them,
// under their extension.
void OpenInBatchWindow(const QString& path, const QString& extension, int (TFRecord::*open)(const QString&))
{
    cEDIGEO reader;
    TFRecord window(reader);
    const QString named = path + extension;
    QFile::rename(path, named);
    (window.*open)(named);
}

void Model(const QString& path)
{
    OpenInBatchWindow(path, QStringLiteral(".MDL"), &TFRecord::LoadModel);
}

void Chain(const QString& path)
{
    OpenInBatchWindow(path, QStringLiteral(".MDC"), &TFRecord::LoadChain);
}

// An intermediate file read back by the exporters of the reduced modes.
void Tmp(const QString& path)
{
    QStringList lines;
    if (!LoadTmpFile(path, lines))
        return;
    std::vector<stTmpObject> objects;
    QString error;
    QList<int> portions;
    (void)ParseTmpLines(lines, objects, &error, &portions);
}

struct Entry {
    std::string_view name;
    Reader read;
};

constexpr Entry kReaders[] = {
    {"filter", Filter},
    {"edigeo_ini", EdigeoIni},
    {"nomenclature", Nomenclature},
    {"dlx", Dlx},
    {"mfi", Mfi},
    {"shp_parameters", ShpParameters},
    {"sql_parameters", SqlParameters},
    {"dxf_parameters", DxfParameters},
    {"kni", Kni},
    {"format_mif", FormatMif},
    {"format_wkt", FormatWkt},
    {"csv_grid", CsvGrid},
    {"mif_name_table", MifNameTable},
    {"shp_name_table", ShpNameTable},
    {"model", Model},
    {"chain", Chain},
    {"tmp", Tmp},
};

Reader TheReader()
{
    for (const Entry& entry : kReaders)
        if (entry.name == fuzzsupport::kTargetChoice)
            return entry.read;
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Reader read = TheReader();
    fuzzsupport::ProgramInput input;
    read(fuzzsupport::WriteWorkFile(QStringLiteral("settings"), data, size));
    return 0;
}
