// DrawingSheetsTest.cpp: several exchanges in one drawing (the eight sheets
// of commune 25354), their exchange numbers and selection, the commune they
// all repeat; and a drawing saved after a reading, in the engine's own format
// and as DXF, opened again by the engine and by ezdxf.
#include "tests/edigeo/DrawingFixture.h"

#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"

using namespace drawingfixture;

namespace {

QList<RealExchange> Sheets25354()
{
    QList<RealExchange> sheets;
    for (const RealExchange& e : RealExchanges())
        if (e.folder.startsWith(QLatin1String("qgiscadastre-25354-")))
            sheets.append(e);
    return sheets;
}

class DrawingSheets : public EngineSuite {
protected:
    void ReadSheets(bool dropCommunes)
    {
        sheets = Sheets25354();
        ASSERT_EQ(sheets.size(), 8);
        drawing = std::make_unique<DrawnReading>();
        drawing->reader->OptDropDuplicateCommunes = dropCommunes ? 1 : 0;
        for (const RealExchange& e : sheets)
            drawing->Add(e.thf, e.archive);
        drawing->ReadAll();
        ASSERT_EQ(drawing->reader->Headers.size(), 8u);
    }
    void TearDown() override
    {
        drawing.reset();
        EngineSuite::TearDown();
    }

    // Objects per dictionary label: the records of the classes of that label.
    int ObjectsOf(const QString& label) const
    {
        int count = 0;
        for (const auto& record : drawing->reader->AttributeRecords)
            count += record->Class && record->Class->Kind != 5 && record->Class->LAB == label;
        return count;
    }

    QList<RealExchange> sheets;
    std::unique_ptr<DrawnReading> drawing;
};

TEST_F(DrawingSheets, EightSheetsInOneDrawing)
{
    ReadSheets(false);
    cEDIGEO& reader = *drawing->reader;
    // Objects per label: the sum over the sheets of OGR's figures.
    const auto ogr = OgrLayerCounts();
    std::map<QString, int> expected;
    for (auto layer = ogr.begin(); layer != ogr.end(); ++layer) {
        if (layer.key().endsWith(QLatin1String("_LABEL")) || layer.key() == QLatin1String("ID_S_OBJ_Z_1_2_2"))
            continue;
        cSCD* entry = reader.Model.FindById(layer.key());
        ASSERT_TRUE(entry && entry->Dic) << layer.key().toStdString();
        for (const RealExchange& e : sheets)
            expected[entry->Dic->LAB] += layer.value().value(e.Column());
    }
    for (const auto& [label, count] : expected)
        EXPECT_EQ(ObjectsOf(label), count) << label.toStdString();
    EXPECT_EQ(ObjectsOf(QStringLiteral("H_11_4_0")), 511);
    EXPECT_EQ(ObjectsOf(QStringLiteral("H_1_6_0")), 8);

    // Each exchange's entities carry its number; SelectLot takes exactly them.
    int total = 0;
    for (int k = 0; k < 8; ++k) {
        const cSelect& made = reader.Headers.at(size_t(k))->Entities;
        total += made.Count();
        for (int32_t i = 0; i < made.Count(); ++i)
            ASSERT_EQ(EntGetXData(made.Item(i), QStringLiteral("LOT")), QString::number(k));
        lcBlockUnselect(drawing->Model());
        cSelect selected;
        reader.SelectLot(k, &selected);
        EXPECT_EQ(selected.Count(), made.Count()) << k;
        for (int32_t i = 0; i < made.Count(); ++i)
            EXPECT_TRUE(selected.Contains(made.Item(i)));
    }
    EXPECT_EQ(int(drawing->ModelEntities().size()), total);
    EXPECT_EQ(reader.GraphicsCreated, total);
}

TEST_F(DrawingSheets, RepeatedCommuneKeptOnce)
{
    ReadSheets(true);
    cEDIGEO& reader = *drawing->reader;
    int withEntities = 0;
    const cAttribut* kept = nullptr;
    for (const auto& record : reader.AttributeRecords) {
        if (!record->Class || record->Class->LAB != QLatin1String("H_1_6_0"))
            continue;
        if (!record->Entities.empty()) {
            ++withEntities;
            kept = record.get();
        }
    }
    EXPECT_EQ(withEntities, 1);
    ASSERT_NE(kept, nullptr);
    // The commune of the first sheet, with every ring it has.
    EXPECT_TRUE(reader.Headers.at(0)->Entities.Contains(kept->Entities.front()));
    cSelect onLayer;
    onLayer.SelectBlock(drawing->Model(), kept->Class->Layer, false, true);
    int communeRings = 0;
    for (int32_t i = 0; i < onLayer.Count(); ++i)
        communeRings += reader.AttributesOf(onLayer.Item(i)) && reader.AttributesOf(onLayer.Item(i))->Class == kept->Class;
    EXPECT_EQ(communeRings, int(kept->Entities.size()));
}

// "TYPE|layer" -> count over the model space of a drawing; a polyline counts
// once per path, as DXF writes it. With fills, also the HATCHes the DXF
// gives each path of a closed polyline that is filled or hatched (our
// reader makes them that polyline's look again).
QMap<QString, int> CountsOf(LcHandle drawing, bool fills = false)
{
    QMap<QString, int> counts;
    const LcHandle model = lcDrwGetFirstObject(drawing, LC_OBJ_BLOCK);
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
        const QString layer = lcPropGetQString(lcPropGetHandle(e, LC_PROP_ENT_LAYER), LC_PROP_TABLE_NAME);
        switch (EntType(e)) {
        case LC_ENT_POLYLINE:
            counts[QStringLiteral("LWPOLYLINE|") + layer] += lcPropGetInt(e, LC_PROP_PLINE_PATHS);
            if (fills && lcPropGetBool(e, LC_PROP_PLINE_CLOSED)) {
                const int looks = (lcPropGetBool(e, LC_PROP_PLINE_FILLED) ? 1 : 0) + (lcPropGetBool(e, 3311) ? 1 : 0);
                if (looks > 0)
                    counts[QStringLiteral("HATCH|") + layer] += looks * lcPropGetInt(e, LC_PROP_PLINE_PATHS);
            }
            break;
        case LC_ENT_POINT: counts[QStringLiteral("POINT|") + layer] += 1; break;
        case LC_ENT_TEXT: counts[QStringLiteral("TEXT|") + layer] += 1; break;
        case LC_ENT_BLOCKREF: counts[QStringLiteral("INSERT|") + layer] += 1; break;
        default: counts[QStringLiteral("OTHER|") + layer] += 1; break;
        }
    }
    return counts;
}

