// SupportFilesTest.cpp: the LIN and PAT readers of the engine's support
// files, on small files written here, damaged lines included.
#include "engine/io/SupportFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Writes small linetype and hatch files into a temporary directory, reads them with the engine's
// readers and checks what is kept and what is dropped. Each test owns its directory, so the files
// go away with it, and the readers get just the path that comes back from here.
QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& text)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    // The file closes as f goes out of scope, so its text is written out before a reader opens it.
    return path;
}

TEST(SupportFiles, LinReaderKeepsNamesDescriptionsAndDashes)
{
    QTemporaryDir dir;
    const QString path = Write(dir, "topo.lin",
                               "; linetypes of the program\n"
                               "*TIRETS,Tirets __ __ __\n"
                               "A,0.5,-0.25\n"
                               "*POINTS,Points . . .\n"
                               "A,0,-0.2\n"
                               "*CASSE,damaged\n"
                               "A,0.5,x\n"
                               "A,1,-1\n"
                               "stray line before nothing\n");
    const QVector<engine::io::LinetypeDefinition> defs = engine::io::ReadLinFile(path);
    // Three names give three definitions: a damaged dash line does not cost CASSE its entry, and
    // the next readable line supplies its dashes.
    ASSERT_EQ(defs.size(), 3);
    EXPECT_EQ(defs[0].name, QStringLiteral("TIRETS"));
    EXPECT_EQ(defs[0].description, QStringLiteral("Tirets __ __ __"));
    EXPECT_EQ(defs[0].dashes, (QVector<double>{0.5, -0.25}));
    EXPECT_EQ(defs[1].dashes, (QVector<double>{0, -0.2}));
    EXPECT_EQ(defs[2].dashes, (QVector<double>{1, -1})) << "the unreadable line is skipped";
    // A file that does not exist gives an empty list.
    EXPECT_TRUE(engine::io::ReadLinFile(dir.filePath(QStringLiteral("missing.lin"))).isEmpty());
}

TEST(SupportFiles, PatReaderKeepsLinesAndSkipsShortOnes)
{
    QTemporaryDir dir;
    const QString path = Write(dir, "hatches.pat",
                               "*ANSI31,Hachures a 45 degres\n"
                               "45, 0,0, 0,3.175\n"
                               "*TRAME,Tirets croises\n"
                               "0,0,0,0,1,0.5,-0.5\n"
                               "90,0,0,0,1\n"
                               "1,2\n");
    const QVector<engine::io::HatchPattern> patterns = engine::io::ReadPatFile(path);
    // Fatal on failure, since the entries are indexed below.
    ASSERT_EQ(patterns.size(), 2);
    ASSERT_EQ(patterns[0].lines.size(), 1);
    EXPECT_DOUBLE_EQ(patterns[0].lines[0].angle, 45);
    // The fifth number of the line. Spaces after the commas do not disturb the reading.
    EXPECT_DOUBLE_EQ(patterns[0].lines[0].offsetY, 3.175);
    // Five numbers make a complete line; dashes are whatever follows them.
    EXPECT_TRUE(patterns[0].lines[0].dashes.isEmpty());
    ASSERT_EQ(patterns[1].lines.size(), 2) << "a line of two numbers is no pattern line";
    EXPECT_EQ(patterns[1].lines[0].dashes, (QVector<double>{0.5, -0.5}));
    // The search ignores case and answers null for an unknown name, so callers must test the
    // pointer.
    ASSERT_NE(engine::io::FindPattern(patterns, QStringLiteral("trame")), nullptr);
    EXPECT_EQ(engine::io::FindPattern(patterns, QStringLiteral("trame"))->name, QStringLiteral("TRAME"));
    EXPECT_EQ(engine::io::FindPattern(patterns, QStringLiteral("ABSENT")), nullptr);
}

} // namespace
