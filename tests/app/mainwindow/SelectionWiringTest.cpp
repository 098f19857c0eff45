// SelectionWiringTest.cpp: the main window and the windows of the reader:
// the selection dialog opened by the activation (once per real activation,
// never while a batch entry runs, never for a hidden window), "Ajoute" and
// "Nouveau", the import filter, the representation window, and what the
// selection dialog asks of the main window.
#include "tests/app/AppFixture.h"

#include "edigeo/MainWindowService.h"
#include "edigeo/Reader.h"
#include "edigeo/representation/Aspect.h"
#include "edigeo/selection/FilterWindow.h"
#include "edigeo/selection/SelectionDialog.h"
#include "platform/ScriptedFileDialogs.h"

#include <QElapsedTimer>
#include <QPointer>

namespace {

using namespace apptest;

// Counts the windows of a class that come up modal, and closes them.
template <class Window>
class ModalCounter {
public:
    ModalCounter()
        : watcher_([this](QWidget* window) {
              if (qobject_cast<Window*>(window))
                  ++count;
              ModalWatcher::Close(window);
          })
    {
    }
    int count = 0;

private:
    ModalWatcher watcher_;
};

// Lets the modal watchers run until the condition holds (at most 3 s).
template <class Condition>
void WaitFor(Condition condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

using Selection = MainWindowTest;

TEST_F(Selection, ActivationOpensTheDialogOncePerRealActivation)
{
    ModalCounter<TFOuvre> dialogs;
    BatchEntryRunning = 0;
    ShowMain();
    main->activateWindow();
    WaitFor([&] { return dialogs.count >= 1; });
    // The dialog closed: the activation that follows does not open it again.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(dialogs.count, 1);
    main->FormActivate();
    EXPECT_EQ(dialogs.count, 1) << "no real activation since the dialog closed";

    // Another window, then the main window again: a real activation.
    QWidget other;
    other.show();
    other.activateWindow();
    WaitFor([&] { return !main->isActiveWindow(); });
    main->activateWindow();
    WaitFor([&] { return dialogs.count >= 2; });
    EXPECT_EQ(dialogs.count, 2);
}

TEST_F(Selection, NoDialogWhileABatchEntryRunsNorForAHiddenWindow)
{
    ModalCounter<TFOuvre> dialogs;
    BatchEntryRunning = 1;
    ShowMain();
    main->FormActivate();
    main->hide();
    BatchEntryRunning = 0;
    main->FormActivate();
    EXPECT_TRUE(main->isVisible());
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    BatchEntryRunning = 1;
    EXPECT_EQ(dialogs.count, 0);
}

TEST_F(Selection, AjouteOpensTheDialogAndCancelReadsNothing)
{
    ModalCounter<TFOuvre> dialogs;
    BatchEntryRunning = 1;
    main->FicAjoute->trigger();
    EXPECT_EQ(dialogs.count, 1);
    EXPECT_EQ(BatchEntryRunning, 0) << "Ajoute clears it";
    EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty());
    EXPECT_EQ(main->Reader->GetMode(), 0);
}

TEST_F(Selection, NewWithNothingLoadedGoesStraightToTheDialog)
{
    ModalCounter<TFOuvre> dialogs;
    main->FicNew->trigger();
    EXPECT_EQ(dialogs.count, 1);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(Selection, NewAnsweredYesHidesTheRepresentationAndOpensTheDialog)
{
    ModalCounter<TFOuvre> dialogs;
    main->Reader->ExchangePaths << QStringLiteral("/donnees/E000AB01.THF");
    main->Reader->ExchangeArchives << QString();
    main->Reader->ExchangeStates += u'1';
    ASSERT_NE(Aspect, nullptr);
    Aspect->show();
    messages.Answer(platform::mrYes);
    main->FicNewExecute();
    EXPECT_EQ(dialogs.count, 1);
    EXPECT_FALSE(Aspect->isVisible());
    EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty());
}

TEST_F(Selection, ImportFilterIsOneModalUse)
{
    ModalCounter<TFFiltre> filters;
    main->tFiltre->trigger();
    EXPECT_EQ(filters.count, 1);
    EXPECT_EQ(main->findChild<TFFiltre*>(), nullptr) << "freed after use";
}

TEST_F(Selection, RepresentationWindowIsMadeOnceShownModelessAndHiddenWithTheExports)
{
    ASSERT_NE(Aspect, nullptr);
    EXPECT_EQ(Aspect->parent(), main.get());
    QPointer<TAspect> aspect = Aspect;
    main->tRepresentation->trigger();
    EXPECT_TRUE(Aspect->isVisible());
    EXPECT_FALSE(Aspect->isModal());
    main->HideExportForms();
    EXPECT_FALSE(Aspect->isVisible());
    main->FormCloseQuery();
    EXPECT_TRUE(aspect.isNull());
    EXPECT_EQ(Aspect, nullptr);
}

TEST_F(Selection, TheDialogReachesTheMainWindowsProgressBarAndBatchCommand)
{
    ASSERT_NE(MainWindowService, nullptr);
    MainWindowService->SetJaugePosition(2);
    EXPECT_EQ(main->Jauge->value(), 2);
    static int runs = 0;
    runs = 0;
    WindowMakers.RunBatch = [](const QStringList&) { ++runs; };
    platform::ScriptedFileDialogs dialogs;
    dialogs.Choose(ModelsFolder + QStringLiteral("/a.MDL"));
    MainWindowService->MLancerExecute();
    EXPECT_EQ(runs, 1);
    main.reset();
    EXPECT_EQ(MainWindowService, nullptr);
}

} // namespace
