// ProgressCaptionX11Test.cpp: the reading's caption on the progress window
// under a real X server and window manager: the exchange's name and count
// stay whole, the window widens to them and its frame stays on the screen;
// only a folder before the name is shortened.
#include "tests/X11Session.h"

#include "drawing/common/ProgressWindow.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include <gtest/gtest.h>

#include <string>

namespace {

struct CaptionCase {
    const char* name;
    QString caption;
    QString kept;     // what ends the shown caption
    bool folderShortened;
};
void PrintTo(const CaptionCase& row, std::ostream* out)
{
    *out << row.name;
}

class ProgressCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(ProgressCaption, TheNameAndCountStayWholeOnTheScreen)
{
    const CaptionCase& row = GetParam();
    TJauge jauge;
    jauge.show();
    // Framed by the window manager (under load it may take long).
    ASSERT_TRUE(x11test::WaitUntilFramed(&jauge));
    jauge.SetCaptionKeepingCount(row.caption);
    // The manager's answer to the new size and place comes with no signal:
    // the frame is read once it has dealt with them.
    ASSERT_TRUE(x11test::SyncWithWindowManager());
    const QString shown = jauge.windowTitle();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Lecture de : "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(row.kept)) << shown.toStdString();
    EXPECT_EQ(shown.contains(QChar(0x2026)), row.folderShortened) << shown.toStdString();
    QFont bold = jauge.font();
    bold.setBold(true);
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(shown), jauge.CaptionRoom()) << shown.toStdString();
    const QRect screen = jauge.screen()->availableGeometry();
    const QRect frame = x11test::FrameOnScreen(&jauge);
    EXPECT_TRUE(screen.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                        << frame.height() << " on " << screen.width() << "x" << screen.height();
    EXPECT_GE(jauge.width(), 262);
}

const QString kFolder = QStringLiteral("/home/utilisateur/Documents/cadastre/communes-du-departement/livraison/");

const CaptionCase kCases[] = {
    {"TheExchangesName", QStringLiteral("Lecture de : E000AB01.THF   3/12"), QStringLiteral(": E000AB01.THF   3/12"),
     false},
    {"AnArchivesMember", QStringLiteral("Lecture de : edigeo-253540000AB01-feuille-complete-de-la-commune.THF   7/12"),
     QStringLiteral(": edigeo-253540000AB01-feuille-complete-de-la-commune.THF   7/12"), false},
    {"AFolderBeforeTheName",
     QStringLiteral("Lecture de : ") + kFolder + kFolder + kFolder + kFolder + kFolder + QStringLiteral("E000AB01.THF   3/12"),
     QStringLiteral("/E000AB01.THF   3/12"), true},
};

INSTANTIATE_TEST_SUITE_P(Readings, ProgressCaption, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

} // namespace
