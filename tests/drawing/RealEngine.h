#pragma once
// RealEngine.h: the fixture of the wrapper tests: the program's own engine
// (libvelcad.so of the program folder) loaded through the binding and
// initialised once per test suite and a fresh drawing per test. A test skips
// when the build has no engine.
#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "platform/ProgramDir.h"
#include "platform/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QString>
#include <cmath>

class RealEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        platform::ScriptedMessages quiet;
        platform::SetProgramDirOverride(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR));
        loaded_ = LoadCadEngine() == 1;
        if (!loaded_)
            return;
        lcPropPutStr(0, LC_PROP_G_PROGRAM_FOLDER, QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/"));
        lcInitialize();
        lcEventsEnable(0);
    }

    static void TearDownTestSuite()
    {
        if (loaded_) {
            lcUninitialize(0);
            UnloadCadEngine();
        }
        loaded_ = false;
    }

    void SetUp() override
    {
        if (!loaded_)
            GTEST_SKIP() << "the build has no engine library";
        drawing = lcCreateDrawing();
        ASSERT_NE(drawing, 0u);
        lcDrwNew(drawing, QString(), 0);
        model = lcDrwGetFirstObject(drawing, LC_OBJ_BLOCK);
        ASSERT_NE(model, 0u);
    }

    void TearDown() override
    {
        if (drawing != 0)
            lcDeleteDrawing(drawing);
    }

    // The live entities of a block.
    int CountIn(LcHandle block) const
    {
        int n = 0;
        for (LcHandle e = lcBlockGetFirstEnt(block); e != 0; e = lcBlockGetNextEnt(block, e))
            ++n;
        return n;
    }

    LcHandle drawing = 0;
    LcHandle model = 0;

private:
    static inline bool loaded_ = false;
};

// A callback that moves points by a fixed offset, set before the transform.
struct OffsetCallback {
    static inline double dx = 0.0;
    static inline double dy = 0.0;
    static int32_t Move(double x, double y, double, double* nx, double* ny, double*, int32_t)
    {
        *nx = x + dx;
        *ny = y + dy;
        return 1;
    }
};

// Turns points about the origin by the angle, then scales them.
struct RotateScaleCallback {
    static inline double angle = 0.0;
    static inline double scale = 1.0;
    static int32_t Map(double x, double y, double, double* nx, double* ny, double*, int32_t)
    {
        const double c = std::cos(angle), s = std::sin(angle);
        *nx = scale * (x * c - y * s);
        *ny = scale * (x * s + y * c);
        return 1;
    }
};

// Keeps every point as it is.
inline int32_t IdentityCallback(double x, double y, double z, double* nx, double* ny, double* nz, int32_t)
{
    *nx = x;
    *ny = y;
    *nz = z;
    return 1;
}

// Declines every point.
inline int32_t DeclineCallback(double, double, double, double*, double*, double*, int32_t)
{
    return 0;
}
