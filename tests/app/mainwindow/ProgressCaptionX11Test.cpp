// ProgressCaptionX11Test.cpp: the reading's caption on the progress window
// under a real X server and window manager: the exchange's name and count
// stay whole, the window widens to them and its frame stays on the screen;
// only a folder before the name is shortened.
#include "tests/X11Session.h"

#include "drawing/common/ProgressWindow.h"
#include "edigeo/JaugeFeedback.h"

#include <QApplication>
#include <QFontMetrics>
#include <QProcess>
#include <QRegularExpression>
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

// The name the server holds for the window's title bar (_NET_WM_NAME), as
// the window manager shows it.
QString ShownName(const QWidget& window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window.winId()),
                                          QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(5000))
        return QString();
    static const QRegularExpression quoted(QStringLiteral("= \"(.*)\"\\s*$"));
    const QRegularExpressionMatch match = quoted.match(QString::fromUtf8(xprop.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1) : QString();
}

// Exchange after exchange, the title bars of the progress window and of the
// main window name the exchange being read and its count, and nothing of the
// exchange read before it.
TEST(ReadingTitleBars, NameTheExchangeBeingRead)
{
    const QString before = QGuiApplication::applicationDisplayName();
    TJauge jauge;
    QWidget main;
    jauge.show();
    main.show();
    ASSERT_TRUE(x11test::WaitUntil([&] { return jauge.isVisible() && main.isVisible(); }));
    cJaugeFeedback feedback(jauge);
    feedback.MainWindow = &main;
    for (const QString& counted : {QStringLiteral("E000AB01.THF   6/15"), QStringLiteral("E0000C01.THF   7/15")})
        feedback.SetCaptions(QStringLiteral("Lecture de : ") + counted, counted,
                             QStringLiteral("Velquen Lecture : ") + counted);
    const QString progress = QStringLiteral("Lecture de : E0000C01.THF   7/15");
    const QString mainCaption = QStringLiteral("Velquen Lecture : E0000C01.THF   7/15");
    x11test::WaitUntil([&] { return ShownName(jauge) == progress && ShownName(main) == mainCaption; }, 3000);
    EXPECT_EQ(ShownName(jauge).toStdString(), progress.toStdString());
    EXPECT_EQ(ShownName(main).toStdString(), mainCaption.toStdString());
    QGuiApplication::setApplicationDisplayName(before);
}

} // namespace
