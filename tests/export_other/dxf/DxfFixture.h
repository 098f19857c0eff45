// DxfFixture.h: DXF/DWG exports in tests: the real engine's drawing document
// with a reader in mode 1 (shared exchanges read into it, or small classes
// made directly), a settings folder, the export window made for it with its
// dialogs and boxes answered through the seams, what the drawing holds per
// layer before and after, and what ezdxf and GDAL read back from the files
// written (dxf_read.py, one process for a whole list of files).
#pragma once

#include "tests/FrenchLocale.h"
#include "tests/edigeo/DrawingFixture.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Utilities.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"
#include "drawing/wrappers/Texts.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "export_other/dxf/FormDXF.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/ScriptedMessages.h"

#include "drawing/wrappers/Selection.h"

#include <QDir>
#include <QSet>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <map>
#include <memory>
#include <vector>

namespace dxffixture {

using drawingfixture::RealExchange;

inline QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// ---- What ezdxf and GDAL read

struct DxfRead {
    QString error;            // the file could not be read (or the readers not run)
    int audit = -1;
    QStringList auditMessages;
    QStringList layers;
    std::map<QString, int> layerColors; // layer -> colour index (negative when off)
    bool hasExtents = false;
    double extmin[2] = {0, 0};
    double extmax[2] = {0, 0};
    bool hasBox = false;
    double box[4] = {0, 0, 0, 0};  // ezdxf.bbox.extents of the model space
    bool hasSpan = false;
    double span[4] = {0, 0, 0, 0}; // every vertex and insertion point
    std::map<QString, std::map<QString, int>> counts; // layer -> type -> n
    std::map<QString, int> ogr;                       // layer -> GDAL's count
    QStringList ogrMessages;
    QJsonArray entities;

    int CountOn(const QString& layer) const
    {
        int n = 0;
        const auto it = counts.find(layer);
        if (it != counts.end())
            for (const auto& [type, count] : it->second)
                n += count;
        return n;
    }
    // Layer -> count over every type.
    std::map<QString, int> PerLayer() const
    {
        std::map<QString, int> result;
        for (const auto& [layer, types] : counts)
            result[layer] = CountOn(layer);
        return result;
    }
};

// One process over the files; options "--ogr", "--entities". With french,
// the readers run under LC_ALL=fr_FR.UTF-8.
inline std::map<QString, DxfRead> ReadDxf(const QStringList& files, const QStringList& options, bool french = false)
{
    std::map<QString, DxfRead> result;
    QProcess process;
    if (french) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("fr_FR.UTF-8"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("fr_FR.UTF-8"));
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(VELQUEN_TEST_SOURCE_DIR "/dxf/dxf_read.py")} + options + files);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        const QString error = QStringLiteral("dxf_read.py: ") + QString::fromUtf8(process.readAllStandardError());
        for (const QString& file : files)
            result[file].error = error;
        return result;
    }
    const QJsonObject root = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    for (const QString& file : files) {
        DxfRead& read = result[file];
        const QJsonObject o = root.value(file).toObject();
        if (o.isEmpty() || o.contains(QStringLiteral("error"))) {
            read.error = o.isEmpty() ? QStringLiteral("not read") : o.value(QStringLiteral("error")).toString();
            continue;
        }
        read.audit = o.value(QStringLiteral("audit")).toInt();
        for (const QJsonValue& m : o.value(QStringLiteral("audit_messages")).toArray())
            read.auditMessages.append(m.toString());
        for (const QJsonValue& l : o.value(QStringLiteral("layers")).toArray())
            read.layers.append(l.toString());
        const QJsonObject colours = o.value(QStringLiteral("layer_colors")).toObject();
        for (auto c = colours.begin(); c != colours.end(); ++c)
            read.layerColors[c.key()] = c.value().toInt();
        const QJsonArray extmin = o.value(QStringLiteral("extmin")).toArray();
        const QJsonArray extmax = o.value(QStringLiteral("extmax")).toArray();
        read.hasExtents = extmin.size() == 2 && extmax.size() == 2;
        for (int k = 0; k < 2 && read.hasExtents; ++k) {
            read.extmin[k] = extmin.at(k).toDouble();
            read.extmax[k] = extmax.at(k).toDouble();
        }
        const QJsonArray box = o.value(QStringLiteral("bbox")).toArray();
        read.hasBox = box.size() == 4;
        const QJsonArray span = o.value(QStringLiteral("span")).toArray();
        read.hasSpan = span.size() == 4;
        for (int k = 0; k < 4; ++k) {
            read.box[k] = box.at(k).toDouble();
            read.span[k] = span.at(k).toDouble();
        }
        const QJsonObject counts = o.value(QStringLiteral("counts")).toObject();
        for (auto layer = counts.begin(); layer != counts.end(); ++layer) {
            const QJsonObject types = layer.value().toObject();
            for (auto type = types.begin(); type != types.end(); ++type)
                read.counts[layer.key()][type.key()] = type.value().toInt();
        }
        const QJsonObject ogr = o.value(QStringLiteral("ogr")).toObject();
        for (auto layer = ogr.begin(); layer != ogr.end(); ++layer)
            read.ogr[layer.key()] = layer.value().toInt();
        for (const QJsonValue& m : o.value(QStringLiteral("ogr_messages")).toArray())
            read.ogrMessages.append(m.toString());
        read.entities = o.value(QStringLiteral("entities")).toArray();
    }
    return result;
}

