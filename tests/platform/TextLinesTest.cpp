// TextLinesTest.cpp: the lines of a decoded text file.
#include "platform/TextCodec.h"
#include "tests/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct LinesCase {
    const char* name;
    const char* text;
    QStringList lines;
};

class SplitLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SplitLinesTest, GivesTheLinesWithoutTheirEnds)
{
    EXPECT_EQ(platform::SplitLines(QString::fromLatin1(GetParam().text)), GetParam().lines);
}

// A line feed ends a line and takes one carriage return before it along; text after the last break
// counts as a line only if there is some. So "\n\na\n\n", with four breaks, gives four lines: two
// empty, "a", one empty. The names become part of the test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(
    Texts, SplitLinesTest,
    ::testing::Values(LinesCase{"Empty", "", {}},
                      LinesCase{"OneLineWithoutEnd", "a", {"a"}},
                      LinesCase{"FinalBreakAddsNoLine", "a\nb\n", {"a", "b"}},
                      LinesCase{"WindowsLineEnds", "a\r\nb\r\n", {"a", "b"}},
                      LinesCase{"EmptyLinesKept", "\n\na\n\n", {"", "", "a", ""}},
                      LinesCase{"LoneCarriageReturnStaysInside", "a\rb\n", {"a\rb"}},
                      LinesCase{"BlanksKept", " a \n", {" a "}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
