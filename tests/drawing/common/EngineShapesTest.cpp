// EngineShapesTest.cpp: the functions that read the engine: the polyline
// reader of the 2D geometry and the colour functions, over a stand-in engine
// with fixed entities, and their answers without an engine.
#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Geometry.h"
#include "drawing/common/Utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class FakeEngineTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(LoadCadEngine(QStringLiteral(VELQUEN_TEST_FAKE_SHAPES_ENGINE)), 1); }
    void TearDown() override { UnloadCadEngine(); }
};

// The rings a list of FromEntity holds, deleted at the end of the test as
// their owner, the caller, does.
struct OwnedRings {
    std::vector<gPolyline*> list;
    OwnedRings() = default;
    OwnedRings(const OwnedRings&) = delete;
    OwnedRings& operator=(const OwnedRings&) = delete;
    ~OwnedRings()
    {
        for (gPolyline* ring : list)
            delete ring;
    }
};

// A ring that tells when it is deleted.
class WatchedRing : public gPolyline {
public:
    explicit WatchedRing(bool& deleted) : deleted_(deleted) {}
    ~WatchedRing() override { deleted_ = true; }

private:
    bool& deleted_;
};

// The ring the list held before the call is left to the caller, not
// deleted; the list holds the new rings only.
TEST_F(FakeEngineTest, ClosedPolylineSplitsAtBreakFlags)
{
    bool deleted = false;
    const std::unique_ptr<gPolyline> former = std::make_unique<WatchedRing>(deleted);
    former->AddPoint(1, 2, 3);
    OwnedRings rings;
    rings.list.push_back(former.get());
    ASSERT_EQ(gPolyline::FromEntity(3, rings.list), 3);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(former->Count(), 1);
    ASSERT_EQ(rings.list.size(), 3u);
    EXPECT_TRUE(std::find(rings.list.begin(), rings.list.end(), former.get()) == rings.list.end());
    EXPECT_EQ(rings.list[0]->Count(), 4);
    EXPECT_EQ(rings.list[1]->Count(), 4);
    EXPECT_EQ(rings.list[2]->Count(), 2);
    const gPoint* p = rings.list[1]->Get(0);
    EXPECT_EQ(p->X, 4);
    EXPECT_EQ(p->Y, 3);
    EXPECT_EQ(p->Z, 2);
    EXPECT_EQ(rings.list[2]->Get(1)->X, 9);
}

TEST_F(FakeEngineTest, OneRingWithoutBreaks)
{
    OwnedRings rings;
    ASSERT_EQ(gPolyline::FromEntity(5, rings.list), 1);
    EXPECT_EQ(rings.list[0]->Count(), 4);
}

TEST_F(FakeEngineTest, OtherEntitiesGiveNoRingAndKeepTheList)
{
    for (uint32_t entity : {1u, 2u, 4u, 99u}) {
        bool deleted = false;
        OwnedRings rings;
        rings.list.push_back(new WatchedRing(deleted));
        gPolyline* const former = rings.list.front();
        EXPECT_EQ(gPolyline::FromEntity(entity, rings.list), 0) << "entity " << entity;
        EXPECT_EQ(rings.list, std::vector<gPolyline*>{former}) << "entity " << entity;
        EXPECT_FALSE(deleted) << "entity " << entity;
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
    std::vector<gPolyline*> rings;
    EXPECT_EQ(gPolyline::FromEntity(3, rings), 0);
    EXPECT_EQ(ColorTextToInt(QStringLiteral("10,20,30")), 0);
    EXPECT_EQ(ColorIntToIndex(3), 0);
    EXPECT_EQ(PaletteToRgb(10), 0);
}

} // namespace