// The audit's figure that counts: errors and fixes; a file that could not
// be read fails the assertion.
inline void ExpectSound(const DxfRead& read, const QString& file)
{
    ASSERT_TRUE(read.error.isEmpty()) << file.toStdString() << ": " << read.error.toStdString();
    EXPECT_EQ(read.audit, 0) << file.toStdString() << ": " << read.auditMessages.join(u'\n').toStdString();
}

// OGR's PARCELLE rings of an exchange (ogr-reference.md, "Geometry totals").
inline int ParcelRings(const QString& column)
{
    static const std::map<QString, int> rings{
        {"EDAB01", 155},     {"13029-0A01", 395}, {"25354-AB01", 14},  {"25354-AK01", 144}, {"25354-ZB01", 68},
        {"25354-ZC01", 78},  {"25354-ZD01", 22},  {"25354-ZE01", 62},  {"25354-ZH01", 80},  {"25354-ZI01", 46},
        {"38003-0A04", 443}, {"38004-0B01", 111}, {"38004-0B02", 38},  {"38091-0C01", 340}, {"74024-0A01", 410}};
    const auto it = rings.find(column);
    return it == rings.end() ? -1 : it->second;
}

inline QList<RealExchange> Sheets25354()
{
    QList<RealExchange> sheets;
    for (const RealExchange& e : drawingfixture::RealExchanges())
        if (e.folder.startsWith(QLatin1String("qgiscadastre-25354-")))
            sheets.append(e);
    return sheets;
}

// A scope under the French locale (C and Qt).
using ::FrenchLocale;

// ---- What the drawing holds

// A layer of the drawing: its name, visibility and model-space entities.
struct LayerState {
    QString name;
    bool visible = false;
    int entities = 0;
    bool operator==(const LayerState& other) const
    {
        return name == other.name && visible == other.visible && entities == other.entities;
    }
};

// The layers in table order, and each class's layer and identifier.
struct DrawingState {
    std::vector<LayerState> layers;
    std::vector<std::pair<LcHandle, int>> classes;
    int entities = 0;
    bool operator==(const DrawingState& other) const
    {
        return layers == other.layers && classes == other.classes && entities == other.entities;
    }
};

inline void PrintTo(const DrawingState& state, std::ostream* out)
{
    for (const LayerState& layer : state.layers)
        *out << layer.name.toStdString() << (layer.visible ? "" : " (hidden)") << ": " << layer.entities << "; ";
}

// ---- What a file holds of the drawing

// The HATCHes a closed polyline of the drawing gets in the file, as the
// screen shows it: a solid one when it is filled, lines when it is hatched.
struct PolylineLook {
    bool filled = false;
    bool hatched = false;
    int fillIndex = 0;  // the palette number the fill takes (0: not checked)
    int lineIndex = 0;  // the same for the lines
};

inline PolylineLook LookOf(LcHandle e)
{
    PolylineLook look;
    if (EntType(e) != LC_ENT_POLYLINE || !cPline(e).IsClosed())
        return look;
    look.filled = lcPropGetBool(e, LC_PROP_PLINE_FILLED) != 0;
    look.hatched = lcPropGetBool(e, 3311) != 0;
    bool numbered = false;
    const int text = lcPropGetQString(e, LC_PROP_ENT_FILLCOLOR).trimmed().toInt(&numbered);
    look.fillIndex = numbered ? text : lcPropGetInt(e, LC_PROP_ENT_INT_3011);
    if (look.fillIndex < 1 || look.fillIndex > 255)
        look.fillIndex = 0;
    look.lineIndex = lcPropGetInt(e, 3009);
    if (look.lineIndex < 1 || look.lineIndex > 255)
        look.lineIndex = 0;
    return look;
}

// The number of HATCHes that follow the entity in a file.
inline int HatchesOf(LcHandle e)
{
    const PolylineLook look = LookOf(e);
    return int(look.filled) + int(look.hatched);
}

// ---- The drawing and the reader

class DxfTest : public doctest::DocumentTest {
protected:
    void SetUp() override
    {
        doctest::DocumentTest::SetUp();
        ASSERT_TRUE(settings.isValid() && output.isValid() && data.isValid() && temp.isValid());
        previousTemp = TempFolder;
        TempFolder = temp.path();
        previousSettings = SettingsFolder;
        SettingsFolder = settings.path();
        reader = std::make_unique<cEDIGEO>();
        reader->Feedback = nullptr;
        reader->SetMode(1);
    }
    void TearDown() override
    {
        window.reset();
        reader.reset();
        SettingsFolder = previousSettings;
        TempFolder = previousTemp;
        doctest::DocumentTest::TearDown();
    }

