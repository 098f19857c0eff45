// DefinitionsSeedTest.cpp: the definitions file shipped beside the
// executable, general/definitions/Definitions.lcd, made by this test rather
// than by hand. It holds a few surface and linear definitions, each a
// three-vertex polyline (0, 0), (10, 10), (10, 0) of the definitions block
// on a layer of its own named after it, as the editor makes them: closed and
// filled for a surface, open for a line, the layer's colour as fill colour,
// 3022 = 20. To write it again after a change of the list or of the format:
//   VELQUEN_WRITE_SEEDS=1 build/tests-bin/app_tests --gtest_filter='DefinitionsSeed.*'
// (it writes data/general/definitions/Definitions.lcd of the source tree; the
// next build copies it into the program folder). Without the variable the
// test checks that the seed of the program folder holds that list.
#include "tests/app/definitions/ProtoFixture.h"

namespace {

using namespace apptest;

class DefinitionsSeed : public MainWindowTest {};

struct stVertex {
    double x, y;
};
const stVertex kVertices[3] = {{0, 0}, {10, 10}, {10, 0}};

void BuildDefinitions(LcHandle drawing)
{
    ASSERT_NE(lcDrwNew(drawing, QStringLiteral("Definitions"), 0), 0);
    const LcHandle block = cDrw(drawing).GetBlock539();
    ASSERT_NE(block, 0u);
    for (const stSeedDefinition& d : SeedDefinitions()) {
        cLayer layer;
        ASSERT_NE(layer.FindOrAdd(drawing, QString::fromUtf8(d.name), QString::fromUtf8(d.color), 0, 0), 0u);
        cPline pline;
        ASSERT_NE(pline.Add(block, 0, d.surface ? 1 : 0, d.surface ? 1 : 0), 0u);
        for (const stVertex& v : kVertices)
            pline.AddVertex(0, v.x, v.y, 0);
        pline.SetLayer(layer.GetHandle());
        pline.SetFillColor(layer.GetColor());
        pline.SetInt3022(20);
        pline.SetFilled(true);
    }
    cTable(LC_OBJ_LAYER, LC_PROP_DRW_LAYER).SetCurrentByName(drawing, QStringLiteral("0"));
}

TEST_F(DefinitionsSeed, ShippedFileHoldsTheDefinitions)
{
    if (qEnvironmentVariableIsSet("VELQUEN_WRITE_SEEDS")) {
        const LcHandle drawing = lcCreateDrawing();
        BuildDefinitions(drawing);
        const QString target = QStringLiteral(VELQUEN_TEST_SOURCE_DIR "/../../data/general/definitions/Definitions.lcd");
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_NE(lcDrwSave(drawing, target, 0, 0), 0) << target.toStdString();
        lcDeleteDrawing(drawing);
        return;
    }
    const LcHandle drawing = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(drawing, SeedFile(), nullptr, 0), 1) << SeedFile().toStdString();
    const LcHandle block = cDrw(drawing).GetBlock539();
    std::size_t i = 0;
    for (LcHandle e = lcBlockGetFirstEnt(block); e != 0; e = lcBlockGetNextEnt(block, e), ++i) {
        ASSERT_LT(i, SeedDefinitions().size()) << "write the seed again (see the top of this file)";
        const stSeedDefinition& d = SeedDefinitions()[i];
        SCOPED_TRACE(d.name);
        cPline pline(e);
        const cLayer layer(pline.GetLayer());
        EXPECT_EQ(layer.GetName(), QString::fromUtf8(d.name));
        EXPECT_EQ(layer.GetColor(), QString::fromUtf8(d.color));
        EXPECT_EQ(pline.GetType(), LC_ENT_POLYLINE);
        EXPECT_EQ(pline.IsClosed() != 0, d.surface);
        EXPECT_EQ(pline.GetGeomClass(), d.surface ? 1 : 2);
        EXPECT_EQ(pline.PropInt(3022), 20);
        EXPECT_EQ(pline.PropText(3004), QString::fromUtf8(d.color));
        ASSERT_EQ(pline.GetPointCount(), 3);
        for (int v = 0; v < 3; ++v) {
            double x = 0, y = 0, z = 0;
            int32_t flag = 0;
            pline.GetVertex(v, x, y, z, flag);
            EXPECT_DOUBLE_EQ(x, kVertices[v].x) << v;
            EXPECT_DOUBLE_EQ(y, kVertices[v].y) << v;
        }
    }
    EXPECT_EQ(i, SeedDefinitions().size()) << "write the seed again (see the top of this file)";
    lcDeleteDrawing(drawing);
}

} // namespace
