// FilesEntryTest.cpp: what the file entry points answer whatever the file
// formats do: DWG refused with an error worth a message, blank names
// refused, a failed load leaves the drawing as it was.
#include "EngineFixture.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <vector>

using namespace enginetest;

namespace {

class FileEntries : public EngineTest {};

std::vector<std::array<int, 3>> g_progress;

void RecordProgress(LcHandle d, int32_t mode, int32_t value, int32_t)
{
    g_progress.push_back({int(d), mode, value});
}

TEST_F(FileEntries, DwgIsRefusedAndNothingIsWritten)
{
    QTemporaryDir dir;
    for (const char* name : {"/plan.DWG", "/plan.dwg"}) {
        const QString file = dir.path() + QLatin1String(name);
        EXPECT_EQ(lcDrwSave(drw, file, 0, 0), 0) << name;
        EXPECT_NE(lcGetErrorCode(), 1) << "callers show their error line";
        EXPECT_NE(lcGetErrorCode(), 0);
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_EQ(lcDrwLoad(drw, file, nullptr, 0), 0);
        EXPECT_NE(lcGetErrorCode(), 1);
    }
}

TEST_F(FileEntries, BlankNamesAreRefused)
{
    EXPECT_EQ(lcDrwSave(drw, QString(), 0, 0), 0);
    EXPECT_EQ(lcDrwSave(drw, QStringLiteral("   "), 1, 0), 0);
    EXPECT_NE(lcGetErrorCode(), 1);
}

TEST_F(FileEntries, FailedLoadLeavesTheDrawingAsItWas)
{
    const LcHandle p = lcBlockAddPoint(model, 1, 2);
    QTemporaryDir dir;
    const QString missing = dir.path() + QStringLiteral("/absent.lcd");
    EXPECT_EQ(lcDrwLoad(drw, missing, nullptr, 0), 0);
    EXPECT_EQ(lcBlockGetFirstEnt(model), p);
    EXPECT_EQ(Str(drw, 402), QStringLiteral(" "));
    EXPECT_EQ(lcDrwInsert(drw, missing, 2, nullptr), 0);
    EXPECT_EQ(lcDrwAddBlockFile(drw, QStringLiteral("B"), missing, 1, 0), 0u);
    EXPECT_EQ(lcDrwGetObjectByName(drw, 5, QStringLiteral("B")), 0u);
}

TEST_F(FileEntries, LoadAndSaveRaiseFileProgress)
{
    g_progress.clear();
    lcOnEventFioProgress(&RecordProgress);
    QTemporaryDir dir;
    lcDrwLoad(drw, dir.path() + QStringLiteral("/absent.lcd"), nullptr, 0);
    lcDrwSave(drw, dir.path() + QStringLiteral("/out.lcd"), 1, 0);
    lcDrwSave(drw, dir.path() + QStringLiteral("/quiet.lcd"), 0, 0);
    lcOnEventFioProgress(nullptr);
    const int d = int(drw);
    const std::vector<std::array<int, 3>> expected = {{d, 0, 0}, {d, 0, 100}, {d, 1, 0}, {d, 1, 100}};
    // Between a start and its end the readers and writers add (2, maximum)
    // and (3, position) events; the starts and ends are these.
    std::vector<std::array<int, 3>> startsAndEnds;
    for (const auto& e : g_progress)
        if (e[1] == 0 || e[1] == 1)
            startsAndEnds.push_back(e);
    EXPECT_EQ(startsAndEnds, expected) << "load always; save only with flag 1";
}

} // namespace
