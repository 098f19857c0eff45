// ProgressWindowTest.cpp: the progress window's steps, cancel flag, folding
// and event processing, offscreen.
#include "drawing/common/ProgressWindow.h"
#include "tests/QtPrinters.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Counts the events posted to it that were delivered, to tell whether an
// operation processed pending events.
class EventCounter : public QObject {
public:
    int delivered = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) {
            ++delivered;
            return true;
        }
        return QObject::event(e);
    }
    void Post() { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
};

class TJaugeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        jauge.show();
        jauge.Start(0, 100, QStringLiteral("Lecture"));
        QCoreApplication::processEvents();
        counter.delivered = 0;
    }
    void TearDown() override { QCoreApplication::removePostedEvents(&counter); }
    TJauge jauge;
    EventCounter counter;
};

TEST(TJauge, ConstructedState)
{
    TJauge jauge;
    EXPECT_EQ(jauge.windowTitle(), QStringLiteral("Progression"));
    EXPECT_TRUE(jauge.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(jauge.width(), 262);
    EXPECT_EQ(jauge.height(), 315);
    EXPECT_EQ(jauge.Button1->text(), QStringLiteral("Annuler"));
    EXPECT_EQ(jauge.Button2->text(), QString::fromUtf8("détail >>"));
    EXPECT_EQ(jauge.CGauge1->geometry(), QRect(54, 34, 128, 18));
    EXPECT_EQ(jauge.CGauge2->geometry(), QRect(54, 58, 128, 18));
    EXPECT_EQ(jauge.Button1->geometry(), QRect(80, 82, 75, 25));
    EXPECT_EQ(jauge.Button2->geometry(), QRect(8, 113, 57, 25));
    EXPECT_EQ(jauge.Memo->geometry(), QRect(8, 144, 236, 151));
    EXPECT_TRUE(jauge.CGauge2->isHidden());
    EXPECT_EQ(jauge.CancelFlag, 0);
    EXPECT_EQ(jauge.Step1, 1);
    EXPECT_EQ(jauge.Step2, 1);
}

TEST(TJauge, ShowFoldsMemoAndEmptiesTexts)
{
    TJauge jauge;
    jauge.SetLabel1(QStringLiteral("un"));
    jauge.SetLabel2(QStringLiteral("deux"));
    jauge.Memo->appendPlainText(QStringLiteral("ligne"));
    jauge.show();
    EXPECT_EQ(jauge.FormHeight(), TJauge::kFoldedHeight);
    EXPECT_TRUE(jauge.Label1->text().isEmpty());
    EXPECT_TRUE(jauge.Label2->text().isEmpty());
    EXPECT_TRUE(jauge.Memo->toPlainText().isEmpty());
    EXPECT_FALSE(jauge.Memo->isVisible());
}

TEST_F(TJaugeTest, DetailButtonUnfoldsAndFolds)
{
    jauge.Button2->click();
    EXPECT_EQ(jauge.FormHeight(), TJauge::kUnfoldedHeight);
    EXPECT_TRUE(jauge.Memo->isVisible());
    EXPECT_GT(jauge.Memo->height(), 100);
    jauge.Button2->click();
    EXPECT_EQ(jauge.FormHeight(), TJauge::kFoldedHeight);
    EXPECT_FALSE(jauge.Memo->isVisible());
}

TEST_F(TJaugeTest, StartSetsRangeCaptionAndClearsState)
{
    jauge.CancelFlag = 1;
    jauge.Step2 = 5;
    jauge.SetRange2(0, 10);
    ASSERT_TRUE(jauge.CGauge2->isVisible());
    jauge.Start(3, 40, QStringLiteral("Export SHP"));
    EXPECT_EQ(jauge.windowTitle(), QStringLiteral("Export SHP"));
    EXPECT_EQ(jauge.CGauge1->minimum(), 3);
    EXPECT_EQ(jauge.CGauge1->maximum(), 40);
    EXPECT_EQ(jauge.CGauge1->value(), 3);
    EXPECT_FALSE(jauge.CGauge2->isVisible());
    EXPECT_EQ(jauge.CancelFlag, 0);
    EXPECT_EQ(jauge.Step2, 1);
}

TEST_F(TJaugeTest, SetPos1MovesOnlyForwardByAStepAndThenProcessesEvents)
{
    jauge.SetPos1(10);
    ASSERT_EQ(jauge.CGauge1->value(), 10);
    counter.Post();
    jauge.SetPos1(9); // backwards
    jauge.SetPos1(10); // no advance
    EXPECT_EQ(jauge.CGauge1->value(), 10);
    EXPECT_EQ(counter.delivered, 0);
    jauge.SetPos1(11);
    EXPECT_EQ(jauge.CGauge1->value(), 11);
    EXPECT_EQ(counter.delivered, 1);
}

TEST_F(TJaugeTest, HiddenWindowMovesNothing)
{
    jauge.SetRange2(0, 50);
    jauge.hide();
    counter.Post();
    jauge.SetPos1(20);
    jauge.SetPos2(20);
    jauge.FillBar2();
    EXPECT_EQ(jauge.CGauge1->value(), 0);
    EXPECT_EQ(jauge.CGauge2->value(), 0);
    EXPECT_EQ(counter.delivered, 0);
}

TEST_F(TJaugeTest, Step2FromPercent)
{
    jauge.SetRange2(0, 250);
    jauge.SetStep2Percent(10);
    EXPECT_EQ(jauge.Step2, 20);
    jauge.SetPos2(19);
    EXPECT_EQ(jauge.CGauge2->value(), 0);
    jauge.SetPos2(20);
    EXPECT_EQ(jauge.CGauge2->value(), 20);
    jauge.FillBar2();
    EXPECT_EQ(jauge.CGauge2->value(), 250);

    // A range narrower than 100 gives a step of 0: every position that does
    // not go backwards is shown.
    jauge.SetRange2(0, 50);
    jauge.SetStep2Percent(10);
    EXPECT_EQ(jauge.Step2, 0);
    counter.Post();
    jauge.SetPos2(0);
    EXPECT_EQ(counter.delivered, 1);
}

TEST_F(TJaugeTest, Step2SetDirectly)
{
    jauge.SetRange2(0, 100);
    jauge.Step2 = 5;
    jauge.SetPos2(4);
    EXPECT_EQ(jauge.CGauge2->value(), 0);
    jauge.SetPos2(5);
    EXPECT_EQ(jauge.CGauge2->value(), 5);
}

TEST_F(TJaugeTest, OneClickOnCancelHoldsUntilTheNextStart)
{
    // A click queued while the caller works is handled when a bar moves.
    QMetaObject::invokeMethod(jauge.Button1, "click", Qt::QueuedConnection);
    EXPECT_EQ(jauge.CancelFlag, 0);
    jauge.SetPos1(1);
    EXPECT_EQ(jauge.CancelFlag, 1);
    // The work's next steps do not forget it before the work has looked.
    jauge.SetRange2(0, 10);
    jauge.SetRange1(0, 10);
    jauge.SetPos2(5);
    EXPECT_EQ(jauge.CancelFlag, 1);
    // The next work begins afresh.
    jauge.Start(0, 10, QStringLiteral("Transfert SHP"));
    EXPECT_EQ(jauge.CancelFlag, 0);
}

TEST_F(TJaugeTest, PositionBeyondMaximumStopsAtMaximum)
{
    jauge.SetPos1(500);
    EXPECT_EQ(jauge.CGauge1->value(), 100);
}

TEST(TJauge, SetControlTextOnAnyControl)
{
    TJauge jauge;
    TJauge::SetControlText(jauge.Label2, QStringLiteral("Fichier 3/7"));
    TJauge::SetControlText(jauge.Button1, QStringLiteral("Arrêter"));
    TJauge::SetControlText(jauge.Memo, QStringLiteral("détail"));
    TJauge::SetControlText(&jauge, QStringLiteral("Titre"));
    TJauge::SetControlText(nullptr, QStringLiteral("rien"));
    EXPECT_EQ(jauge.Label2->text(), QStringLiteral("Fichier 3/7"));
    EXPECT_EQ(jauge.Button1->text(), QString::fromUtf8("Arrêter"));
    EXPECT_EQ(jauge.Memo->toPlainText(), QString::fromUtf8("détail"));
    EXPECT_EQ(jauge.windowTitle(), QStringLiteral("Titre"));
}

} // namespace

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// A reading moves bar 2 once per record: every value is taken at once, but
// the bar is painted a few times, not once per pixel it grows, and its last
// value is painted once the paint interval is over.
TEST_F(TJaugeTest, ManyMovesPaintTheBarAFewTimesAndItsLastValue)
{
    jauge.SetRange2(0, 2000);
    QCoreApplication::processEvents();
    PaintCounter counter2(jauge.CGauge2);
    QElapsedTimer moving;
    moving.start();
    for (int position = 1; position <= 2000; ++position) {
        jauge.SetPos2(position);
        ASSERT_EQ(jauge.CGauge2->value(), position);
    }
    // One paint at the start, then at most two per interval gone by (the
    // held value, and the next move's).
    EXPECT_LE(counter2.paints, 2 + 2 * moving.elapsed() / TJauge::kBarPaintIntervalMs) << moving.elapsed() << " ms";
    const int before = counter2.paints;
    const QDeadlineTimer deadline(5000);
    while (counter2.paints == before && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_GT(counter2.paints, before);
    EXPECT_TRUE(jauge.CGauge2->updatesEnabled());
}

// A bar moved a hundred times in a few milliseconds looks at the window
// system's events (a timer's among them) about once per interval, yet
// delivers what was posted at every move; a range, a filled bar and the
// first move after the interval look at them every time.
TEST_F(TJaugeTest, MovesLookAtTheWindowSystemOncePerInterval)
{
    int timeouts = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++timeouts; });
    timer.start(0);
    jauge.SetRange2(0, 1000);
    ASSERT_GT(timeouts, 0) << "a range processes the timers";
    timeouts = 0;
    QElapsedTimer moving;
    moving.start();
    for (int position = 1; position <= 200; ++position) {
        counter.Post();
        jauge.SetPos2(position);
        ASSERT_EQ(counter.delivered, position) << "posted events go at every move";
    }
    EXPECT_LE(timeouts, 1 + moving.elapsed() / TJauge::kEventIntervalMs) << moving.elapsed() << " ms";
    timeouts = 0;
    jauge.FillBar2();
    EXPECT_GT(timeouts, 0) << "a filled bar processes the timers";
    timeouts = 0;
    QThread::msleep(TJauge::kEventIntervalMs + 1);
    jauge.SetPos1(5);
    EXPECT_GT(timeouts, 0) << "the first move after the interval processes the timers";
}