    // Reads the exchanges as the program does, with its default
    // representation table: the surfaces the table fills are filled.
    void ReadWithDefaultTable(const QList<RealExchange>& exchanges)
    {
        ASSERT_GT(reader->Classes.ReadDlx(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/Defaut.dlx")), 0);
        Read(exchanges);
    }

    // Adds the exchanges to the reader's list and reads them.
    void Read(const QList<RealExchange>& exchanges)
    {
        for (const RealExchange& e : exchanges) {
            reader->ExchangePaths.append(e.thf);
            reader->ExchangeArchives.append(e.archive);
            reader->ExchangeStates.append(u'0');
        }
        reader->ReadLots(0);
    }

    TFormDXF& MakeWindow()
    {
        window = std::make_unique<TFormDXF>(*reader);
        return *window;
    }

    DrawingState State() const
    {
        DrawingState state;
        const LcHandle model = Model();
        std::map<LcHandle, int> counts;
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
            ++counts[lcPropGetHandle(e, LC_PROP_ENT_LAYER)];
            ++state.entities;
        }
        cLayer layer;
        for (LcHandle h = layer.First(Drawing()); h; h = layer.Next(Drawing()))
            state.layers.push_back({layer.GetName(), layer.GetVisible(), counts[h]});
        for (cDefinition* definition : reader->Classes.InKeyOrder())
            state.classes.push_back({definition->Layer, definition->LayerId});
        return state;
    }

    // Layer name -> what a file holds of the model space, for the visible
    // layers holding entities: the entities and the HATCHes of the filled
    // and hatched rings.
    std::map<QString, int> VisibleCounts() const
    {
        std::map<QString, int> counts;
        const LcHandle model = Model();
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
            const cLayer layer(lcPropGetHandle(e, LC_PROP_ENT_LAYER));
            if (layer.GetHandle() && layer.GetVisible())
                counts[layer.GetName()] += 1 + HatchesOf(e);
        }
        return counts;
    }

    // The class of a label and kind; nullptr when none.
    cDefinition* ClassOf(const QString& label, int kind) const
    {
        for (cDefinition* definition : reader->Classes.InKeyOrder())
            if (definition->LAB == label && definition->Kind == kind)
                return definition;
        return nullptr;
    }

    // Copies of the exchanges in a folder of the test's own (the shared data
    // are read-only, and some exports write beside their exchange): a loose
    // exchange's folder, or its archive.
    QList<RealExchange> Copies(const QList<RealExchange>& exchanges)
    {
        QList<RealExchange> copies;
        for (const RealExchange& e : exchanges) {
            const QDir target(data.filePath(e.folder));
            QDir().mkpath(target.path());
            RealExchange copy = e;
            if (e.archive.isEmpty()) {
                const QDir source = QFileInfo(e.thf).dir();
                for (const QString& name : source.entryList(QDir::Files))
                    QFile::copy(source.filePath(name), target.filePath(name));
                copy.thf = target.filePath(QFileInfo(e.thf).fileName());
            } else {
                copy.archive = target.filePath(QFileInfo(e.archive).fileName());
                QFile::copy(e.archive, copy.archive);
            }
            copies.append(copy);
        }
        return copies;
    }

    // The files of a folder, sorted.
    static QStringList FilesIn(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }

    // The layers of the PARCELLE classes (one per representation value).
    QSet<QString> ParcelLayers() const
    {
        QSet<QString> layers;
        for (cDefinition* definition : reader->Classes.InKeyOrder())
            if (definition->LAB == QLatin1String("H_11_4_0") && definition->Kind == 4 && definition->Layer)
                layers.insert(cLayer(definition->Layer).GetName());
        return layers;
    }

    // The closed polylines of a file (read with --entities) on those layers.
    static int ClosedOn(const DxfRead& read, const QSet<QString>& layers)
    {
        int n = 0;
        for (const QJsonValue& value : read.entities) {
            const QJsonObject d = value.toObject();
            n += layers.contains(d.value(QStringLiteral("l")).toString()) && d.value(QStringLiteral("c")).toBool();
        }
        return n;
    }

    // Layer name -> entities of exchange i (cEDIGEO::SelectLot) on visible
    // layers.
    std::map<QString, int> ExchangeCounts(int i)
    {
        cSelect selected;
        reader->SelectLot(i, &selected);
        lcBlockUnselect(Model());
        std::map<QString, int> counts;
        for (int32_t k = 0; k < selected.Count(); ++k) {
            const cLayer layer(lcPropGetHandle(selected.Item(k), LC_PROP_ENT_LAYER));
            if (layer.GetVisible())
                counts[layer.GetName()] += 1 + HatchesOf(selected.Item(k));
        }
        return counts;
    }

    QString Out(const QString& relative) const { return output.filePath(relative); }
    QStringList Texts() const { return messages.Texts(); }

    QTemporaryDir settings;
    QTemporaryDir output;
    QTemporaryDir data;
    QTemporaryDir temp;
    QString previousSettings;
    QString previousTemp;
    std::unique_ptr<cEDIGEO> reader;
    std::unique_ptr<TFormDXF> window;
    platform::ScriptedMessages messages;
    platform::ScriptedFileDialogs dialogs;
};

} // namespace dxffixture
