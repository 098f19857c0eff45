// TempPurgeTest.cpp: the temporary folder the start-up sets is never empty,
// and the reader made by the main window purges only the intermediate files
// (.TMP, any case) directly inside it: other files, sub-folders and what a
// link points to stay.
#include "tests/app/AppFixture.h"

#include "edigeo/Reader.h"

namespace {

using namespace apptest;

TEST(TempPurge, TemporaryFolderIsNeverEmpty)
{
    platform::ScriptedMessages messages;
    UserFoldersScope folders;
    ProgramFolderCopy program; // the fallbacks make folders in it
    for (const QString& documents : {QString(), folders.Documents() + QStringLiteral("/absent"), folders.Documents()}) {
        TempFolder.clear();
        SetupUserFolders(kProductName, documents);
        EXPECT_FALSE(TempFolder.isEmpty()) << qPrintable(documents);
    }
}

TEST(TempPurge, OnlyTheIntermediateFilesInsideTheFolderGo)
{
    platform::ScriptedMessages messages;
    UserFoldersScope folders;
    platform::SetProgramDirOverride(BuildProgramFolder());
    folders.Setup();
    QTemporaryDir outside;
    const QString kept = outside.filePath(QStringLiteral("ailleurs.TMP"));
    WriteFile(kept, "x");
    for (const char* name : {"P_BORNE.TMP", "L_TLINE.tmp", "Rapport.txt", "sous/C_PARCELLE.TMP"})
        WriteFile(TempFolder + u'/' + QLatin1String(name), "x");
    QFile::link(kept, TempFolder + QStringLiteral("/lien.TMP"));

    cEDIGEO reader;

    EXPECT_FALSE(QFileInfo::exists(TempFolder + QStringLiteral("/P_BORNE.TMP")));
    EXPECT_FALSE(QFileInfo::exists(TempFolder + QStringLiteral("/L_TLINE.tmp")));
    EXPECT_TRUE(QFileInfo::exists(TempFolder + QStringLiteral("/Rapport.txt")));
    EXPECT_TRUE(QFileInfo::exists(TempFolder + QStringLiteral("/sous/C_PARCELLE.TMP")));
    EXPECT_EQ(ReadFile(kept), QByteArray("x")) << "a link's target is never deleted";
}

} // namespace
