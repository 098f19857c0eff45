// BusyDrawingTest.cpp: a drawing the program holds for a run (lcDrwSetBusy)
// takes no change but the run's own. Every command of the engine's command
// table, started by number or typed in the strip, before the drawing is held
// or while it is, leaves its content as it was when it changes it (and goes
// on when it only looks); once the drawing is free it acts again. Undo and
// redo do nothing on it, and every entry point of lcapi.h that changes a
// drawing's content is refused during the user's turn (level 2) while the
// run's own calls (level 1) pass. The entry points are read from lcapi.h
// itself, so one added later must say here which kind it is.
#include "WindowTestFixture.h"

#include "drawing/binding/EngineBinding.h"
#include "engine/ui/CommandNames.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <dlfcn.h>
#include <functional>
#include <map>

using namespace windowtest;

// An entry point the program never calls, so the binding has no slot of it:
// its address from the library the fixture loaded.
template <class Fn>
Fn EngineSymbol(const char* name)
{
    // RTLD_NOLOAD hands back the library only if it is already in the process, so this never
    // brings in a second copy. It still takes a reference, which the dlclose below gives back.
    void* library = dlopen(VELQUEN_ENGINE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    // A library that is not loaded and a symbol it does not export both end as a null pointer
    // here. Callers call through the result without testing it, so the name must be a real export.
    Fn fn = reinterpret_cast<Fn>(library ? dlsym(library, name) : nullptr);
    // The pointer stays usable after this because the fixture keeps its own hold on the library;
    // the dlclose only drops the extra reference taken above.
    if (library)
        dlclose(library);
    return fn;
}
// The name serves twice: unevaluated in decltype, which takes the signature from lcapi.h without
// needing the symbol at link time, and as text for the lookup. ENGINE_FN(lcPropCount)(h) therefore
// looks up "lcPropCount" and calls it with its declared type.
#define ENGINE_FN(name) EngineSymbol<decltype(&name)>(#name)

namespace {

// Set on a command made with lcCreateCommand to mark it as one that may start on a held drawing.
// It has to be set by hand, as a new command without it is refused.
constexpr int kOnlyLooksProperty = 5150;

// What the refusal callback has heard since the last reset. The count adds up while the two other
// fields keep only the latest call, so a test that wants one step's refusals must assign a fresh
// Refusals first.
struct Refusals {
    int count = 0;
    int lastSource = 0;
    LcHandle lastDrawing = 0;
};

Refusals& Refused()
{
    // The state lives outside the fixture because the engine takes a plain function pointer, which
    // cannot carry a test object with it. It therefore outlives each test, and SetUp has to clear
    // it.
    static Refusals r;
    return r;
}

// Registered with lcOnEventRefused in SetUp. The tests expect source 1 for a command started on a
// drawing held at level 1, and 2 for an entry point called at level 2.
void CountRefusal(LcHandle drawing, int32_t source)
{
    ++Refused().count;
    Refused().lastSource = source;
    Refused().lastDrawing = drawing;
}

// The entity number that tells it is selected: a way of looking.
constexpr int kSelected = 3029;

// Every property of an object, as texts, but its selection.
QString PropertiesOf(LcHandle h)
{
    QStringList out;
    // Properties are walked by index and then named by number, so the text follows the object's
    // own list. An entity of a different kind simply yields a different set of number=value pairs.
    const int n = ENGINE_FN(lcPropCount)(h);
    for (int i = 0; i < n; ++i) {
        LcBool computed = 0;
        const int number = ENGINE_FN(lcPropNumber)(h, i, &computed);
        // Without this skip, commands that only select, such as select all, would count as changes
        // to the content.
        if (number == kSelected)
            continue;
        out << QString::number(number) + u'=' + lcPropGetQString(h, number);
    }
    return out.join(u';');
}

// What a drawing holds: its own properties, every table object but the views
// (a way of looking at it), every live entity of every block with its
// vertices.
QStringList Fingerprint(LcHandle drawing)
{
    // The list is compared in order, so a changed sequence counts as a change even when every line
    // is the same. That is what lets reordering calls such as lcDrwSortObjects and lcPlineReverse
    // be noticed.
    QStringList out{PropertiesOf(drawing)};
    for (int kind : {1, 2, 3, 5, 6})
        for (LcHandle o = lcDrwGetFirstObject(drawing, kind); o; o = lcDrwGetNextObject(drawing, o)) {
            out << QStringLiteral("object %1: %2").arg(kind).arg(PropertiesOf(o));
            // Kind 5 is the block table, the one Block() searches for SYMB. Only blocks own
            // entities, so the other kinds stop at their property line.
            if (kind != 5)
                continue;
            for (LcHandle e = lcBlockGetFirstEnt(o); e; e = lcBlockGetNextEnt(o, e)) {
                out << QStringLiteral("  entity: ") + PropertiesOf(e);
                // This loop and the two after it run on every entity without asking its kind. Each
                // ends at the first zero answer, so they rely on the engine returning zero for an
                // entity that has no such parts.
                for (int i = 0; LcHandle v = lcPlineGetVer(e, i); ++i)
                    out << QStringLiteral("    vertex: ") + PropertiesOf(v);
                for (int i = 0; LcHandle v = ENGINE_FN(lcRPlanGetVer)(e, i); ++i)
                    out << QStringLiteral("    road vertex: ") + PropertiesOf(v);
                // Only the number of points in each loop is recorded, not their coordinates. A new
                // loop shows up here, but a moved boundary point would have to show in the hatch's
                // properties.
                for (int loop = 0; int size = lcHatchGetLoopSize(e, loop); ++loop)
                    out << QStringLiteral("    loop: %1").arg(size);
            }
        }
    return out;
}

// The lines of two fingerprints that differ, for a failure's message.
std::string Difference(const QStringList& before, const QStringList& after)
{
    // Lines are matched by content, not position. Two fingerprints that differ only in order, or
    // in how often a line repeats, therefore give an empty text although the comparison failed; an
    // empty message points to a reordering.
    QStringList out;
    for (const QString& line : before)
        if (!after.contains(line))
            out << QStringLiteral("- ") + line.left(300);
    for (const QString& line : after)
        if (!before.contains(line))
            out << QStringLiteral("+ ") + line.left(300);
    // Removed lines come first and the cut is at eight, so a large loss can push every added line
    // out of the message. Each line was already shortened to 300 characters.
    return out.mid(0, 8).join(u'\n').toStdString();
}

// Types a text into a widget as keys, letters outside ASCII included.
void TypeInto(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // QTest::keyClicks maps characters to key codes and handles ASCII only. For a letter such
        // as é the events are built by hand, with an unknown key code and the letter carried as
        // the event's text.
        if (c.unicode() < 128) {
            QTest::keyClicks(widget, QString(c));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        // sendEvent delivers at once, before it returns, so these letters keep their place among
        // the keyClicks around them.
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Answers every modal dialog while a command waits for it: a file or print
// dialog is cancelled (nothing is written outside the test), every other one
// accepted as it stands.
class DialogAnswerer {
public:
    // A modal dialog runs its own event loop inside the command that opened it, and the test would
    // wait there forever. The timer still fires in that nested loop, so the dialog is answered
    // from within, about every 10 ms while one is open.
    DialogAnswerer()
    {
        // The lambda captures nothing and asks the application for the active modal widget each
        // time, so it copes with dialogs that open one after another. A tick with no dialog open
        // does nothing.
        QObject::connect(&timer_, &QTimer::timeout, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                box->accept();
                return;
            }
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog)
                return;
            // File dialogs are recognised by type, print dialogs by "Print" in the class name. A
            // new dialog that writes or prints must match one of the two, or it will be accepted.
            if (qobject_cast<QFileDialog*>(dialog) || QString::fromLatin1(dialog->metaObject()->className()).contains(u"Print"))
                dialog->reject();
            else
                dialog->accept();
        });
        timer_.start(10);
    }

private:
    QTimer timer_;
};

// Holds a window on a filled drawing, free at the start of each test. Tests hold it with
// lcDrwSetBusy, act, then compare fingerprints; Fill puts the known content back between steps and
// Changes wraps one measured step.
class BusyDrawing : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        Refused() = Refusals();
        // Registered before Fill, so a refusal while filling would already be counted. Tests that
        // fill again reset the counter afterwards.
        lcOnEventRefused(&CountRefusal);
        Fill();
    }
    void TearDown() override
    {
        // A test may end, or stop at a failed ASSERT, with the drawing still held. It is freed
        // first so that the base fixture takes down a drawing that accepts changes.
        lcDrwSetBusy(drawing, 0);
        lcOnEventRefused(nullptr);
        WindowFixture::TearDown();
    }

    // A small drawing of every common kind, all of it selected: a line, an
    // open and a closed polyline, a circle, a text, a reference to a block,
    // on two layers, and a layer nothing uses.
    void Fill()
    {
        // Starting from an empty drawing makes Fill repeatable inside one test. It must be called
        // on a free drawing: lcDrwNew is itself among the calls refused at level 2.
        lcDrwNew(drawing, u"", window);
        const LcHandle other = lcDrwAddLayer(drawing, u"AUTRE", u"1", 0, 0);
        lcDrwAddLayer(drawing, u"VIDE", u"2", 0, 0);
        const LcHandle block = lcDrwAddBlock(drawing, u"SYMB", 0, 0);
        lcBlockAddLine(block, -1, -1, 1, 1);
        const LcHandle model = modelSpace();
        lcBlockAddLine(model, 0, 0, 10, 10);
        addRedPolyline({{2, 2}, {8, 2}, {8, 6}});
        const LcHandle ring = addRedPolyline({{20, 20}, {30, 20}, {30, 30}, {20, 30}}, true);
        // Property 3013 holds an entity's layer. Putting the ring on AUTRE gives that layer
        // content, which the lcLayerClear row needs in order to change anything, while VIDE stays
        // empty for the purge and delete rows.
        lcPropPutHandle(ring, 3013, other);
        lcBlockAddCircle(model, 15, 5, 3);
        lcBlockAddText2(model, u"17", 5, 8, 0, 1.5, 0, 0, 0);
        lcBlockAddBlockRef(model, block, 12, 12, 1, 0);
        // Commands such as 307, the erase, work on the selection, so without this they would find
        // nothing to do and look harmless.
        SelectAll();
        lcWndExeCommand(window, 403, 0);
    }
    void SelectAll()
    {
        for (LcHandle e = lcBlockGetFirstEnt(modelSpace()); e; e = lcBlockGetNextEnt(modelSpace(), e))
            lcBlockSelectEnt(modelSpace(), e, 1);
    }

    // What a user does once a command has started: points typed and
    // clicked, a number, a bare Enter, then Escape.
    void Drive()
    {
        // The same fixed inputs go to every command, whatever it asks for. The typed 2 can answer
        // a prompt for a number, and the empty line is a bare Enter that ends a command taking any
        // number of points.
        for (const char* typed : {"1,1", "3,4", "2", "25,25", ""})
            typeLine(QString::fromLatin1(typed));
        for (const QPoint& p : {PixelOf(window, 5, 5), PixelOf(window, 9, 3)})
            QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::keyClick(canvas(), Qt::Key_Return);
        // The drive has to leave no command waiting for input, because Changes fingerprints the
        // drawing right after it and the next command starts in the same window.
        QTest::keyClick(canvas(), Qt::Key_Escape);
        QTest::keyClick(canvas(), Qt::Key_Escape);
    }

    // Starts a command the way a row says, drives it and answers whether
    // the drawing's content changed (what changed in `changed`).
    bool Changes(const std::function<void()>& start)
    {
        // Start and drive both fall between the two fingerprints, so a command that acts at once
        // counts the same as one that acts after its points.
        const QStringList before = Fingerprint(drawing);
        start();
        Drive();
        const QStringList after = Fingerprint(drawing);
        // Overwritten by every call. A test can stream it after EXPECT_FALSE(Changes(...)) because
        // GoogleTest evaluates the condition first and the message only on failure, so it belongs
        // to the call just made.
        changed = Difference(before, after);
        return after != before;
    }
    std::string changed;

    // A member, so it is already answering while SetUp fills the drawing and goes on until after
    // TearDown.
    DialogAnswerer answerer;
};

