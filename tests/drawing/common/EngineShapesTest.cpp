// EngineShapesTest.cpp: the functions that read the engine: the polyline
// reader of the 2D geometry and the colour functions, over a stand-in engine
// with fixed entities, and their answers without an engine.
#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Geometry.h"
#include "drawing/common/Utilities.h"

#include <gtest/gtest.h>

namespace {

class FakeEngineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LoadCadEngine(QStringLiteral(VELQUEN_TEST_FAKE_SHAPES_ENGINE)), 1); }
    void TearDown() override { UnloadCadEngine(); }
};

TEST_F(FakeEngineTest, ClosedPolylineSplitsAtBreakFlags)
{
    std::vector<std::unique_ptr<gPolyline>> rings;
    rings.push_back(std::make_unique<gPolyline>());
    ASSERT_EQ(gPolyline::FromEntity(3, rings), 3);
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(rings[0]->Count(), 4);
    EXPECT_EQ(rings[1]->Count(), 4);
    EXPECT_EQ(rings[2]->Count(), 2);
    const gPoint* p = rings[1]->Get(0);
    EXPECT_EQ(p->X, 4);
    EXPECT_EQ(p->Y, 3);
    EXPECT_EQ(p->Z, 2);
    EXPECT_EQ(rings[2]->Get(1)->X, 9);
}

TEST_F(FakeEngineTest, OneRingWithoutBreaks)
{
    std::vector<std::unique_ptr<gPolyline>> rings;
    ASSERT_EQ(gPolyline::FromEntity(5, rings), 1);
    EXPECT_EQ(rings[0]->Count(), 4);
}

TEST_F(FakeEngineTest, OtherEntitiesGiveNoRingAndKeepTheList)
{
    for (uint32_t entity : {1u, 2u, 4u, 99u}) {
        std::vector<std::unique_ptr<gPolyline>> rings;
        rings.push_back(std::make_unique<gPolyline>());
        EXPECT_EQ(gPolyline::FromEntity(entity, rings), 0) << "entity " << entity;
        EXPECT_EQ(rings.size(), 1u) << "entity " << entity;
    }
}

TEST_F(FakeEngineTest, ColourTexts)
{
    EXPECT_EQ(ColorTextToInt(QStringLiteral("10,20,30")), 30 * 65536 + 20 * 256 + 10);
    EXPECT_EQ(ColorTextToInt(QString()), 0);
    EXPECT_EQ(ColorTextToInt(QStringLiteral("ByLayer")), 0);
    EXPECT_EQ(ColorTextToInt(QStringLiteral("ByBlock")), 0);
    EXPECT_EQ(ColorIntToIndex(3), 43);          // "3,0,0": the engine's index
    EXPECT_EQ(ColorIntToIndex(0), 0);           // read as "ByBlock"
    EXPECT_EQ(ColorIntToIndex(16777215), 256);  // read as "ByLayer"
    EXPECT_EQ(PaletteToRgb(10), (255 - 10) * 65536 + 20 * 256 + 10);
}

TEST(NoEngine, ReadersAnswerDefaults)
{
    UnloadCadEngine();
    std::vector<std::unique_ptr<gPolyline>> rings;
    EXPECT_EQ(gPolyline::FromEntity(3, rings), 0);
    EXPECT_EQ(ColorTextToInt(QStringLiteral("10,20,30")), 0);
    EXPECT_EQ(ColorIntToIndex(3), 0);
    EXPECT_EQ(PaletteToRgb(10), 0);
}

} // namespace
