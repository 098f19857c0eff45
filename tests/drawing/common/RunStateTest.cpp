// RunStateTest.cpp: how the program holds the drawing for a run. Without a
// run nothing is held; during it the run's own code holds it at level 1 and
// everything the application delivers from outside (a key, a timer, a
// queued call: the user's turn) at level 2, where the program's own changes
// are refused too. A refusal says the run box once for one action of the
// user, however many changes it asked and however many events it sent in
// turn, in a box that does not wait; the next action says it again.
#include "drawing/common/RunState.h"

#include "tests/NoticeRecorder.h"

#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Runs the function as the application delivers a queued call, and returns
// once it ran.
void AsDelivered(const std::function<void()>& f)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        f();
        ran = true;
    });
    while (!ran)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A widget whose key presses ask for a change of the drawing.
class AskingWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent*) override { ChangeRefusedDuringRun(); }
};

TEST(RunState, TheRunsCodeHoldsAtOneAndTheUsersTurnAtTwo)
{
    cRunState& state = cRunState::Instance();
    QList<int> levels;
    const auto follow = QObject::connect(&state, &cRunState::HoldChanged, [&](int level) { levels << level; });
    EXPECT_EQ(state.HoldLevel(), 0);
    AsDelivered([&] { EXPECT_EQ(state.HoldLevel(), 0) << "no run, no hold"; });
    {
        const cRunUnderWay run(QStringLiteral("Transfert SHP"));
        EXPECT_EQ(state.HoldLevel(), 1);
        AsDelivered([&] { EXPECT_EQ(state.HoldLevel(), 2); });
        EXPECT_EQ(state.HoldLevel(), 1);
    }
    EXPECT_EQ(state.HoldLevel(), 0);
    QObject::disconnect(follow);
    EXPECT_EQ(levels, (QList<int>{1, 2, 1, 0}));

    // The delivery that starts a run is the run's own code.
    AsDelivered([&] {
        const cRunUnderWay run(QStringLiteral("Lecture"));
        EXPECT_EQ(state.HoldLevel(), 1);
    });
}

TEST(RunState, OnlyTheUsersTurnIsRefusedAChange)
{
    testsupport::NoticeRecorder boxes;
    EXPECT_FALSE(ChangeRefusedDuringRun()) << "no run";
    const cRunUnderWay run(QStringLiteral("Transfert MIF-MID"));
    EXPECT_FALSE(ChangeRefusedDuringRun()) << "the run's own change";
    EXPECT_TRUE(boxes.notices.isEmpty());
    bool refused = false;
    AsDelivered([&] { refused = ChangeRefusedDuringRun(); });
    EXPECT_TRUE(refused);
    EXPECT_EQ(boxes.notices, QStringList{RunRefusalText(QStringLiteral("Transfert MIF-MID"))});
    EXPECT_TRUE(boxes.modal.isEmpty()) << "the refusal does not hold the run up";
}

TEST(RunState, OneActionSaysTheBoxOnceTheNextOneAgain)
{
    testsupport::NoticeRecorder boxes;
    AskingWidget widget;
    const cRunUnderWay run(QStringLiteral("Traitement par lot"));
    // One action that asks three changes, two of them from keys it sends.
    AsDelivered([&] {
        ChangeRefusedDuringRun();
        QTest::keyClick(&widget, Qt::Key_Delete);
        QTest::keyClick(&widget, Qt::Key_Z, Qt::ControlModifier);
    });
    EXPECT_EQ(boxes.notices.size(), 1);
    // A key of its own is another action.
    QTest::keyClick(&widget, Qt::Key_Delete);
    EXPECT_EQ(boxes.notices.size(), 2);
    AsDelivered([] { ChangeRefusedDuringRun(); });
    EXPECT_EQ(boxes.notices.size(), 3);
    // From code, outside any delivery: once for this pass of the loop.
    RefusedDuringRun();
    RefusedDuringRun();
    EXPECT_EQ(boxes.notices.size(), 4);
    QCoreApplication::processEvents();
    RefusedDuringRun();
    EXPECT_EQ(boxes.notices.size(), 5);
}

} // namespace