// ---- every command of the table

struct CommandRow {
    // Filled for typed rows too, since CommandOnlyLooks is asked by number.
    int number;
    QString typed;      // empty: by number
};

// GoogleTest finds this through the argument's type and uses it to print the parameter in reports
// instead of its raw bytes.
void PrintTo(const CommandRow& row, std::ostream* os)
{
    *os << row.number << " " << row.typed.toStdString();
}

// GoogleTest accepts only ASCII letters, digits and underscores in these names and wants each one
// unique. Row {307, ""} becomes Command307ByNumber. A typed name loses its other characters, so a
// hash of the full text, 0 to 999, is added to keep apart names that would otherwise read the
// same.
std::string RowName(const CommandRow& row)
{
    std::string name = "Command" + std::to_string(row.number);
    if (row.typed.isEmpty())
        return name + "ByNumber";
    QString typed;
    for (const QChar c : row.typed)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            typed += c;
    return name + "Typed" + typed.toStdString() + std::to_string(qHash(row.typed) % 1000);
}

// Runs while GoogleTest registers the tests, before any fixture exists, so it may use only the
// command table and nothing that needs a window or a drawing. A command gives one row by number
// plus one for each distinct name it can be typed by.
std::vector<CommandRow> EveryCommand()
{
    std::vector<CommandRow> rows;
    for (int number : engine::ui::CommandNumbers())
        rows.push_back({number, QString()});
    QSet<QString> seen;
    // Names that differ only in case make one row, with the spelling met first. The others would
    // start the same command again and add nothing but running time.
    for (const QString& name : engine::ui::CommandTypedNames())
        if (!seen.contains(name.toLower())) {
            seen.insert(name.toLower());
            rows.push_back({engine::ui::CommandNumberByName(name), name});
        }
    return rows;
}

