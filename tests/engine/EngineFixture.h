/*
 * Gives engine tests a loaded engine and a new drawing. The suite set-up points the program folder
 * at the test one, loads the library and then initializes it; the tear-down undoes these steps in
 * reverse. SetUp and TearDown wrap each test in its own drawing, so the entities a test adds to
 * the model space do not reach the next test.
 */
#pragma once
// EngineFixture.h: the engine of the program folder, loaded through the
// binding for every test, with a fresh drawing and small helpers.
#include "drawing/binding/EngineBinding.h"
#include "platform/ProgramDir.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

namespace enginetest {

struct Point2 {
    double x, y, bulge = 0;
};

class EngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
        ASSERT_EQ(LoadCadEngine(), 1) << "libvelcad.so of the program folder";
        lcInitialize();
    }
    static void TearDownTestSuite()
    {
        lcUninitialize(0);
        UnloadCadEngine();
        platform::SetProgramDirOverride(QString());
    }
    void SetUp() override
    {
        drw = lcCreateDrawing();
        ASSERT_NE(drw, 0u);
        model = lcPropGetHandle(drw, 518);
        ASSERT_NE(model, 0u);
    }
    void TearDown() override { lcDeleteDrawing(drw); }

    // A polyline of the model space through the points (x, y, bulge).
    LcHandle Polyline(const std::vector<Point2>& points, bool closed, LcHandle block = 0)
    {
        // Block 0 falls back to the model space; the points follow one by one in drawing order.
        const LcHandle pl = lcBlockAddPolyline(block ? block : model, 0, closed ? 1 : 0, 0);
        for (const Point2& p : points)
            lcPlineAddVer2(pl, 0, p.x, p.y, p.bulge, 0, 0);
        return pl;
    }
    static QString Str(LcHandle h, int prop) { return lcPropGetQString(h, prop); }
    std::vector<LcHandle> Walk(LcHandle block)
    {
        std::vector<LcHandle> out;
        for (LcHandle e = lcBlockGetFirstEnt(block); e; e = lcBlockGetNextEnt(block, e))
            out.push_back(e);
        return out;
    }
    std::vector<LcHandle> Selection(LcHandle block)
    {
        std::vector<LcHandle> out;
        // Unlike the entity walk, the next call takes no current entity, so the position lives in
        // the engine: start with lcBlockGetFirstSel.
        for (LcHandle e = lcBlockGetFirstSel(block); e; e = lcBlockGetNextSel(block))
            out.push_back(e);
        return out;
    }

    LcHandle drw = 0;
    LcHandle model = 0;
};

} // namespace enginetest
