// JaugeFeedbackTest.cpp: the reading's caption on the progress window: the
// exchange's name and count always whole, the window widened to them within
// the screen, only a folder part shortened when the screen is too narrow.
#include "drawing/common/ProgressWindow.h"
#include "edigeo/JaugeFeedback.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct CaptionRow {
    const char* name;
    const char* caption;   // as the reading gives it
    const char* lead;      // what must start the shown caption
    const char* tail;      // what must end it, the file's name with the count
    bool shortened;        // a folder part shortened
};

void PrintTo(const CaptionRow& row, std::ostream* out)
{
    *out << row.name;
}

class ReadingCaption : public ::testing::TestWithParam<CaptionRow> {};

TEST_P(ReadingCaption, KeepsTheNameAndTheCountAndFitsTheTitleBar)
{
    const CaptionRow& row = GetParam();
    TJauge jauge;
    cJaugeFeedback feedback(jauge);
    feedback.SetCaptions(QString::fromUtf8(row.caption), QString(), QString());
    const QString shown = jauge.windowTitle();
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8(row.lead))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QString::fromUtf8(row.tail))) << shown.toStdString();
    QFont bold = jauge.font();
    bold.setBold(true);
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(shown), jauge.CaptionRoom()) << shown.toStdString();
    EXPECT_GE(jauge.width(), 262);
    ASSERT_NE(jauge.screen(), nullptr);
    EXPECT_TRUE(jauge.screen()->availableGeometry().contains(jauge.frameGeometry()))
        << jauge.frameGeometry().x() << "," << jauge.frameGeometry().width() << " on "
        << jauge.screen()->availableGeometry().width();
    if (row.shortened)
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    else
        EXPECT_EQ(shown, QString::fromUtf8(row.caption));
}

#define VQ_LONG_FOLDER "/home/utilisateur/Documents/cadastre/communes-du-departement/2024-livraison-complete/"
const CaptionRow kCaptions[] = {
    {"TheExchangesName", "Lecture de : E000AB01.THF   3/12", "Lecture de : ", "E000AB01.THF   3/12", false},
    {"LongNameOfAnArchiveMember", "Lecture de : edigeo-540840000A01-feuille-complete.THF   3/15", "Lecture de : ",
     "edigeo-540840000A01-feuille-complete.THF   3/15", false},
    // The batch run's caption: the entry's name, its place and the exchange's.
    {"CountWithTheEntries", "edigeo-25354000AB01-feuille-complete.tar.bz2   1/1 (1/6)", "",
     "edigeo-25354000AB01-feuille-complete.tar.bz2   1/1 (1/6)", false},
    {"ShortName", "A.THF   1/2", "A.THF", "A.THF   1/2", false},
    {"OnlyTheFolderGoesShort",
     "Lecture de : " VQ_LONG_FOLDER VQ_LONG_FOLDER VQ_LONG_FOLDER VQ_LONG_FOLDER "E000AB01.THF   3/12",
     "Lecture de : /home", "/E000AB01.THF   3/12", true},
};
#undef VQ_LONG_FOLDER

INSTANTIATE_TEST_SUITE_P(Captions, ReadingCaption, ::testing::ValuesIn(kCaptions),
                         [](const ::testing::TestParamInfo<CaptionRow>& info) { return std::string(info.param.name); });

// The reading's count goes to the application's title and to the main
// window's caption.
TEST(ReadingCaptions, TheApplicationTitleShowsTheExchangeAndItsCount)
{
    TJauge jauge;
    QWidget main;
    cJaugeFeedback feedback(jauge);
    feedback.MainWindow = &main;
    feedback.SetCaptions(QStringLiteral("Lecture de : A.THF   1/2"), QStringLiteral("A.THF   1/2"),
                         QStringLiteral("Velquen Lecture : A.THF   1/2"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("A.THF   1/2"));
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Velquen Lecture : A.THF   1/2"));
    QGuiApplication::setApplicationDisplayName(QString());
}

} // namespace
