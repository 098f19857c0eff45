// CommandWindowTest.cpp: the program's commands (registration, start by
// name, the finish of every run) and the built-in window commands.
#include "WindowTestFixture.h"

#include <QLineEdit>

using namespace windowtest;

namespace {

// Registers program commands in a live window, starts them by number or by typed name, and checks
// which events they raise. The callbacks are plain functions without a context argument, so they
// write counters and handles into the record behind R(), and the tests read them from there. A
// test must install the callbacks before it starts a command, or the counters stay at zero. The
// later tests run built-in commands and judge them by the prompt, by properties and by the entity
// and selection events.
class WindowCommands : public WindowFixture {};

void OnStart(LcHandle c, int32_t)
{
    ++R().cmdStarts;
    R().startedCommand = c;
}

void OnFinish(LcHandle c)
{
    ++R().cmdFinishes;
    R().finishedCommand = c;
}

void OnCmdMouseDown(LcHandle, int32_t button, int32_t, int32_t, int32_t, double, double)
{
    ++R().cmdMouseDowns;
    R().lastCmdButton = button;
    // The selection command ends itself on button 2, possibly more than once.
    if (button == 2)
        for (int i = 0; i < 3; ++i) {
            // Repeated exits from inside the handler must collapse into one finish. The counter
            // next to it proves that the handler really went round three times.
            lcCmdExit();
            ++R().exitCallsOnRightButton;
        }
}

void OnCmdString(LcHandle, LcText text)
{
    ++R().cmdStrings;
    R().lastString = text;
}

// May run once for each window, but a number can be registered a single time. Later calls get 0
// from lcCreateCommand, and the test on the result keeps the first handle from being overwritten.
void OnAddCommand(LcHandle w)
{
    ++R().addCommandEvents;
    R().addCommandWindow = w;
    if (const LcHandle c = lcCreateCommand(w, 30001, u"Select", 0))
        R().registered = c;
}

// Called by each test that counts command events, before its first start.
void WatchCommands()
{
    lcOnEventCmdStart(OnStart);
    lcOnEventCmdFinish(OnFinish);
    lcOnEventCmdMouseDown(OnCmdMouseDown);
    lcOnEventCmdString(OnCmdString);
}

} // namespace

