// ProjectionFileTest.cpp - the projection file reader and the program's own france.txt.
#include "conv/ProjectionFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <set>
#include <string>
#include <vector>

namespace {

using velconv::FileStatus;
using velconv::ReadProjectionFile;
using velconv::SystemEntry;

// Writes the bytes exactly as given: the file is opened without QIODevice::Text, so CR LF pairs
// and Latin-1 bytes reach the reader untouched. A failed open is only an EXPECT, because gtest's
// fatal ASSERT macros need a function returning void. The path comes back in the encoding of the
// file system, as the reader takes a std::string.
std::string WriteFile(const QTemporaryDir& dir, const char* name, const std::string& bytes)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return QFile::encodeName(path).toStdString();
}

TEST(ProjectionFileTest, ReadsSystemsInFileOrderSkippingCommentsAndBlankLines)
{
    QTemporaryDir dir;
    // Three lines to skip come first: a comment that itself holds three quoted fields, an empty
    // line and one of blanks. The entries then mix CR LF with LF, outer blanks, an empty
    // description and a last line without a newline. The \xE9 escape ends correctly only because
    // "t" is not a hexadecimal digit.
    const std::string path = WriteFile(dir, "p.txt",
                                       "# comment \"A\" \"B\" \"C\"\r\n"
                                       "\n"
                                       "   \t\r\n"
                                       "\"Z 1\" \"Zone \xE9tendue\" \"EPSG:2154\"\r\n"
                                       "  \"A 2\"   \"\"  \"+proj=longlat +type=crs\"  \n"
                                       "\"Last\" \"no newline\" \"EPSG:4326\"");
    std::vector<SystemEntry> entries;
    std::string error;
    ASSERT_EQ(ReadProjectionFile(path, entries, error), FileStatus::Read) << error;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Z 1");
    EXPECT_EQ(entries[0].description, "Zone \xE9tendue");
    EXPECT_EQ(entries[0].definition, "EPSG:2154");
    EXPECT_EQ(entries[0].line, 4);
    EXPECT_EQ(entries[1].name, "A 2");
    EXPECT_EQ(entries[1].description, "");
    EXPECT_EQ(entries[1].definition, "+proj=longlat +type=crs");
    EXPECT_EQ(entries[2].name, "Last");
}

struct BadFileCase {
    const char* name;
    const char* contents;
    const char* reason; // part of the error text
    // gtest finds this overload by argument-dependent lookup and shows the case's short name in
    // its output instead of the raw contents of the struct.
    friend void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }
};

class BadProjectionFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadProjectionFileTest, RefusesTheFileNamingLineAndFault)
{
    const BadFileCase& c = GetParam();
    QTemporaryDir dir;
    const std::string path = WriteFile(dir, "bad.txt", std::string("\"OK\" \"fine\" \"EPSG:2154\"\n") + c.contents);
    // The list starts with an entry that is not in the file, so both clearing the list early and
    // appending "OK" before the refusal would show in the checks below.
    std::vector<SystemEntry> entries{SystemEntry{"kept", "", "EPSG:1", 1}};
    std::string error;
    EXPECT_EQ(ReadProjectionFile(path, entries, error), FileStatus::Invalid);
    EXPECT_NE(error.find("ligne 2"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    ASSERT_EQ(entries.size(), 1u) << "a refused file leaves the list alone";
    EXPECT_EQ(entries[0].name, "kept");
}

// The last argument names each instance after its case. gtest accepts only letters, digits and
// underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadProjectionFileTest,
    ::testing::Values(BadFileCase{"TwoFields", "\"A\" \"B\"\n", "guillemets"},
                      BadFileCase{"Unquoted", "A B C\n", "guillemets"},
                      BadFileCase{"UnclosedQuote", "\"A\" \"B\" \"C\n", "guillemet fermant"},
                      BadFileCase{"TrailingText", "\"A\" \"B\" \"C\" D\n", "en trop"},
                      BadFileCase{"EmptyName", "\"\" \"B\" \"EPSG:2154\"\n", "nom vide"},
                      BadFileCase{"Underscore", "\"A_B\" \"B\" \"EPSG:2154\"\n", "\"_\""},
                      BadFileCase{"ReservedName", "\"WGS84\" \"B\" \"EPSG:4326\"\n", "WGS84"},
                      BadFileCase{"EmptyDefinition", "\"A\" \"B\" \"\"\n", "finition vide"},
                      BadFileCase{"Duplicate", "\"OK\" \"again\" \"EPSG:2154\"\n", "\"OK\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectionFileTest, RefusesOverlongLinesAndMissingFiles)
{
    QTemporaryDir dir;
    // The line is a comment of MaxLineLength + 12 characters before its newline, so the limit has
    // to apply to lines that would otherwise be skipped.
    const std::string path = WriteFile(dir, "long.txt", "# " + std::string(velconv::MaxLineLength + 10, 'x') + "\n");
    std::vector<SystemEntry> entries;
    std::string error;
    EXPECT_EQ(ReadProjectionFile(path, entries, error), FileStatus::Invalid);
    EXPECT_NE(error.find("trop longue"), std::string::npos) << error;
    // A file that cannot be opened has its own status, apart from a file with bad contents, and
    // its error text names the path.
    EXPECT_EQ(ReadProjectionFile(QFile::encodeName(dir.filePath("absent.txt")).toStdString(), entries, error),
              FileStatus::Unreadable);
    EXPECT_NE(error.find("absent.txt"), std::string::npos) << error;
}

// The program's projection file, as installed in the program folder.
class FranceFileTest : public ::testing::Test {
protected:
    // Reads the file twice, once as raw lines and once through the reader, so that the tests can
    // compare the two. A fatal failure here keeps the test body from running.
    void SetUp() override
    {
        const QString path = QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/france.txt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "france.txt is installed in the program folder";
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            // readLine keeps the line ending, so LF and CR are both cut. No line is dropped, not
            // even a comment, hence lines[i] is line i + 1 of the file.
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            lines.push_back(line.toStdString());
        }
        std::string error;
        ASSERT_EQ(ReadProjectionFile(QFile::encodeName(path).toStdString(), entries, error), FileStatus::Read)
            << error;
    }

    std::vector<std::string> lines;
    std::vector<SystemEntry> entries;
};

TEST_F(FranceFileTest, ListsEverySystemTheEdigeoCodesMapTo)
{
    std::vector<std::string> expected{"LT 93", "LT 1", "LT 1C", "LT 2", "LT 2+", "LT 3", "LT 3C", "LT 4", "LT GC"};
    // Adds CC42 to CC50, nine names after the nine above. Comparing whole vectors checks the order
    // as well, and fails on an extra system as much as on a missing one.
    for (int zone = 42; zone <= 50; ++zone)
        expected.push_back("CC" + std::to_string(zone));
    std::vector<std::string> names;
    for (const SystemEntry& entry : entries)
        names.push_back(entry.name);
    EXPECT_EQ(names, expected);
}

// The program describes a system by the first line that contains its name, and
// selects the first list item that contains it: no line before a system's own
// may contain its name, and no description may hold another system's name.
TEST_F(FranceFileTest, FirstLineContainingEachNameIsItsOwn)
{
    for (const SystemEntry& entry : entries) {
        // The search is a plain substring match over the raw lines, comments included. "LT 1" is
        // also part of "LT 1C", so the line of "LT 1" has to come first; likewise "LT 2" before
        // "LT 2+".
        std::size_t first = 0;
        while (first < lines.size() && lines[first].find(entry.name) == std::string::npos)
            ++first;
        ASSERT_LT(first, lines.size());
        EXPECT_EQ(static_cast<int>(first) + 1, entry.line) << entry.name;
        // The loop does not leave out the entry itself, so a system's own description may not hold
        // its name either.
        for (const SystemEntry& other : entries)
            EXPECT_EQ(other.description.find(entry.name), std::string::npos)
                << "description of " << other.name << " holds " << entry.name;
    }
}

} // namespace