// Detail lines added while the memo is folded away wait: the memo gets them,
// after its own, once unfolded; the window shown again drops them, and so
// does a text set on the memo.
TEST_F(TJaugeTest, DetailLinesWaitWhileTheMemoIsFolded)
{
    jauge.Memo->appendPlainText(QStringLiteral("avant"));
    jauge.AddDetailLine(QStringLiteral("A.MIF / MID"));
    jauge.AddDetailLine(QStringLiteral("B.MIF / MID"));
    EXPECT_EQ(jauge.Memo->toPlainText(), QStringLiteral("avant"));
    EXPECT_EQ(jauge.DetailText(), QStringLiteral("avant\nA.MIF / MID\nB.MIF / MID"));
    jauge.Button2->click();
    EXPECT_EQ(jauge.Memo->toPlainText(), QStringLiteral("avant\nA.MIF / MID\nB.MIF / MID"));
    jauge.AddDetailLine(QStringLiteral("C.MIF / MID"));
    EXPECT_EQ(jauge.Memo->toPlainText(), QStringLiteral("avant\nA.MIF / MID\nB.MIF / MID\nC.MIF / MID"));
    jauge.Button2->click();

    jauge.AddDetailLine(QStringLiteral("D.MIF / MID"));
    jauge.hide();
    jauge.show();
    EXPECT_TRUE(jauge.DetailText().isEmpty());
    jauge.AddDetailLine(QStringLiteral("E.MIF / MID"));
    TJauge::SetControlText(jauge.Memo, QStringLiteral("détail"));
    jauge.Button2->click();
    EXPECT_EQ(jauge.Memo->toPlainText(), QString::fromUtf8("détail"));
    jauge.ClearDetail();
    EXPECT_TRUE(jauge.DetailText().isEmpty());
}

