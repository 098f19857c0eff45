// MifFixture.h: MIF/MID exports in tests: a drawing document of the real
// engine with a reader in mode 1, small object classes, records and entities
// made directly in it, a settings folder holding the shipped FormatMIF.dat,
// a feedback that records what a run tells, and what GDAL reads back from
// the pairs written (mif_read.py, one GDAL process for a whole folder).
#pragma once

#include "tests/FrenchLocale.h"
#include "tests/drawing/document/DocumentFixture.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/CoordConversion.h"
#include "drawing/common/Utilities.h"
#include "drawing/wrappers/TableObjects.h"
#include "drawing/wrappers/Texts.h"
#include "edigeo/Attributes.h"
#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/RefSystems.h"
#include "edigeo/Reader.h"
#include "export_gis/ExportFeedback.h"
#include "export_gis/mif/MifExport.h"
#include "export_gis/mif/MifFormats.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QLocale>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace miffixture {

// What a run told: detail, report and error lines, cancel on request.
class RecordingFeedback : public cExportFeedback {
public:
    QStringList details, reports, errors;
    QStringList labels; // label 1, as it was set
    bool cancel = false;
    int cancelAfterPositions = -1; // the user presses "Annuler" after so many bar moves
    int positions = 0;
    QList<int> maxima, moves; // bar 2: each range's maximum, each position

    void SetRange(int maximum, int) override { maxima.append(maximum); }
    void SetPosition(int position) override
    {
        moves.append(position);
        if (cancelAfterPositions >= 0 && ++positions > cancelAfterPositions)
            cancel = true;
    }
    bool Cancelled() override { return cancel; }
    void SetLabel(const QString& text) override { labels.append(text); }
    void Detail(const QString& line) override { details.append(line); }
    void Report(const QString& line) override { reports.append(line); }
    void Error(const QString& text) override { errors.append(text); }
};

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ---- What GDAL reads

struct GdalFile {
    QStringList messages;
    QJsonObject srs;
    QList<QPair<QString, QString>> fields; // name, type
    QList<QJsonObject> features;
    int count = 0; // features read (also when they are not listed)
    QJsonObject raw; // the whole entry ("same", "dbf_rows", "cpg" of shapefiles)
};

struct GdalRead {
    QMap<QString, GdalFile> files;          // path relative to the folder
    QMap<QString, QList<QJsonObject>> exchange;
    QJsonObject ref;                        // the first --ref
    QJsonObject refs;                       // every --ref by name
    QString error;                          // set when GDAL could not be run
};

// One GDAL process over every .MIF under the folder; extra: "--thf", path,
// "--ref", "EPSG:27562", "--wkt". With french, GDAL runs under
// LC_ALL=fr_FR.UTF-8.
inline GdalRead ReadWithGdal(const QString& folder, const QStringList& extra = {}, bool french = false)
{
    QProcess process;
    if (french) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(VELQUEN_TEST_SOURCE_DIR "/mif/mif_read.py"), folder} + extra);
    GdalRead read;
    if (!process.waitForFinished(300000) || process.exitCode() != 0) {
        read.error = QString::fromUtf8(process.readAllStandardError());
        return read;
    }
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    const QJsonObject files = root.value(QStringLiteral("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        GdalFile file;
        for (const QJsonValue& m : entry.value(QStringLiteral("messages")).toArray())
            file.messages.append(m.toString());
        file.srs = entry.value(QStringLiteral("srs")).toObject();
        for (const QJsonValue& f : entry.value(QStringLiteral("fields")).toArray())
            file.fields.append({f.toArray().at(0).toString(), f.toArray().at(1).toString()});
        for (const QJsonValue& f : entry.value(QStringLiteral("features")).toArray())
            file.features.append(f.toObject());
        file.count = entry.value(QStringLiteral("count")).toInt();
        file.raw = entry;
        read.files.insert(it.key(), file);
    }
    const QJsonObject exchange = root.value(QStringLiteral("exchange")).toObject();
    for (auto it = exchange.begin(); it != exchange.end(); ++it)
        for (const QJsonValue& f : it.value().toArray())
            read.exchange[it.key()].append(f.toObject());
    read.ref = root.value(QStringLiteral("ref")).toObject();
    read.refs = root.value(QStringLiteral("refs")).toObject();
    return read;
}

// GDAL ran, and read every file without a warning or an error.
inline void ExpectNoMessages(const GdalRead& read)
{
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    for (auto it = read.files.begin(); it != read.files.end(); ++it)
        EXPECT_TRUE(it->messages.isEmpty()) << it.key().toStdString() << ": " << it->messages.join(u'\n').toStdString();
}

inline QString Field(const QJsonObject& feature, const QString& name)
{
    return feature.value(QStringLiteral("fields")).toObject().value(name).toString();
}