class EveryCommandOfABusyDrawing : public BusyDrawing, public ::testing::WithParamInterface<CommandRow> {
protected:
    void Start() const
    {
        const CommandRow& row = GetParam();
        if (row.typed.isEmpty()) {
            lcWndExeCommand(window, row.number, 0);
            return;
        }
        // The keys go to the canvas, as when a user types without clicking elsewhere first, and
        // Return then submits the name.
        TypeInto(canvas(), row.typed);
        QTest::keyClick(canvas(), Qt::Key_Return);
    }
};

// Four rounds, each on fresh content: free, started while held, started free but driven while
// held, and free again. The first round's result is the yardstick for the last, since some
// commands change nothing under this drive even on a free drawing.
TEST_P(EveryCommandOfABusyDrawing, ChangesNothingWhileHeldAndActsAgainOnceFree)
{
    const CommandRow& row = GetParam();
    const bool looks = engine::ui::CommandOnlyLooks(row.number);
    // What the command does to a free drawing with the same start.
    const bool acts = Changes([this] { Start(); });
    EXPECT_FALSE(looks && acts) << "a command that only looks changed the drawing\n" << changed;

    // Started while the drawing is held for a run.
    Fill();
    // Cleared after Fill and just before the hold, so the count below covers only this one start
    // and its drive.
    Refused() = Refusals();
    ASSERT_EQ(lcDrwSetBusy(drawing, 1), 1);
    EXPECT_FALSE(Changes([this] { Start(); })) << "started while held\n" << changed;
    if (!looks) {
        // Exactly one: the start is refused, and the typed lines, clicks and keys that follow must
        // not raise it again. A second refusal would mean the user is told several times about one
        // command.
        EXPECT_EQ(Refused().count, 1) << "one refusal for the command";
        EXPECT_EQ(Refused().lastSource, 1);
        EXPECT_EQ(Refused().lastDrawing, drawing);
    }

    // Started before, driven while held (a command under way when the run
    // began).
    lcDrwSetBusy(drawing, 0);
    // The drawing is freed before it is filled, and the command then starts on it normally, so it
    // is under way when the hold comes.
    Fill();
    Start();
    // Taken after Start, not before. A command that acts at once has rightly changed the free
    // drawing by now, and only what happens from the hold onwards is under test.
    const QStringList before = Fingerprint(drawing);
    lcDrwSetBusy(drawing, 1);
    Drive();
    const QStringList after = Fingerprint(drawing);
    EXPECT_TRUE(after == before) << "started before the run, driven during it\n" << Difference(before, after);

    // The run is over.
    lcDrwSetBusy(drawing, 0);
    Fill();
    // Compared with acts rather than with true, so a command that was idle in the first round must
    // be idle again, and one that acted must act again.
    EXPECT_EQ(Changes([this] { Start(); }), acts) << "once the drawing is free again\n" << changed;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryCommandOfABusyDrawing, ::testing::ValuesIn(EveryCommand()),
                         [](const ::testing::TestParamInfo<CommandRow>& info) { return RowName(info.param); });

// The drive above makes most commands act: a table that acted on nothing
// would prove nothing.
TEST_F(BusyDrawing, TheDriveMakesTheChangingCommandsAct)
{
    int acting = 0;
    QStringList idle;
    for (int number : engine::ui::CommandNumbers()) {
        if (engine::ui::CommandOnlyLooks(number))
            continue;
        // Each command needs its own fill, because the one before may have erased the entities or
        // dropped the selection it works on.
        Fill();
        if (Changes([this, number] { lcWndExeCommand(window, number, 0); }))
            ++acting;
        else
            idle << QString::number(number);
    }
    // These must act one by one, so that losing an important command cannot be hidden by others
    // that keep the total high. The total below guards the rest of the table.
    for (int number : {202, 205, 208, 211, 301, 303, 306, 307, 308, 309, 310, 311, 312})
        EXPECT_FALSE(idle.contains(QString::number(number))) << number;
    // On failure the message lists the numbers that changed nothing, which shows at once what a
    // new command or a changed drive left idle.
    EXPECT_GE(acting, 25) << qPrintable(idle.join(u' '));
}

TEST_F(BusyDrawing, CommandsThatOnlyLookGoOn)
{
    lcDrwSetBusy(drawing, 1);
    const double scale = lcPropGetFloat(window, 324);
    lcWndExeCommand(window, 401, 0);
    EXPECT_NE(lcPropGetFloat(window, 324), scale) << "zoom";
    // Fill leaves everything selected, so the selection is dropped first. Otherwise the check
    // after command 128 would pass even if the command had not run.
    lcBlockUnselect(modelSpace());
    lcWndExeCommand(window, 128, 0);
    EXPECT_NE(lcBlockGetFirstSel(modelSpace()), 0u) << "select all";
    lcWndExeCommand(window, 1011, 1);
    EXPECT_TRUE(lcPropGetBool(view(), 1381)) << "grid";
    EXPECT_EQ(Refused().count, 0);
}

