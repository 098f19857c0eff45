// FileSeedTest.cpp: the native-format seeds beside the executable, made by
// this test rather than by hand.
//
// general/proto.lcd, the prototype drawing, holds generic symbol blocks on
// layer "0" (a cross, a circle with a cross, a triangle, a square, all one
// unit across and centred on their base point, and a small dot), in its
// model space one reference of each with its name below, and one layer per
// layer name of the shipped representation table data/general/Defaut.dlx
// (its LAY column), in the table's colour (COU), so that the representation
// window offers them. To write it again after a change of the blocks, of
// the table or of the format:
//   VELQUEN_WRITE_SEEDS=1 build/tests-bin/engine_tests --gtest_filter='FileSeed.*'
// (it writes data/general/proto.lcd of the source tree; the next build copies
// it into the program folder). Without the variable the test checks that the
// seed of the program folder loads and holds what a build of it holds now.
#include "FileTestSupport.h"

#include <cmath>

using namespace enginetest;
using namespace filetest;

namespace {

class FileSeed : public EngineTest {};

// The layer names of the shipped table with their colour numbers, in table
// order, each name once (its first row's colour).
std::vector<std::pair<QString, int>> TableLayers()
{
    QFile file(QStringLiteral(VELQUEN_TEST_SOURCE_DIR "/../../data/general/Defaut.dlx"));
    std::vector<std::pair<QString, int>> layers;
    if (!file.open(QIODevice::ReadOnly))
        return layers;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return layers;
    const QStringList header = lines[1].split(u'|');
    const qsizetype lay = header.indexOf(QStringLiteral("LAY"));
    const qsizetype cou = header.indexOf(QStringLiteral("COU"));
    QSet<QString> seen;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(u'|');
        const QString name = cells.value(lay);
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        layers.emplace_back(name, cells.value(cou).toInt());
    }
    return layers;
}

void BuildPrototypes(LcHandle drw)
{
    ASSERT_NE(lcDrwNew(drw, QStringLiteral("Prototypes"), 0), 0);
    const LcHandle model = lcPropGetHandle(drw, 518);
    const double r = 0.5;
    struct Symbol {
        const char* name;
        void (*draw)(LcHandle block, double r);
    };
    const Symbol symbols[] = {
        {"CROIX", [](LcHandle b, double r) {
             PolylineOf(b, {{-r, 0}, {r, 0}}, false);
             PolylineOf(b, {{0, -r}, {0, r}}, false);
         }},
        {"CERCLE_CROIX", [](LcHandle b, double r) {
             PolylineOf(b, {{-r, 0, 1}, {r, 0, 1}}, true);   // two half circles
             PolylineOf(b, {{-r, 0}, {r, 0}}, false);
             PolylineOf(b, {{0, -r}, {0, r}}, false);
         }},
        {"TRIANGLE", [](LcHandle b, double r) {
             PolylineOf(b, {{-r, -r * std::sqrt(3.0) / 3}, {r, -r * std::sqrt(3.0) / 3}, {0, r * 2 * std::sqrt(3.0) / 3}}, true);
         }},
        {"CARRE", [](LcHandle b, double r) { PolylineOf(b, {{-r, -r}, {r, -r}, {r, r}, {-r, r}}, true); }},
        {"POINT", [](LcHandle b, double r) { PolylineOf(b, {{-r / 5, 0, 1}, {r / 5, 0, 1}}, true); }},
    };
    double x = 0;
    for (const Symbol& s : symbols) {
        const LcHandle block = lcDrwAddBlock(drw, QString::fromLatin1(s.name), 0, 0);
        ASSERT_NE(block, 0u) << s.name;
        s.draw(block, r);
        ASSERT_NE(lcBlockAddBlockRef(model, block, x, 0, 1, 0), 0u);
        lcBlockAddText2(model, QString::fromLatin1(s.name), x, -1.5, 1, 0.3, 1, 0, 0);
        x += 3;
    }
    for (const auto& [name, color] : TableLayers())
        ASSERT_NE(lcDrwAddLayer(drw, name, QString::number(color), 0, 0), 0u) << name.toStdString();
}

TEST_F(FileSeed, PrototypeDrawingIsTheCommittedSeed)
{
    BuildPrototypes(drw);
    if (qEnvironmentVariableIsSet("VELQUEN_WRITE_SEEDS")) {
        const QString target = QStringLiteral(VELQUEN_TEST_SOURCE_DIR "/../../data/general/proto.lcd");
        ASSERT_NE(lcDrwSave(drw, target, 0, 0), 0) << target.toStdString();
        return;
    }
    const QString seed = QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/proto.lcd");
    const LcHandle loaded = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(loaded, seed, nullptr, 0), 1) << seed.toStdString();
    for (const char* name : {"CROIX", "CERCLE_CROIX", "TRIANGLE", "CARRE", "POINT"})
        EXPECT_NE(lcDrwGetObjectByName(loaded, 5, QString::fromLatin1(name)), 0u) << name;
    const auto layers = TableLayers();
    ASSERT_FALSE(layers.empty()) << "data/general/Defaut.dlx";
    for (const auto& [name, color] : layers) {
        const LcHandle layer = lcDrwGetObjectByName(loaded, 1, name);
        ASSERT_NE(layer, 0u) << name.toStdString();
        EXPECT_EQ(lcPropGetInt(layer, 1127), color) << name.toStdString();
    }
    const QString difference = FirstDifference(DrawingDump(drw).lines(), DrawingDump(loaded).lines());
    EXPECT_TRUE(difference.isEmpty()) << "write the seed again (see the top of this file)\n"
                                      << difference.toStdString();
    lcDeleteDrawing(loaded);
}

TEST_F(FileSeed, PrototypeBlocksBecomeAvailableInAnotherDrawing)
{
    const LcHandle proto = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(proto, QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/proto.lcd"), nullptr, 0), 1);
    lcDrwAddBlockFromDrw(drw, nullptr, proto, 1, 0);
    const LcHandle cross = lcDrwGetObjectByName(drw, 5, QStringLiteral("CERCLE_CROIX"));
    ASSERT_NE(cross, 0u);
    EXPECT_EQ(lcPropGetInt(cross, 1319), 3);
    const LcHandle ref = lcBlockAddBlockRef(model, cross, 10, 10, 2, 0);
    const LcHandle view = lcPropGetHandle(drw, 517);
    lcDrwRegenViews(drw, 0);
    EXPECT_NEAR(lcPropGetFloat(view, 1361), 9.0, 1e-9) << "one unit across, scaled by 2";
    EXPECT_NEAR(lcPropGetFloat(view, 1364), 11.0, 1e-9);
    EXPECT_NE(ref, 0u);
    lcDeleteDrawing(proto);
}

} // namespace
