// FileProgressTest.cpp: the file-progress events of loads and saves: a
// start, the amount of work, positions that only grow and stay few, an end;
// nothing for a save with flag 0 or a block made from a file.
#include "FileTestSupport.h"

#include <array>
#include <vector>

using namespace enginetest;
using namespace filetest;

namespace {

std::vector<std::array<int, 3>> g_events;

void Record(LcHandle d, int32_t mode, int32_t value, int32_t)
{
    g_events.push_back({int(d), mode, value});
}

struct ProgressCase {
    const char* label;
    const char* file;
};

class FileProgressEvents : public EngineTest, public ::testing::WithParamInterface<ProgressCase> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        for (int i = 0; i < 3000; ++i)
            Polyline({{double(i), 0}, {i + 0.5, 1}, {double(i), 2}}, true);
        g_events.clear();
        lcOnEventFioProgress(&Record);
    }
    void TearDown() override
    {
        lcOnEventFioProgress(nullptr);
        EngineTest::TearDown();
    }
    // Checks one start-to-end run of `mode` on drawing `d` in the events.
    static void ExpectRun(const std::vector<std::array<int, 3>>& events, LcHandle d, int mode)
    {
        ASSERT_GE(events.size(), 4u);
        EXPECT_EQ(events.front(), (std::array<int, 3>{int(d), mode, 0})) << "start";
        EXPECT_EQ(events.back()[0], int(d));
        EXPECT_EQ(events.back()[1], mode);
        EXPECT_NE(events.back()[2], 0) << "end";
        EXPECT_EQ(events[1][1], 2) << "the maximum comes first";
        const int maximum = events[1][2];
        EXPECT_GT(maximum, 0);
        int last = -1;
        for (size_t i = 2; i + 1 < events.size(); ++i) {
            EXPECT_EQ(events[i][0], int(d));
            EXPECT_EQ(events[i][1], 3);
            EXPECT_GE(events[i][2], last) << "positions grow";
            EXPECT_LE(events[i][2], maximum);
            last = events[i][2];
        }
        EXPECT_LE(events.size(), 110u) << "a bounded number of events";
        EXPECT_GT(last, maximum / 2) << "the positions reach the end of the work";
    }
    QTemporaryDir dir;
};

TEST_P(FileProgressEvents, SaveAndLoadReportBetweenStartAndEnd)
{
    const QString file = dir.filePath(QString::fromLatin1(GetParam().file));
    ASSERT_NE(lcDrwSave(drw, file, 1, 0), 0);
    ExpectRun(g_events, drw, 1);

    g_events.clear();
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    EXPECT_TRUE(g_events.empty()) << "flag 0: a silent save";

    const LcHandle other = lcCreateDrawing();
    g_events.clear();
    ASSERT_EQ(lcDrwLoad(other, file, nullptr, 0), 1);
    ExpectRun(g_events, other, 0);

    g_events.clear();
    EXPECT_NE(lcDrwAddBlockFile(other, QStringLiteral("B"), file, 1, 0), 0u);
    EXPECT_TRUE(g_events.empty()) << "a block from a file raises nothing";
    lcDeleteDrawing(other);
}

INSTANTIATE_TEST_SUITE_P(Formats, FileProgressEvents,
                         ::testing::Values(ProgressCase{"Native", "progress.lcd"}, ProgressCase{"Dxf", "progress.dxf"}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