TEST_F(BusyDrawing, UndoAndRedoDoNothingOnAHeldDrawing)
{
    const QStringList full = Fingerprint(drawing);
    // Makes sure there is drawn content before the erase. The text matched is the prefix
    // Fingerprint writes, two spaces included, so the two must be changed together.
    ASSERT_GT(std::count_if(full.cbegin(), full.cend(), [](const QString& l) { return l.startsWith(u"  entity"); }), 0);
    lcWndExeCommand(window, 307, 0); // erase the selection: one undo step
    const QStringList erased = Fingerprint(drawing);
    lcDrwSetBusy(drawing, 1);
    // Four ways to ask for the same undo: by number, by shortcut and by two typed names. One
    // comparison after all four is enough, since an undo that got through would leave the drawing
    // different from the erased state.
    for (const auto& undo : std::vector<std::function<void()>>{
             [this] { lcWndExeCommand(window, 304, 0); },
             [this] { QTest::keyClick(canvas(), Qt::Key_Z, Qt::ControlModifier); },
             [this] { typeLine(QStringLiteral("UNDO")); }, [this] { typeLine(QStringLiteral("DEFAIRE")); }})
        undo();
    EXPECT_TRUE(Fingerprint(drawing) == erased) << "undone while held";
    lcDrwSetBusy(drawing, 0);
    lcWndExeCommand(window, 304, 0);
    // Undoing while free does two jobs: it shows that the refused attempts did not use up the undo
    // step, and it leaves something to redo, without which the redo checks below would pass for
    // nothing.
    const QStringList back = Fingerprint(drawing);
    EXPECT_TRUE(back != erased) << "undo once free";
    lcDrwSetBusy(drawing, 1);
    for (const auto& redo : std::vector<std::function<void()>>{
             [this] { lcWndExeCommand(window, 305, 0); },
             [this] { QTest::keyClick(canvas(), Qt::Key_Y, Qt::ControlModifier); },
             [this] { typeLine(QStringLiteral("REDO")); }})
        redo();
    EXPECT_TRUE(Fingerprint(drawing) == back) << "redone while held";
}

// Turning events off silences the ordinary callbacks, but the refusal must still come through, or
// a program that had them off would never learn that its user's command was dropped. The second
// check confirms the erase itself did not happen.
TEST_F(BusyDrawing, TheRefusalIsRaisedWhileEventsAreOff)
{
    lcDrwSetBusy(drawing, 1);
    lcEventsEnable(0);
    lcWndExeCommand(window, 307, 0);
    lcEventsEnable(1);
    EXPECT_EQ(Refused().count, 1);
    EXPECT_NE(lcBlockGetFirstEnt(modelSpace()), 0u);
}

TEST_F(BusyDrawing, AProgramCommandStartsOnlyWhenItOnlyLooks)
{
    int started = 0;
    // The callback is a plain function pointer, so its lambda cannot capture the local count. A
    // static pointer can be used without a capture, and it is set before the callback is
    // registered.
    static int* counter = nullptr;
    counter = &started;
    lcOnEventCmdStart([](LcHandle, int32_t) { ++*counter; });
    const LcHandle changing = lcCreateCommand(window, 30100, u"CHANGE", 0);
    const LcHandle looking = lcCreateCommand(window, 30101, u"REGARDE", 0);
    lcPropPutBool(looking, kOnlyLooksProperty, 1);
    lcDrwSetBusy(drawing, 1);
    lcWndExeCommand(window, 30100, 0);
    typeLine(QStringLiteral("CHANGE"));
    EXPECT_EQ(started, 0);
    // One refusal for the start by number and one for the typed name. Neither reached the start
    // callback, which is why started is still 0.
    EXPECT_EQ(Refused().count, 2);
    lcWndExeCommand(window, 30101, 0);
    EXPECT_EQ(started, 1);
    // The started command stays under way until it is told to stop, and the next start should not
    // meet it.
    lcWndStopCommand(window);
    lcDrwSetBusy(drawing, 0);
    lcWndExeCommand(window, 30100, 0);
    EXPECT_EQ(started, 2);
    lcWndStopCommand(window);
    // The callback writes through a pointer to a local of this test, so it must be unregistered
    // before the function returns.
    lcOnEventCmdStart(nullptr);
    (void)changing;
}

// ---- every entry point

// What a change row does to the fixture's drawing. `visible` is false for a
// change the fingerprint cannot see (it is still refused).
struct ApiChange {
    std::function<void(BusyDrawing&)> call;
    bool visible = true;
};