// The angle of a LABEL style ("LABEL(t:\"12\",a:30.000000,...)"), 0 without.
inline double StyleAngle(const QJsonObject& feature)
{
    const QString style = feature.value(QStringLiteral("style")).toString();
    const qsizetype at = style.indexOf(QLatin1String(",a:"));
    if (at < 0)
        return 0;
    const qsizetype end = style.indexOf(QLatin1Char(','), at + 3);
    return style.mid(at + 3, end < 0 ? -1 : end - at - 3).toDouble();
}

// The text of a LABEL style.
inline QString StyleText(const QJsonObject& feature)
{
    const QString style = feature.value(QStringLiteral("style")).toString();
    const qsizetype at = style.indexOf(QLatin1String("LABEL(t:\""));
    if (at < 0)
        return QString();
    QString text;
    for (qsizetype i = at + 9; i < style.size(); ++i) {
        if (style[i] == u'\\' && i + 1 < style.size()) {
            text += style[++i];
            continue;
        }
        if (style[i] == u'"')
            break;
        text += style[i];
    }
    return text;
}

// Every file under a folder (relative paths, sorted).
inline QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// An angle in degrees from 0 to 360.
inline double Angle360(double degrees)
{
    const double a = std::fmod(degrees, 360.0);
    return a < 0 ? a + 360.0 : a;
}

