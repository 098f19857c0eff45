// MesureTest.cpp: the "MESURE" command: the text shown at the cursor for an
// open line and for a closed polygon (events through the registry, at exact
// drawing points), the yellow band on the canvas, and "A".
#include "tests/app/commands/CommandsFixture.h"

#include "app/commands/Mesure.h"

namespace {

using namespace apptest;

class Mesure : public CommandsTest {
protected:
    ccMesure* Start(int32_t parameter) { return static_cast<ccMesure*>(Run(30011, parameter)); }
};

class MesureOpen : public Mesure, public ::testing::WithParamInterface<bool> {};

// The text writes numbers in the user's format, as the panels do: a
// decimal comma under the French locale.
TEST_P(MesureOpen, ShowsTheCurrentAndTotalLengths)
{
    const auto locale = French(GetParam());
    const bool french = GetParam();
    const auto inFormat = [french](const char* text) {
        QString shown = QString::fromUtf8(text);
        if (french)
            shown.replace(u'.', u',');
        return shown;
    };
    ccMesure* m = Start(0);
    ASSERT_EQ(Running(), m->Handle);
    EXPECT_EQ(Prompt(), QStringLiteral("Saisissez le premier point (A)bandon"));
    EXPECT_EQ(lcPropGetInt(m->Handle, 5117), 18);
    Down(m, 1, 1);
    MoveTo(m, 4, 5);
    EXPECT_EQ(m->LastText, inFormat("2 D=5.00 /5.00"));
    Down(m, 4, 5);
    MoveTo(m, 4, 6);
    EXPECT_EQ(m->LastText, inFormat("3 D=1.00 /6.00"));
    Type(QStringLiteral("A"));
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(m->Count, 0);
}

INSTANTIATE_TEST_SUITE_P(Locales, MesureOpen, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "French" : "C");
                         });

TEST_F(Mesure, ClosedPolygonShowsTheArea)
{
    ccMesure* m = Start(1);
    Down(m, 0, 0);
    Down(m, 1, 0);
    Down(m, 1, 1);
    MoveTo(m, 0, 1);
    EXPECT_EQ(m->LastText, QStringLiteral("4 D=1.00 S=1.00"));
    Type(QStringLiteral("A"));
    // A later start with parameter 0 measures an open line again.
    m = Start(0);
    Down(m, 0, 0);
    MoveTo(m, 0, 2);
    EXPECT_EQ(m->LastText, QStringLiteral("2 D=2.00 /2.00"));
    Type(QStringLiteral("A"));
}

TEST_F(Mesure, YellowBandOnTheCanvas)
{
    ccMesure* m = Start(0);
    Click(ToPixels(10, 10));
    EXPECT_EQ(m->Count, 1);
    const QPoint a = ToPixels(10, 10);
    const QPoint cursor = ToPixels(60, 50);
    Move(cursor + QPoint(5, 5));
    Move(cursor);
    const QImage image = Canvas()->grab().toImage();
    const QPoint mid = (a + cursor) / 2;
    bool yellow = false;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor c = image.pixelColor(mid + QPoint(dx, dy));
            yellow = yellow || (c.red() > 200 && c.green() > 200 && c.blue() < 60);
        }
    EXPECT_TRUE(yellow);
    EXPECT_TRUE(m->LastText.startsWith(QStringLiteral("2 D="))) << qPrintable(m->LastText);
    Click(cursor, Qt::RightButton);
    EXPECT_EQ(Running(), 0u);
}

} // namespace