// A bar is painted in the colour of its level (red below 70 percent, yellow
// up to 90, then green), its last value's once the paint interval is over.
TEST_F(TJaugeTest, BarColourFollowsTheLevelItIsPaintedAt)
{
    const auto colourAfterPaint = [this](QProgressBar* bar) {
        const QDeadlineTimer deadline(5000);
        while (!bar->updatesEnabled() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        QThread::msleep(TJauge::kBarPaintIntervalMs + 1);
        QCoreApplication::processEvents();
        return bar->palette().color(QPalette::Highlight);
    };
    const QColor red(Qt::red), yellow(Qt::yellow), green(Qt::green);
    jauge.SetRange2(0, 100);
    EXPECT_EQ(colourAfterPaint(jauge.CGauge2), red);
    for (int position = 1; position <= 80; ++position)
        jauge.SetPos2(position);
    EXPECT_EQ(colourAfterPaint(jauge.CGauge2), yellow);
    jauge.FillBar2();
    EXPECT_EQ(colourAfterPaint(jauge.CGauge2), green);
    jauge.SetRange2(0, 10);
    EXPECT_EQ(colourAfterPaint(jauge.CGauge2), red);
    jauge.SetPos1(95);
    EXPECT_EQ(colourAfterPaint(jauge.CGauge1), green);
}