// a and b within relative of the larger (and of 1).
inline bool Near(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// A scope under the French locale (C and Qt).
using ::FrenchLocale;

// ---- The drawing and the reader

// The engine document of DocumentTest, a reader in mode 1 and the settings
// folder with the shipped FormatMIF.dat.
class MifTest : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        doctest::DocumentTest::SetUp();
        ASSERT_TRUE(settings.isValid() && output.isValid());
        previousSettings = SettingsFolder;
        SettingsFolder = settings.path();
        QFile::copy(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatMIF.dat"),
                    settings.filePath(QStringLiteral("FormatMIF.dat")));
        reader = std::make_unique<cEDIGEO>();
        reader->Feedback = nullptr;
        reader->SetMode(1);
    }
    void TearDown() override
    {
        reader.reset();
        SettingsFolder = previousSettings;
        doctest::DocumentTest::TearDown();
    }

    // A class of the reader with its layer: kind 2 to 5, the attribute
    // list ("IDU\12\0|SUPF\10\2|"), its definition text; with a
    // split value, a class of the label split by the attribute SPL (ATTL
    // "SPL=value").
    cDefinition* AddClass(const QString& label, int kind, const QString& spec, const QString& definitionText,
                          const QString& splitValue = QString())
    {
        auto owned = std::make_unique<cDefinition>();
        cDefinition* definition = owned.get();
        definition->Kind = kind;
        definition->LAB = label;
        definition->LIB = definitionText;
        definition->AttributeSpec = spec;
        if (!splitValue.isEmpty()) {
            cDIC* split = reader->Dictionary.FindByLabel(QStringLiteral("SPL"));
            definition->SplitAttribute = split ? split : reader->Dictionary.NewModelEntry(QStringLiteral("SPL"))->Dic;
            definition->LATT = QStringLiteral("SPL");
            definition->ATTV = splitValue;
            definition->ATTL = QStringLiteral("SPL=") + splitValue;
        }
        cDIC* entry = reader->Dictionary.FindByLabel(label);
        if (!entry) {
            if (cSCD* model = reader->Dictionary.NewModelEntry(label))
                entry = model->Dic;
        }
        definition->Object = entry;
        definition->Layer = cLayer().FindOrAdd(Drawing(), definition->LayerName() + QString::number(kind),
                                                QStringLiteral("7"), 0, 0);
        definition->LayerId = lcPropGetInt(definition->Layer, 1001);
        reader->Classes.Insert(std::move(owned));
        return definition;
    }

    // The dictionary type of an attribute code: a letter of "ABCDEINPRT".
    void SetType(const QString& code, QChar letter)
    {
        cDIC* entry = reader->Dictionary.FindByLabel(code);
        if (!entry)
            entry = reader->Dictionary.NewModelEntry(code)->Dic;
        entry->TYP = ValueTypeOf(QString(letter));
    }

    // A record of the class with (code, value) items for the entities.
    cAttribut* AddRecord(cDefinition* definition, const std::vector<std::pair<QString, QString>>& values,
                         const std::vector<LcHandle>& entities)
    {
        auto record = std::make_unique<cAttribut>(*reader);
        record->Class = definition;
        for (const auto& [code, value] : values)
            record->AddValue(code, value);
        record->Id = int(reader->AttributeRecords.size()) + 1;
        record->Entities = entities;
        for (LcHandle entity : entities)
            lcPropPutInt(entity, cEDIGEO::kAttributeProperty, record->Id);
        reader->AttributeRecords.push_back(std::move(record));
        definition->ObjectCount += 1;
        return reader->AttributeRecords.back().get();
    }

    // The exchange the export windows' tests show: one listed exchange, the
    // parcels (IDU) with one ring, their texts with one text and the marks
    // with one point.
    void AddWindowExchange(cDefinition*& parcels, cDefinition*& parcelTexts, cDefinition*& marks)
    {
        reader->ExchangePaths.append(QStringLiteral("/data/E000AB01.THF"));
        reader->ExchangeArchives.append(QString());
        reader->ExchangeStates.append(u'1');
        SetType(QStringLiteral("IDU"), u'A');
        parcels = AddClass(QStringLiteral("H_11_4_0"), 4, QStringLiteral("IDU\\12\\0|"), QStringLiteral("Parcelle"));
        parcelTexts = AddClass(QStringLiteral("H_11_4_0"), 5, QString(), QStringLiteral("Parcelle"));
        marks = AddClass(QStringLiteral("I_2_4_0"), 2, QString(), QStringLiteral("Borne"));
        AddRecord(parcels, {{QStringLiteral("IDU"), QStringLiteral("0001")}}, {Ring(parcels, {{0, 0}, {10, 0}, {10, 10}})});
        AddRecord(parcelTexts, {}, {TextAt(parcelTexts, QStringLiteral("1"), 2, 2)});
        AddRecord(marks, {}, {PointAt(marks, 5, 5)});
    }

    LcHandle OnLayer(LcHandle entity, const cDefinition* definition) const
    {
        lcPropPutHandle(entity, LC_PROP_ENT_LAYER, definition->Layer);
        return entity;
    }
    LcHandle Ring(const cDefinition* definition, std::initializer_list<std::pair<double, double>> points) const
    {
        return OnLayer(Polyline(points, true), definition);
    }
    LcHandle Line(const cDefinition* definition, std::initializer_list<std::pair<double, double>> points) const
    {
        return OnLayer(Polyline(points, false), definition);
    }
    LcHandle PointAt(const cDefinition* definition, double x, double y) const
    {
        return OnLayer(lcBlockAddPoint(Model(), x, y), definition);
    }
    LcHandle TextAt(const cDefinition* definition, const QString& text, double x, double y, double angle = 0,
                    double height = 2, int alignment = 0) const
    {
        cText wrapper;
        wrapper.Add(Model(), text, x, y, alignment, height, 1.0, angle, 0.0);
        return OnLayer(wrapper.Handle(), definition);
    }

    // A run over the reader's classes into the output folder (or a folder
    // under it), with the options; answers the rows it treated.
    std::vector<stMifRow> Export(const stMifParameters& options, const QString& sub = QString(),
                                 const QString& clause = QString())
    {
        const QString folder = sub.isEmpty() ? output.path() : output.filePath(sub);
        QDir().mkpath(folder);
        std::vector<stMifRow> rows = MifClassRows(*reader, options);
        run = std::make_unique<cMifExport>(*reader, feedback);
        run->Writer.OutputFolder = folder;
        run->Writer.Options = options;
        run->Writer.CoordSysClause = clause;
        run->Run(rows);
        return rows;
    }

    QString Out(const QString& relative) const { return output.filePath(relative); }

    // What the main window's whole-drawing conversion does to the drawing
    // and the reader.
    void Convert(const QString& destination)
    {
        GeoConversion::CConversion& conversion = V->Conversion;
        conversion.SetDestSystem(destination);
        ASSERT_GT(V->ConvertDrawing(), 0);
        reader->DataSystem = EdigeoToLibConvSystem(conversion, conversion.GetDestSystem());
        conversion.SetSourceSystem(conversion.GetDestSystem());
    }

    // Reads a shared exchange into the drawing; layersOf gets the OGR layers
    // of each class label (several model entries may share one label).
    void ReadRealExchange(const QString& thf, const QString& archive, QMultiMap<QString, QString>& layersOf)
    {
        reader->ExchangePaths.append(thf);
        reader->ExchangeArchives.append(archive);
        reader->ExchangeStates.append(u'0');
        reader->ReadLots(0);
        for (cSCD* entry = reader->Model.First(); entry; entry = reader->Model.Next())
            if (entry->Dic)
                layersOf.insert(entry->Dic->LAB, entry->RID);
    }

    QTemporaryDir settings;
    QTemporaryDir output;
    QString previousSettings;
    std::unique_ptr<cEDIGEO> reader;
    RecordingFeedback feedback;
    std::unique_ptr<cMifExport> run;
};

} // namespace miffixture