TEST_F(DrawingSheets, SavedDrawingAndItsDxfOpenWithTheSameCounts)
{
    drawing = std::make_unique<DrawnReading>();
    // The program's default table fills the surfaces the file must keep.
    ASSERT_GT(drawing->reader->Classes.ReadDlx(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/Defaut.dlx")), 0);
    const RealExchange edab01 = ExchangeNamed(QStringLiteral("geotools-EDAB01"));
    drawing->Add(edab01.thf, edab01.archive);
    drawing->ReadAll();
    const QMap<QString, int> ours = CountsOf(drawing->Drawing());
    ASSERT_GT(ours.value(QStringLiteral("LWPOLYLINE|PARCELLE")), 0);
    EXPECT_EQ(ours.value(QStringLiteral("TEXT|PARCELLE_T")), 155);

    QTemporaryDir dir;
    const QString native = dir.filePath(QStringLiteral("lecture.lcd"));
    const QString dxf = dir.filePath(QStringLiteral("lecture.dxf"));
    ASSERT_NE(lcDrwSave(drawing->Drawing(), native, 0, 0), 0);
    ASSERT_NE(lcDrwSave(drawing->Drawing(), dxf, 0, 0), 0);

    for (const QString& file : {native, dxf}) {
        const LcHandle again = lcCreateDrawing();
        ASSERT_NE(lcDrwLoad(again, file, nullptr, 0), 0) << file.toStdString();
        EXPECT_EQ(CountsOf(again), ours) << file.toStdString();
        lcDeleteDrawing(again);
    }

    // ezdxf: the same counts per type and layer in the model space, and a
    // HATCH for each filled or hatched ring.
    const QMap<QString, int> filled = CountsOf(drawing->Drawing(), true);
    EXPECT_GT(filled.size(), ours.size()) << "surfaces the screen fills";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, json, ezdxf\n"
                                 "doc = ezdxf.readfile(sys.argv[1])\n"
                                 "counts = {}\n"
                                 "for e in doc.modelspace():\n"
                                 "    k = e.dxftype() + '|' + e.dxf.layer\n"
                                 "    counts[k] = counts.get(k, 0) + 1\n"
                                 "print(json.dumps(counts))\n"),
                  dxf});
    ASSERT_TRUE(python.waitForFinished(120000));
    const QJsonObject counts = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    QMap<QString, int> theirs;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        theirs[it.key()] = it.value().toInt();
    EXPECT_EQ(theirs, filled) << python.readAllStandardError().toStdString();
}

} // namespace