TEST_F(WindowCommands, SelectRegisteredThroughTheDeferredEventRunsAndEndsOnRightClick)
{
    // A second window created while events are off, as the document does.
    lcOnEventAddCommand(OnAddCommand);
    // With events off, the add-command event of the new window is held back; enabling them again
    // delivers it, and only then does OnAddCommand register the command.
    lcEventsEnable(0);
    QWidget host;
    host.resize(300, 200);
    const LcHandle w2 = lcCreateWindow(&host, 0, 0, 0, 300, 200);
    QApplication::processEvents();
    // The fixture's window got its event already? It was made before the callback existed.
    const int before = R().addCommandEvents;
    lcEventsEnable(1);
    EXPECT_GE(R().addCommandEvents, before + 1);
    ASSERT_NE(R().registered, 0u);
    // Registration is engine-wide: once only, whatever the window.
    EXPECT_EQ(lcCreateCommand(w2, 30001, u"Select", 0), 0u);
    // 30099 is a free number, but the name differs from "Select" in case alone, so the
    // registration is refused with 0.
    EXPECT_EQ(lcCreateCommand(w2, 30099, u"select", 0), 0u);

    WatchCommands();
    typeLine(QStringLiteral("Select"));
    EXPECT_EQ(R().cmdStarts, 1);
    EXPECT_EQ(R().startedCommand, R().registered);
    // A started command knows its window (5104), block (5107) and view (5108), and the window
    // names the running command in 308. After the finish 308 drops to 0.
    EXPECT_EQ(lcPropGetHandle(R().registered, 5104), window);
    EXPECT_EQ(lcPropGetHandle(R().registered, 5107), modelSpace());
    EXPECT_EQ(lcPropGetHandle(R().registered, 5108), view());
    EXPECT_EQ(lcPropGetHandle(window, 308), R().registered);

    // A right click goes to the command as button 2 (not to event 2); the
    // handler's three lcCmdExit calls give one finish, after the handler.
    QTest::mouseClick(canvas(), Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_EQ(R().cmdMouseDowns, 1);
    EXPECT_EQ(R().lastCmdButton, 2);
    EXPECT_EQ(R().exitCallsOnRightButton, 3);
    EXPECT_EQ(R().cmdFinishes, 1);
    EXPECT_EQ(lcPropGetHandle(window, 308), 0u);
    // Properties stay readable after the run.
    EXPECT_EQ(lcPropGetHandle(R().registered, 5104), window);
    // With no command running, an exit is ignored and raises no second finish.
    lcCmdExit();
    EXPECT_EQ(R().cmdFinishes, 1);
}

TEST_F(WindowCommands, FinishOnceWhenAnotherCommandStartsOrTheWindowStopsIt)
{
    WatchCommands();
    const LcHandle a = lcCreateCommand(window, 30011, u"MESURE", 0);
    const LcHandle b = lcCreateCommand(window, 30012, u"CALCULS", 0);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    lcWndExeCommand(window, 30011, 0);
    lcWndExeCommand(window, 30012, 0);
    // Starting 30012 ends 30011 first: two starts, one finish, and the finish names a.
    EXPECT_EQ(R().cmdStarts, 2);
    EXPECT_EQ(R().cmdFinishes, 1);
    EXPECT_EQ(R().finishedCommand, a);
    // A built-in command ends the running one too.
    lcWndExeCommand(window, 124, 0);
    EXPECT_EQ(R().cmdFinishes, 2);
    EXPECT_EQ(R().finishedCommand, b);
    lcWndExeCommand(window, 30011, 0);
    lcWndStopCommand(window);
    lcWndStopCommand(window);
    // 30011 ran once more, so its stop makes the third finish; the second stop finds nothing to
    // end and adds none.
    EXPECT_EQ(R().cmdFinishes, 3);
}

TEST_F(WindowCommands, RedrawCommandKeepsCustomCommandsButEndsBuiltInOnes)
{
    WatchCommands();
    const LcHandle contour = lcCreateCommand(window, 30010, u"CONTOUR", 0);
    ASSERT_NE(contour, 0u);
    lcWndExeCommand(window, 30010, 1);
    // 1003 leaves the program's command running: no finish is raised and 308 still names it.
    lcWndExeCommand(window, 1003, 0);
    EXPECT_EQ(R().cmdStarts, 1);
    EXPECT_EQ(R().cmdFinishes, 0);
    EXPECT_EQ(lcPropGetHandle(window, 308), contour);
    lcWndStopCommand(window);
    EXPECT_EQ(R().cmdFinishes, 1);

    lcWndExeCommand(window, 205, 0);
    EXPECT_TRUE(prompt().startsWith(QStringLiteral("Polyligne")));
    // The same 1003 ends the built-in polyline, as the return to the idle prompt shows.
    lcWndExeCommand(window, 1003, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
}

TEST_F(WindowCommands, TypedTextReachesTheCommandUnchanged)
{
    WatchCommands();
    lcCreateCommand(window, 30009, u"LIGNE", 0);
    lcWndExeCommand(window, 30009, 0);
    // Built-in commands take the letter A as a request to stop. A program command gets it as plain
    // text, in the case it was typed.
    typeLine(QStringLiteral("a"));
    EXPECT_EQ(R().lastString, u"a");
    QTest::keyClick(canvas(), Qt::Key_Return);
    // Return on an empty line is passed on as well, as a second string event with empty text.
    EXPECT_EQ(R().cmdStrings, 2);
    EXPECT_EQ(R().lastString, u"");
    // Esc ends it.
    QTest::keyClick(canvas(), Qt::Key_Escape);
    EXPECT_EQ(R().cmdFinishes, 1);
}

TEST_F(WindowCommands, SnapModeCommandsLeaveTheMaskAlone)
{
    const LcHandle v = view();
    lcPropPutBool(v, 1383, 0);
    lcPropPutInt(v, 1384, 0);
    lcWndExeCommand(window, 1101, 1);
    EXPECT_EQ(lcPropGetInt(v, 1384), 0);
    // 258 is 256 + 2. Starting from a mask with bits set and sending both parameter values would
    // reveal a command that sets bits as well as one that clears them.
    lcPropPutInt(v, 1384, 258);
    lcWndExeCommand(window, 1106, 1);
    lcWndExeCommand(window, 1106, 0);
    EXPECT_EQ(lcPropGetInt(v, 1384), 258);
    // The switches take the parameter.
    lcWndExeCommand(window, 1011, 1);
    lcWndExeCommand(window, 1016, 1);
    EXPECT_TRUE(lcPropGetBool(v, 1381));
    EXPECT_TRUE(lcPropGetBool(v, 1386));
    lcWndExeCommand(window, 1011, 0);
    EXPECT_FALSE(lcPropGetBool(v, 1381));
}

TEST_F(WindowCommands, DistanceShowsTheSegmentAndTheTotal)
{
    lcWndExeCommand(window, 124, 0);
    typeLine(QStringLiteral("0,0"));
    typeLine(QStringLiteral("3,4"));
    // From 0,0 to 3,4 is 5, the 3-4-5 triangle. The next point, 3,10, adds a segment of 6, so the
    // prompt must show 6.000 and the total 11.000.
    EXPECT_TRUE(prompt().contains(QStringLiteral("5.000"))) << prompt().toStdString();
    typeLine(QStringLiteral("3,10"));
    EXPECT_TRUE(prompt().contains(QStringLiteral("6.000"))) << prompt().toStdString();
    EXPECT_TRUE(prompt().contains(QStringLiteral("11.000"))) << prompt().toStdString();
    typeLine(QStringLiteral("A"));
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
}

TEST_F(WindowCommands, PolylineCommandMakesAnEntityAndRaisesAddEntity)
{
    // The lambda captures nothing, so that it can convert to a plain function pointer. The entity
    // arrives as a signed integer and is cast back to a handle.
    lcOnEventAddEntity([](LcHandle, int32_t, int32_t e) {
        ++R().addEntityEvents;
        R().addedEntity = LcHandle(e);
    });
    lcWndExeCommand(window, 205, 0);
    typeLine(QStringLiteral("0,0"));
    typeLine(QStringLiteral("10,0"));
    typeLine(QStringLiteral("10,10"));
    // F closes the polyline and ends the command. Closing sets 3310 and adds no vertex: three
    // points typed, three counted in 3302.
    typeLine(QStringLiteral("F"));
    ASSERT_EQ(R().addEntityEvents, 1);
    const LcHandle pl = R().addedEntity;
    EXPECT_EQ(lcPropGetInt(pl, 3026), 102);
    EXPECT_TRUE(lcPropGetBool(pl, 3310));
    EXPECT_EQ(lcPropGetInt(pl, 3302), 3);
    EXPECT_EQ(lcPropGetHandle(pl, 3013), lcPropGetHandle(drawing, 511));
    // Abandoned: nothing.
    lcWndExeCommand(window, 205, 0);
    typeLine(QStringLiteral("0,0"));
    typeLine(QStringLiteral("5,5"));
    typeLine(QStringLiteral("A"));
    EXPECT_EQ(R().addEntityEvents, 1);
}

TEST_F(WindowCommands, SelectAllRaisesSelectionAndUnknownNumbersDoNothing)
{
    addRedPolyline({{0, 0}, {1, 1}});
    addRedPolyline({{0, 1}, {1, 0}});
    lcOnEventSelection([](LcHandle, int32_t, int32_t count, int32_t, int32_t, int32_t) {
        ++R().selectionEvents;
        // Slot 2 takes the count argument. Selecting both polylines has to raise one event with
        // count 2, not one event for each entity.
        R().selection[2] = count;
    });
    lcWndExeCommand(window, 128, 0);
    EXPECT_EQ(R().selectionEvents, 1);
    EXPECT_EQ(R().selection[2], 2);
    // An unknown number returns false and must not disturb the selection, so the event count stays
    // at 1.
    for (int n : {30000, 216, 313, 99999})
        EXPECT_FALSE(lcWndExeCommand(window, n, 0)) << n;
    EXPECT_EQ(R().selectionEvents, 1);
}

// The strip starts built-in commands by caption or short name, says so in
// French when nothing answers, and lets a program command of the same name
// come first.
TEST_F(WindowCommands, TypedNamesStartBuiltInCommandsAfterTheProgramsOwn)
{
    struct Case { const char* typed; const char* promptStart; };
    const Case kCases[] = {
        {"ligne de construction", "Ligne de construction"},
        {"Polygone REGULIER", "Polygone régulier"},
        {"PLINE", "Polyligne"},
        {"distance", "Distance"},
    };
    for (const Case& c : kCases) {
        typeLine(QString::fromUtf8(c.typed));
        EXPECT_TRUE(prompt().startsWith(QString::fromUtf8(c.promptStart))) << c.typed << " -> " << prompt().toStdString();
        // Esc brings back the idle prompt, so that the next row is read as a command name and not
        // as input to the running command.
        QTest::keyClick(canvas(), Qt::Key_Escape);
        EXPECT_EQ(prompt(), QStringLiteral("Commande :")) << c.typed;
    }

    typeLine(QStringLiteral("Zorglub"));
    EXPECT_EQ(prompt(), QStringLiteral("Commande inconnue : Zorglub"));

    // A switch typed by name turns over.
    const LcHandle v = view();
    // The starting state is read, not assumed. Two switches bring the grid back to it, and the
    // second is typed with a capital to show that case doesn't matter.
    const bool grid = lcPropGetBool(v, 1381);
    typeLine(QStringLiteral("grille active"));
    EXPECT_EQ(bool(lcPropGetBool(v, 1381)), !grid);
    typeLine(QStringLiteral("Grille active"));
    EXPECT_EQ(bool(lcPropGetBool(v, 1381)), grid);

    WatchCommands();
    // "LIGNE" is also a short name of a built-in command. Here the program's command of that name
    // must get the start event instead.
    const LcHandle mine = lcCreateCommand(window, 30009, u"Ligne", 0);
    ASSERT_NE(mine, 0u);
    typeLine(QStringLiteral("LIGNE"));
    EXPECT_EQ(R().cmdStarts, 1);
    EXPECT_EQ(R().startedCommand, mine);
    lcWndStopCommand(window);
}