// The entry points of lcapi.h, as its declarations name them.
QStringList DeclaredEntryPoints()
{
    QFile header(QStringLiteral(VELQUEN_TESTS_DIR "/../engine/lcapi.h"));
    // An unreadable header gives an empty list rather than an error here; the size check in
    // EachIsKnownToChangeTheContentOrNot turns that into a failure.
    if (!header.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(header.readAll());
    QStringList names;
    // Matches LCAPI, a return type of one word with optional stars, then the name and its opening
    // bracket. From "LCAPI LcHandle lcDrwAddLayer(" it captures lcDrwAddLayer. A declaration
    // written in another shape would not be picked up, so new ones must keep this form.
    const QRegularExpression declaration(QStringLiteral(R"(LCAPI\s+[A-Za-z_0-9]+\s*\**\s*(lc[A-Za-z0-9_]+)\s*\()"));
    for (auto it = declaration.globalMatch(text); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

// Entry points that change no drawing's content: reads, walks, selections,
// windows, views, commands, events, colours, the engine's life, files
// written elsewhere, a new drawing of its own.
const QSet<QString>& Looking()
{
    // Listing a name here exempts it from the refusal test, so it should be added only after
    // checking that it leaves the content alone. Only the Changing rows are checked back against
    // the header, so a name dropped from lcapi.h must be removed here by hand.
    static const QSet<QString> names{
        "lcInitialize", "lcUninitialize", "lcStrFileLoad", "lcGetErrorCode", "lcPropGetBool", "lcPropGetInt",
        "lcPropGetFloat", "lcPropGetStr", "lcPropGetHandle", "lcPropCount", "lcPropNumber", "lcCreateDrawing",
        "lcDrwSave", "lcDrwSetBusy", "lcDrwGetBusy", "lcDrwRegenViews", "lcDrwGetFirstObject",
        "lcDrwGetNextObject", "lcDrwGetObjectByID", "lcDrwGetObjectByName", "lcDrwCountObjects",
        "lcDrwGetEntByID", "lcViewRegen", "lcViewGetEntsByRect", "lcViewGetEntity", "lcBlockGetFirstEnt",
        "lcBlockGetNextEnt", "lcBlockUnselect", "lcBlockSelectEnt", "lcBlockGetFirstSel", "lcBlockGetNextSel",
        "lcPlineGetVer", "lcPlineGetVertices", "lcPlineSimple", "lcPlineGetNextVer", "lcPlineGetSeg", "lcMlineGetVer",
        "lcBlkRefGetFirstAtt", "lcBlkRefGetNextAtt", "lcHatchGetLoopSize", "lcHatchGetPoint",
        "lcTinPointGetFirst", "lcTinPointGetNext", "lcRPlanGetFirstVer", "lcRPlanGetNextVer",
        "lcRPlanGetLastVer", "lcRPlanGetPrevVer", "lcRPlanGetVer", "lcRPlanGetPoint", "lcRPlanGetDist",
        "lcCreateWindow", "lcWndResize", "lcWndRedraw", "lcWndSetFocus", "lcWndExeCommand", "lcWndStopCommand",
        "lcWndCoordFromDrw", "lcWndSetCmdwin", "lcWndSetPropwin", "lcCreatePropwin", "lcPropwinResize",
        "lcPropwinUpdate", "lcCmdwinResize", "lcCmdSetFocus", "lcCreateCommand", "lcCmdExit", "lcCmdPrompt",
        "lcCmdRedraw", "lcCmdRegen", "lcCmdClearPoints", "lcCmdAddPoint", "lcCmdGetPoint", "lcCmdDrawPickbox",
        "lcEventsEnable", "lcEventReturnCode", "lcColorToVal", "lcColorGetPalette"};
    return names;
}

// Gives the rows of Changing what they need through public members, since their lambdas stand
// outside the class and cannot reach the fixture's protected ones. The finders search anew on each
// call, so a row's second run does not depend on a handle from the first.
class EveryEntryPoint : public BusyDrawing {
public:
    LcHandle Model() const { return modelSpace(); }
    LcHandle Drawing() const { return drawing; }
    LcHandle Layer(const char16_t* name) const { return lcDrwGetObjectByName(drawing, 1, name); }
    LcHandle Block() const { return lcDrwGetObjectByName(drawing, 5, u"SYMB"); }
    LcHandle AnEntity() const { return lcBlockGetFirstEnt(modelSpace()); }
    LcHandle APolyline() const
    {
        // A polyline is told by having a vertex 0, not by a kind number. The answer is 0 when the
        // model holds none.
        for (LcHandle e = lcBlockGetFirstEnt(modelSpace()); e; e = lcBlockGetNextEnt(modelSpace(), e))
            if (lcPlineGetVer(e, 0))
                return e;
        return 0;
    }
    LcHandle AReference() const
    {
        // Property 3531 of a reference holds the block it shows, so this finds the entity that
        // points to SYMB, and answers 0 if it has been exploded or erased.
        for (LcHandle e = lcBlockGetFirstEnt(modelSpace()); e; e = lcBlockGetNextEnt(modelSpace(), e))
            if (lcPropGetHandle(e, 3531) == Block())
                return e;
        return 0;
    }
    // Objects made for a row before the drawing is held (their making is
    // not the change under test).
    LcHandle made = 0;
    // Kept in the fixture because the rows pass a pointer into this string to the engine; it must
    // not be changed between the preparation and the calls that read the file.
    QString file;
    // A second drawing that a row copies from. It has to last through both runs of the change, so
    // the test deletes it at the end and not the row.
    LcHandle source = 0;
    QTemporaryDir folder;
};

// Writes a one-line drawing beside the test's, for the entry points that read a file.
void
SaveAnotherDrawing(EveryEntryPoint& t)
{
    t.file = t.folder.filePath(QStringLiteral("autre.dxf"));
    const LcHandle other = lcCreateDrawing();
    // A new drawing already has a first block, and the line goes there so that the saved file has
    // content for the load and insert rows to bring in.
    lcBlockAddLine(lcDrwGetFirstObject(other, 5), 0, 0, 1, 0);
    lcDrwSave(other, reinterpret_cast<LcText>(t.file.utf16()), 0, 0);
    lcDeleteDrawing(other);
}

// Maps each entry point to a preparation and a change. The preparation runs once on the free
// drawing; the change runs twice, refused at level 2 and then passing at level 1. A change must
// therefore be repeatable, find its objects when called, and make a difference the fingerprint can
// see.
const std::map<QString, std::pair<std::function<void(EveryEntryPoint&)>, std::function<void(EveryEntryPoint&)>>>&
Changing()
{
    using T = EveryEntryPoint;
    // For the rows that need nothing beyond what Fill has drawn.
    const auto none = [](T&) {};
    static const std::map<QString, std::pair<std::function<void(T&)>, std::function<void(T&)>>> rows{
        {"lcPropPutBool", {none, [](T& t) { lcPropPutBool(t.Layer(u"AUTRE"), 1135, 0); }}},
        {"lcPropPutInt", {none, [](T& t) { lcPropPutInt(t.AnEntity(), 3009, 5); }}},
        {"lcPropPutFloat", {none, [](T& t) { lcPropPutFloat(t.AnEntity(), 3121, 99); }}},
        {"lcPropPutStr", {none, [](T& t) { lcPropPutStr(t.AnEntity(), 3003, u"0,0,255"); }}},
        {"lcPropPutHandle", {none, [](T& t) { lcPropPutHandle(t.AnEntity(), 3013, t.Layer(u"VIDE")); }}},
        {"lcDeleteDrawing", {none, [](T& t) { lcDeleteDrawing(t.Drawing()); }}},
        {"lcDrwNew", {none, [](T& t) { lcDrwNew(t.Drawing(), u"", 0); }}},
        {"lcDrwLoad",
         {SaveAnotherDrawing,
          [](T& t) { lcDrwLoad(t.Drawing(), reinterpret_cast<LcText>(t.file.utf16()), nullptr, 0); }}},
        {"lcDrwInsert",
         {SaveAnotherDrawing,
          [](T& t) { lcDrwInsert(t.Drawing(), reinterpret_cast<LcText>(t.file.utf16()), 2, nullptr); }}},
        {"lcDrwPurge", {none, [](T& t) { lcDrwPurge(t.Drawing()); }}},
        {"lcDrwAddLayer", {none, [](T& t) { lcDrwAddLayer(t.Drawing(), u"NOUVEAU", u"3", 0, 0); }}},
        {"lcDrwAddTextStyle", {none, [](T& t) { lcDrwAddTextStyle(t.Drawing(), u"STYLE2", u"Arial"); }}},
        {"lcDrwAddBlock", {none, [](T& t) { lcDrwAddBlock(t.Drawing(), u"BLOC2", 0, 0); }}},
        {"lcDrwAddBlockFromDrw",
         {[](T& t) {
              // The source drawing is never held, so building the block VENU in it is not affected
              // by the hold placed later on the drawing under test.
              t.source = lcCreateDrawing();
              lcBlockAddLine(lcDrwAddBlock(t.source, u"VENU", 0, 0), 0, 0, 1, 1);
          },
          [](T& t) { lcDrwAddBlockFromDrw(t.Drawing(), u"VENU", t.source, 1, 0); }}},
        {"lcDrwAddBlockFile",
         {[](T& t) {
              t.file = t.folder.filePath(QStringLiteral("bloc.dxf"));
              const LcHandle other = lcCreateDrawing();
              lcBlockAddLine(lcDrwGetFirstObject(other, 5), 0, 0, 1, 0);
              lcDrwSave(other, reinterpret_cast<LcText>(t.file.utf16()), 0, 0);
              lcDeleteDrawing(other);
          },
          [](T& t) { lcDrwAddBlockFile(t.Drawing(), u"FICHIER", reinterpret_cast<LcText>(t.file.utf16()), 0, 0); }}},
        {"lcDrwDeleteObject", {none, [](T& t) { lcDrwDeleteObject(t.Drawing(), t.Layer(u"VIDE")); }}},
        {"lcDrwClearXData",
         {[](T& t) { lcPropPutStr(t.AnEntity(), 3033, u"donnée"); }, [](T& t) { lcDrwClearXData(t.Drawing()); }}},
        {"lcDrwSortObjects",
         {[](T& t) { lcDrwAddLayer(t.Drawing(), u"AA", u"1", 0, 0); }, [](T& t) { lcDrwSortObjects(t.Drawing(), 1); }}},
        {"lcLayerClear", {none, [](T& t) { lcLayerClear(t.Layer(u"AUTRE"), t.Model()); }}},
        {"lcBlockClear", {none, [](T& t) { lcBlockClear(t.Block(), 0); }}},
        {"lcBlockAddPoint", {none, [](T& t) { lcBlockAddPoint(t.Model(), 1, 2); }}},
        {"lcBlockAddPolyline", {none, [](T& t) { lcBlockAddPolyline(t.Model(), 0, 0, 0); }}},
        {"lcBlockAddRect", {none, [](T& t) { lcBlockAddRect(t.Model(), 1, 1, 2, 2, 0, 0); }}},
        {"lcBlockAddText2", {none, [](T& t) { lcBlockAddText2(t.Model(), u"x", 1, 1, 0, 1, 0, 0, 0); }}},
        {"lcBlockAddBlockRef", {none, [](T& t) { lcBlockAddBlockRef(t.Model(), t.Block(), 3, 3, 1, 0); }}},
        {"lcBlockAddHatch", {none, [](T& t) { lcBlockAddHatch(t.Model(), u"SOLID", u"", 1, 0); }}},
        {"lcBlockAddClone", {none, [](T& t) { lcBlockAddClone(t.Model(), t.AnEntity()); }}},
        {"lcBlockSelMove", {none, [](T& t) { lcBlockSelMove(t.Model(), 5, 5, 0, 0); }}},
        {"lcEntErase", {none, [](T& t) { lcEntErase(t.AnEntity(), 1); }}},
        {"lcEntRotate", {none, [](T& t) { lcEntRotate(t.AnEntity(), 0, 0, 1); }}},
        {"lcEntExplode", {none, [](T& t) { lcEntExplode(t.AReference(), 0); }}},
        {"lcEntToBottom", {none, [](T& t) { lcEntToBottom(lcPlineGetVer(t.APolyline(), 0) ? t.APolyline() : 0); }}},
        {"lcEntCopyBase",
         {[](T& t) { t.made = lcBlockAddLine(t.Model(), 40, 40, 41, 41); lcPropPutStr(t.made, 3003, u"1,2,3"); },
          [](T& t) { lcEntCopyBase(t.AnEntity(), t.made); }}},
        {"lcPlineAddVer", {none, [](T& t) { lcPlineAddVer(t.APolyline(), 0, 50, 50); }}},
        {"lcPlineAddVer2", {none, [](T& t) { lcPlineAddVer2(t.APolyline(), 0, 50, 50, 0.5, 0, 0); }}},
        {"lcPlineReverse", {none, [](T& t) { lcPlineReverse(t.APolyline()); }}},
        {"lcMlineAddVer",
         {[](T& t) { t.made = lcBlockAddMline(t.Model(), 0); }, [](T& t) { lcMlineAddVer(t.made, 0, 1, 1); }}},
        {"lcHatchBoundStart",
         {[](T& t) { t.made = lcBlockAddHatch(t.Model(), u"SOLID", u"", 1, 0); },
          [](T& t) {
              // Starting a boundary closes no loop, and loops are what the fingerprint counts for
              // a hatch, so the row goes on to a closed loop of three points. In the refused run
              // several of these calls can be refused, which is why the test asks for at least one
              // refusal and not exactly one.
              lcHatchBoundStart(t.made);
              lcHatchBoundPoint(t.made, 0, 0);
              lcHatchBoundPoint(t.made, 1, 0);
              lcHatchBoundPoint(t.made, 1, 1);
              lcHatchBoundEndLoop(t.made);
              lcHatchBoundEnd(t.made);
          }}},
        {"lcHatchBoundPoint",
         {[](T& t) {
              t.made = lcBlockAddHatch(t.Model(), u"SOLID", u"", 1, 0);
              // The boundary is opened in the preparation so that the first call made under the
              // hold is lcHatchBoundPoint itself.
              lcHatchBoundStart(t.made);
          },
          [](T& t) { lcHatchBoundPoint(t.made, 0, 0); lcHatchBoundPoint(t.made, 2, 0); lcHatchBoundPoint(t.made, 2, 2); lcHatchBoundEndLoop(t.made); }}},
        {"lcHatchBoundEndLoop",
         {[](T& t) {
              // Everything up to the third point is done while the drawing is free, leaving the
              // closing of the loop as the first call to be refused or passed.
              t.made = lcBlockAddHatch(t.Model(), u"SOLID", u"", 1, 0);
              lcHatchBoundStart(t.made);
              lcHatchBoundPoint(t.made, 0, 0);
              lcHatchBoundPoint(t.made, 3, 0);
              lcHatchBoundPoint(t.made, 3, 3);
          },
          [](T& t) { lcHatchBoundEndLoop(t.made); lcHatchBoundEnd(t.made); }}},
        {"lcBlockAddTIN", {none, [](T& t) { lcBlockAddTIN(t.Model()); }}},
        {"lcBlkRefAddAtt", {none, [](T& t) { lcBlkRefAddAtt(t.AReference(), u"TAG", u"", u"v", 1, 1, 1, 0); }}},
        {"lcTinAddPoint",
         {[](T& t) { t.made = lcBlockAddTIN(t.Model()); }, [](T& t) { lcTinAddPoint(t.made, 0, 1, 2, 3); }}},
        {"lcRPlanAddVer",
         {[](T& t) { t.made = lcBlockAddRPlan(t.Model()); }, [](T& t) { ENGINE_FN(lcRPlanAddVer)(t.made, 1, 1); }}},
        {"lcRPlanSetCurve",
         {[](T& t) {
              t.made = lcBlockAddRPlan(t.Model());
              // Three vertices with a corner at (10, 0): the change sets the curve on index 1, the
              // middle one, which has a neighbour on each side.
              ENGINE_FN(lcRPlanAddVer)(t.made, 0, 0);
              ENGINE_FN(lcRPlanAddVer)(t.made, 10, 0);
              ENGINE_FN(lcRPlanAddVer)(t.made, 10, 10);
          },
          [](T& t) { ENGINE_FN(lcRPlanSetCurve)(ENGINE_FN(lcRPlanGetVer)(t.made, 1), 2); }}},
        {"lcRPlanSetPos",
         {[](T& t) {
              t.made = lcBlockAddRPlan(t.Model());
              ENGINE_FN(lcRPlanAddVer)(t.made, 0, 0);
          },
          [](T& t) { ENGINE_FN(lcRPlanSetPos)(ENGINE_FN(lcRPlanGetVer)(t.made, 0), 5, 5); }}},
        {"lcRPlanDeleteVer",
         {[](T& t) {
              t.made = lcBlockAddRPlan(t.Model());
              // The one vertex to delete. It must survive the refused run, because the second run
              // looks up index 0 again.
              ENGINE_FN(lcRPlanAddVer)(t.made, 0, 0);
          },
          [](T& t) { ENGINE_FN(lcRPlanDeleteVer)(t.made, ENGINE_FN(lcRPlanGetVer)(t.made, 0)); }}},
        {"lcBlockAddLine", {none, [](T& t) { lcBlockAddLine(t.Model(), 0, 0, 1, 2); }}},
        {"lcBlockAddCircle", {none, [](T& t) { lcBlockAddCircle(t.Model(), 0, 0, 1); }}},
        {"lcBlockAddArc", {none, [](T& t) { lcBlockAddArc(t.Model(), 0, 0, 1, 0, 1); }}},
        {"lcBlockAddEllipse", {none, [](T& t) { lcBlockAddEllipse(t.Model(), 0, 0, 2, 1, 0); }}},
        {"lcBlockAddMText", {none, [](T& t) { lcBlockAddMText(t.Model(), u"m", 0, 0, 5, 1, 0); }}},
        {"lcBlockAddAttDef", {none, [](T& t) { ENGINE_FN(lcBlockAddAttDef)(t.Model(), u"T", u"P", u"D", 0, 0, 1, 0); }}},
        {"lcBlockAddFace", {none, [](T& t) { lcBlockAddFace(t.Model()); }}},
        {"lcBlockAddMline", {none, [](T& t) { lcBlockAddMline(t.Model(), 0); }}},
        {"lcBlockAddXline", {none, [](T& t) { lcBlockAddXline(t.Model()); }}},
        {"lcBlockAddTextWin", {none, [](T& t) { lcBlockAddTextWin(t.Model()); }}},
        {"lcBlockAddArcText", {none, [](T& t) { lcBlockAddArcText(t.Model()); }}},
        {"lcBlockAddImageRef", {none, [](T& t) { lcBlockAddImageRef(t.Model()); }}},
        {"lcBlockAddEcw", {none, [](T& t) { lcBlockAddEcw(t.Model()); }}},
        {"lcBlockAddViewport", {none, [](T& t) { lcBlockAddViewport(t.Model()); }}},
        {"lcBlockAddBezier", {none, [](T& t) { lcBlockAddBezier(t.Model()); }}},
        {"lcBlockAddLeader", {none, [](T& t) { lcBlockAddLeader(t.Model()); }}},
        {"lcBlockAddRPlan", {none, [](T& t) { lcBlockAddRPlan(t.Model()); }}},
        {"lcBlockAddDimRot", {none, [](T& t) { lcBlockAddDimRot(t.Model()); }}},
        {"lcBlockAddDimAli", {none, [](T& t) { lcBlockAddDimAli(t.Model()); }}},
        {"lcBlockAddDimOrd", {none, [](T& t) { lcBlockAddDimOrd(t.Model()); }}},
        {"lcBlockAddDimRad", {none, [](T& t) { lcBlockAddDimRad(t.Model()); }}},
        {"lcBlockAddDimDia", {none, [](T& t) { lcBlockAddDimDia(t.Model()); }}},
        {"lcBlockAddDimAng", {none, [](T& t) { lcBlockAddDimAng(t.Model()); }}},
    };
    return rows;
}

// A change the fingerprint cannot see, still refused on a held drawing.
const QSet<QString>& ChangingUnseen()
{
    // These have no row in Changing, where a run that leaves the fingerprint unchanged fails.
    // ChangesTheFingerprintCannotSeeAreRefusedInTheUsersTurn checks them by their return values,
    // and a name added here needs a check there.
    static const QSet<QString> names{"lcEntUpdate", "lcHatchBoundEnd"};
    return names;
}

TEST_F(EveryEntryPoint, EachIsKnownToChangeTheContentOrNot)
{
    const QStringList declared = DeclaredEntryPoints();
    // Guards the loop below: with a header that was not found or a pattern that no longer matches,
    // the list would be nearly empty and the test would pass without checking anything.
    ASSERT_GT(declared.size(), 150);
    for (const QString& name : declared)
        // The registrations of the event callbacks change nothing drawn.
        EXPECT_TRUE(name.startsWith(u"lcOnEvent") || Looking().contains(name) || Changing().count(name)
                    || ChangingUnseen().contains(name))
            << qPrintable(name) << " is neither a change nor a look";
    // The way back: a row whose entry point is gone from the header, or whose name is misspelt,
    // fails here.
    for (const auto& [name, row] : Changing())
        EXPECT_TRUE(declared.contains(name)) << qPrintable(name);
}

// Kept apart from EveryEntryPoint so that the plain TEST_F tests can use the same helpers without
// a parameter.
class EveryChangingEntryPoint : public EveryEntryPoint, public ::testing::WithParamInterface<QString> {};

}  // namespace

// GoogleTest looks for PrintTo in the namespace of the argument's type. QString lives in the
// global namespace, or in Qt's own when Qt is built with one, so the anonymous namespace is closed
// around this function and opened again after it.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}
QT_END_NAMESPACE

namespace {

TEST_P(EveryChangingEntryPoint, IsRefusedInTheUsersTurnAndPassesForTheRun)
{
    const auto& [prepare, change] = Changing().at(GetParam());
    // Comes before the first fingerprint and before the hold, so whatever it makes is part of the
    // starting state and raises no refusal.
    prepare(*this);
    const QStringList before = Fingerprint(drawing);
    ASSERT_EQ(lcDrwSetBusy(drawing, 2), 1);
    change(*this);
    // Chiefly for the lcDeleteDrawing row: a drawing deleted in spite of the hold could not answer
    // level 2. It also shows that the refused call did not loosen the hold.
    EXPECT_EQ(lcDrwGetBusy(drawing), 2) << "the drawing is still there";
    const QStringList refused = Fingerprint(drawing);
    EXPECT_TRUE(refused == before) << Difference(before, refused);
    EXPECT_GE(Refused().count, 1);
    EXPECT_EQ(Refused().lastSource, 2);
    // The code is read after a whole fingerprint was taken, so the test also relies on those
    // successful reads leaving the last error in place.
    EXPECT_EQ(lcGetErrorCode(), 9);

    // The run's own call, while the drawing is held for it.
    lcDrwSetBusy(drawing, 1);
    Refused() = Refusals();
    change(*this);
    // After the lcDeleteDrawing row there is no drawing left to read, so the comparison is made
    // only while the drawing still answers that it is held.
    if (lcDrwGetBusy(drawing) == 1) {
        EXPECT_TRUE(Fingerprint(drawing) != before) << "the run's own call changed nothing";
    }
    EXPECT_EQ(Refused().count, 0);
    if (source)
        lcDeleteDrawing(source);
    // TearDown goes on to use the drawing's handle, so the deleted one is replaced by a new empty
    // drawing.
    if (GetParam() == QLatin1String("lcDeleteDrawing"))
        drawing = lcCreateDrawing();
}

// Called while the tests are registered. It builds the whole table of Changing but runs none of
// its lambdas, so no engine is needed yet.
std::vector<QString> ChangingNames()
{
    std::vector<QString> names;
    for (const auto& [name, row] : Changing())
        names.push_back(name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryChangingEntryPoint, ::testing::ValuesIn(ChangingNames()),
                         [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });

TEST_F(EveryEntryPoint, ChangesTheFingerprintCannotSeeAreRefusedInTheUsersTurn)
{
    lcDrwSetBusy(drawing, 2);
    EXPECT_EQ(lcEntUpdate(AnEntity()), 0);
    EXPECT_EQ(lcGetErrorCode(), 9);
    // The flattened vertex list is a way of reading them.
    EXPECT_EQ(lcPlineSimple(APolyline(), 1, 0), 1);
    EXPECT_EQ(lcPlineSimple(APolyline(), 0, 0), 1);
    const LcHandle hatch = lcBlockAddHatch(modelSpace(), u"SOLID", u"", 1, 0);
    EXPECT_EQ(hatch, 0u);
    // The hatch is prepared as the run would do it, up to the closed loop, so that lcHatchBoundEnd
    // is the one step left to try at level 2.
    lcDrwSetBusy(drawing, 1);
    const LcHandle filled = lcBlockAddHatch(modelSpace(), u"SOLID", u"", 1, 0);
    lcHatchBoundStart(filled);
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}})
        lcHatchBoundPoint(filled, x, y);
    lcHatchBoundEndLoop(filled);
    lcDrwSetBusy(drawing, 2);
    EXPECT_EQ(lcHatchBoundEnd(filled), 0);
    EXPECT_EQ(lcGetErrorCode(), 9);
    // lcEntUpdate, lcBlockAddHatch and lcHatchBoundEnd, one each. The two lcPlineSimple calls and
    // everything done at level 1 add nothing.
    EXPECT_EQ(Refused().count, 3);
    lcDrwSetBusy(drawing, 1);
    EXPECT_EQ(lcEntUpdate(AnEntity()), 1);
    // Succeeds on the same hatch that was refused above, so the refusal left the open boundary as
    // it was.
    EXPECT_EQ(lcHatchBoundEnd(filled), 1);
}

TEST_F(EveryEntryPoint, ViewsAndWindowsStayWritableInTheUsersTurn)
{
    lcDrwSetBusy(drawing, 2);
    // The same lcPropPutBool is refused when given a layer, as its row in Changing shows. What
    // counts is the object it writes to: a view is a way of looking, not content.
    EXPECT_EQ(lcPropPutBool(view(), 1381, 1), 1);
    EXPECT_EQ(Refused().count, 0);
    // Deselecting is allowed too, in keeping with PropertiesOf, which leaves the selection out of
    // the content.
    EXPECT_EQ(lcBlockSelectEnt(modelSpace(), AnEntity(), 0), 1);
}

} // namespace
