// EditCommandTest.cpp: the editing commands of an engine window (301-323)
// driven through the command strip: what they do to the geometry, the
// events 26-31 they raise first (a non-zero answer keeps the entity), the
// selection they ask for, and undo / redo of each of them.
#include "WindowTestFixture.h"

#include "drawing/binding/EngineBinding.h"

#include <QLineEdit>

#include <cmath>

using namespace windowtest;

namespace {

// Drives an engine window's editing commands as a user would, by starting a command and typing its
// answers in the strip, then checks the drawing through property reads. The fixture's callbacks
// write into one shared record, so a test can compare the geometry with the events raised and find
// the entities a command made. Most tests follow one path: build entities, select or pick them,
// run the command, check coordinates and handles, then undo with 304 and sometimes redo with 305.
// Undo and redo are expected to revive the same handles, so tests keep a handle after its entity
// is erased. The last part runs a table of cases over polylines made of two paths.
constexpr double kPi = 3.14159265358979323846;

// What the callbacks saw since SetUp or the last manual reset. The counters count events raised,
// including those answered with a refusal. lastA to lastC are shared by the move, rotate and scale
// callbacks, so they hold only the arguments of the latest of these events.
struct EditRecord {
    std::vector<LcHandle> added;
    int erase = 0, move = 0, rotate = 0, scale = 0, mirror = 0, grip = 0;
    double lastA = 0, lastB = 0, lastC = 0;
    // Zero means no refusal, as long as no event carries a null handle.
    LcHandle refuse = 0;           // the entity every "before" event refuses
    // Starts at -1 so that a reported count of 0 can be told from no event at all.
    int selectionEvents = 0, lastSelectionCount = -1;
};

// The callbacks are lambdas without captures and receive no user data, so they can reach the
// test's state only through a global such as this one.
EditRecord& E()
{
    static EditRecord r;
    return r;
}

// Sets the return code the engine reads after a "before" event: 1 keeps the entity as it is, 0
// lets the edit go on. Each callback for such an event has to call it, or the refusal tests lose
// their effect for that event.
void Answer(LcHandle e)
{
    lcEventReturnCode(e == E().refuse ? 1 : 0);
}

class EditCommands : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The record is static and outlives each test, so it is cleared here, after the base setup
        // and before the callbacks are connected. Indexes into `added` therefore start from zero
        // in every test.
        E() = EditRecord();
        // The new entity's handle arrives as a 32-bit integer and is cast back. This event gets no
        // answer, so creation is not refused here.
        lcOnEventAddEntity([](LcHandle, int32_t, int32_t e) { E().added.push_back(LcHandle(e)); });
        lcOnEventEntErase([](LcHandle e) { ++E().erase; Answer(e); });
        lcOnEventEntMove([](LcHandle e, double dx, double dy, LcBool) {
            ++E().move;
            E().lastA = dx;
            E().lastB = dy;
            Answer(e);
        });
        // Base point in lastA and lastB, angle in lastC. The angle arrives in radians although the
        // strip takes degrees.
        lcOnEventEntRotate([](LcHandle e, double x, double y, double a, LcBool) {
            ++E().rotate;
            E().lastA = x;
            E().lastB = y;
            E().lastC = a;
            Answer(e);
        });
        lcOnEventEntScale([](LcHandle e, double, double, double f, LcBool) {
            ++E().scale;
            E().lastC = f;
            Answer(e);
        });
        lcOnEventEntMirror([](LcHandle e, double, double, double, double, LcBool) { ++E().mirror; Answer(e); });
        lcOnEventGripMove([](LcHandle e, double, double, LcBool) { ++E().grip; Answer(e); });
        lcOnEventSelection([](LcHandle, int32_t, int32_t count, int32_t, int32_t, int32_t) {
            ++E().selectionEvents;
            E().lastSelectionCount = count;
        });
    }
    // The engine keeps the callbacks outside the fixture object, so the ones that answer for an
    // entity are disconnected before the base class takes the window down.
    void TearDown() override
    {
        lcOnEventEntErase(nullptr);
        lcOnEventEntMove(nullptr);
        lcOnEventEntRotate(nullptr);
        lcOnEventEntScale(nullptr);
        lcOnEventEntMirror(nullptr);
        lcOnEventGripMove(nullptr);
        WindowFixture::TearDown();
    }

    // Runs a command and types each text in the strip ("" is a bare Enter).
    void run(int command, std::initializer_list<const char*> typed)
    {
        lcWndExeCommand(window, command, 0);
        for (const char* t : typed)
            typeLine(QString::fromUtf8(t));
    }
    // Draws a line with command 202: two points, then a bare Enter to end the command, which would
    // otherwise go on asking for points. The handle comes from the add event. Returns 0 if no
    // entity was added, rather than the handle of an older one.
    LcHandle line(double x1, double y1, double x2, double y2)
    {
        const size_t before = E().added.size();
        run(202, {});
        typeLine(QStringLiteral("%1,%2").arg(x1).arg(y1));
        typeLine(QStringLiteral("%1,%2").arg(x2).arg(y2));
        typeLine(QString());
        return E().added.size() > before ? E().added.back() : 0;
    }
    // Marks entities directly in model space, without a pick in the window. It adds to whatever is
    // already selected.
    void select(std::initializer_list<LcHandle> entities)
    {
        for (LcHandle e : entities)
            lcBlockSelectEnt(modelSpace(), e, 1);
    }
    // Reads the position from the vertex's own handle, so it shows the stored geometry at the time
    // of the call. Tests call it again after each undo or redo.
    static QPointF Vertex(LcHandle pl, int i)
    {
        const LcHandle v = lcPlineGetVer(pl, i);
        return QPointF(lcPropGetFloat(v, 5001), lcPropGetFloat(v, 5002));
    }
    static QPointF Start(LcHandle l) { return QPointF(lcPropGetFloat(l, 3121), lcPropGetFloat(l, 3122)); }
    static QPointF End(LcHandle l) { return QPointF(lcPropGetFloat(l, 3124), lcPropGetFloat(l, 3125)); }
    // Property 3027 is the erased flag. It is read on erased entities too, which is how a test
    // sees undo bring back the same handle.
    static bool Live(LcHandle e) { return !lcPropGetBool(e, 3027); }
    // Lists the entities in drawing order, first to last, with erased ones left out. Later
    // entities lie above earlier ones, so this also checks the result of the order command.
    std::vector<LcHandle> walk() const
    {
        std::vector<LcHandle> out;
        for (LcHandle e = lcBlockGetFirstEnt(modelSpace()); e; e = lcBlockGetNextEnt(modelSpace(), e))
            out.push_back(e);
        return out;
    }
    // The entities made since `from` (event 20), still live.
    std::vector<LcHandle> madeSince(size_t from) const
    {
        std::vector<LcHandle> out;
        for (size_t i = from; i < E().added.size(); ++i)
            if (Live(E().added[i]))
                out.push_back(E().added[i]);
        return out;
    }
};

// Evaluates the point once and compares within 1e-9, since rotations and intersections are not
// exact in floating point. The do/while makes it a single statement, usable after an if without
// braces.
#define EXPECT_POINT(p, X, Y)                                                                                      \
    do {                                                                                                          \
        const QPointF q_ = (p);                                                                                   \
        EXPECT_NEAR(q_.x(), (X), 1e-9);                                                                           \
        EXPECT_NEAR(q_.y(), (Y), 1e-9);                                                                           \
    } while (0)

} // namespace

// ------------------------------------------------------------------ moves

struct TransformCase {
    const char* name;
    int command;
    std::vector<const char*> typed;
    double x, y;              // where vertex (10, 0) goes
    // A pointer to member, so one loop can check a different counter for each row.
    int EditRecord::*event;   // the "before" event it raises
};

TEST_F(EditCommands, TransformsMoveTheVertexRaiseTheirEventAndUndo)
{
    // Expected places for the vertex (10, 0): a quarter turn about the origin gives (0, 10); the
    // point 0,-3 lies at -90 degrees from the base, giving (0, -10); the mirror axis through (0,
    // 0) and (0, 10) flips x to -10. The bare Enter in the mirror row answers the question asked
    // after the axis, and the original entity itself is mirrored.
    const TransformCase cases[] = {
        {"move", 308, {"0,0", "5,2"}, 15, 2, &EditRecord::move},
        {"rotate", 309, {"0,0", "90"}, 0, 10, &EditRecord::rotate},
        {"rotate by point", 309, {"0,0", "0,-3"}, 0, -10, &EditRecord::rotate},
        {"scale", 310, {"0,0", "2"}, 20, 0, &EditRecord::scale},
        {"mirror", 311, {"0,0", "0,10", ""}, -10, 0, &EditRecord::mirror},
    };
    const LcHandle pl = addRedPolyline({{10, 0}, {10, 5}});
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row expects exactly one event, so counts from the row before must not remain.
        E().move = E().rotate = E().scale = E().mirror = 0;
        // Repeated for each row because a transform command leaves nothing selected when it ends.
        select({pl});
        lcWndExeCommand(window, c.command, 0);
        for (const char* t : c.typed)
            typeLine(QString::fromUtf8(t));
        EXPECT_EQ(E().*c.event, 1);
        EXPECT_POINT(Vertex(pl, 0), c.x, c.y);
        EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
        lcWndExeCommand(window, 304, 0);
        EXPECT_POINT(Vertex(pl, 0), 10, 0);
        EXPECT_POINT(Vertex(pl, 1), 10, 5);
        lcWndExeCommand(window, 305, 0);
        EXPECT_POINT(Vertex(pl, 0), c.x, c.y);
        // Undoes the redo, so that the next row starts again from (10, 0).
        lcWndExeCommand(window, 304, 0);
    }
}

TEST_F(EditCommands, EventAnswersGiveTheArgumentsAndARefusalKeepsThatEntity)
{
    const LcHandle a = addRedPolyline({{0, 0}, {1, 0}});
    const LcHandle b = addRedPolyline({{0, 5}, {1, 5}});
    E().refuse = a;
    select({a, b});
    run(308, {"0,0", "5,2"});
    // The event is raised for both entities; the refusal holds back only the one that gave it. So
    // a stays at (0, 0) while b goes from (0, 5) to (5, 7).
    EXPECT_EQ(E().move, 2);
    EXPECT_DOUBLE_EQ(E().lastA, 5);
    EXPECT_DOUBLE_EQ(E().lastB, 2);
    EXPECT_POINT(Vertex(a, 0), 0, 0);
    EXPECT_POINT(Vertex(b, 0), 5, 7);
    select({a, b});
    run(309, {"1,1", "90"});
    EXPECT_DOUBLE_EQ(E().lastA, 1);
    EXPECT_DOUBLE_EQ(E().lastB, 1);
    // 90 typed in the strip reaches the callback as pi / 2.
    EXPECT_NEAR(E().lastC, kPi / 2, 1e-12);
    EXPECT_POINT(Vertex(a, 0), 0, 0);
    // Erase: refused for a, done for b.
    select({a, b});
    run(307, {});
    EXPECT_TRUE(Live(a));
    EXPECT_FALSE(Live(b));
}

TEST_F(EditCommands, CopyMakesNewEntitiesAtEachDestination)
{
    const LcHandle pl = addRedPolyline({{10, 0}, {10, 5}});
    select({pl});
    // The first point is the base and each later one a destination; the bare Enter ends the
    // series. Both copies are measured from the base, not from the previous copy: (10, 0) goes to
    // (10, 5) and then to (10, 10), not (10, 15).
    run(306, {"0,0", "0,5", "0,10", ""});
    const std::vector<LcHandle> made = madeSince(0);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_POINT(Vertex(made[0], 0), 10, 5);
    EXPECT_POINT(Vertex(made[1], 0), 10, 10);
    EXPECT_POINT(Vertex(pl, 0), 10, 0);
    EXPECT_EQ(lcPropGetQString(made[0], 3003), QStringLiteral("255,0,0"));
    // One undo step per placement.
    lcWndExeCommand(window, 304, 0);
    // A single undo takes away only the last placement, so the first copy is still live.
    EXPECT_EQ(madeSince(0).size(), 1u);
}

TEST_F(EditCommands, WithoutSelectionTheCommandAsksForOneAndReportsItsEnd)
{
    const LcHandle pl = addRedPolyline({{0, 0}, {10, 0}});
    lcWndExeCommand(window, 308, 0);
    EXPECT_TRUE(prompt().contains(QStringLiteral("sélectionnez"))) << prompt().toStdString();
    typeLine(QStringLiteral("5,0"));   // a point of the polyline picks it
    EXPECT_TRUE(lcPropGetBool(pl, 3029));
    EXPECT_EQ(E().selectionEvents, 0) << "picks inside a command raise no selection event";
    // This Enter closes the picking; the next two lines are then read as base point and
    // destination.
    typeLine(QString());
    typeLine(QStringLiteral("0,0"));
    typeLine(QStringLiteral("0,3"));
    EXPECT_POINT(Vertex(pl, 0), 0, 3);
    EXPECT_FALSE(lcPropGetBool(pl, 3029));
    // The one event comes from the end of the command, which drops the selection and so reports a
    // count of 0.
    EXPECT_EQ(E().selectionEvents, 1);
    EXPECT_EQ(E().lastSelectionCount, 0);
    // Abandoned: the picks are unselected without an event.
    lcWndExeCommand(window, 308, 0);
    // The polyline now lies at y = 3 after the move, so the pick point follows it.
    typeLine(QStringLiteral("5,3"));
    EXPECT_TRUE(lcPropGetBool(pl, 3029));
    QTest::keyClick(canvas(), Qt::Key_Escape);
    EXPECT_FALSE(lcPropGetBool(pl, 3029));
    // Still the one event from the first command; Escape added none.
    EXPECT_EQ(E().selectionEvents, 1);
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
    // A window from right to left takes what it crosses.
    lcWndExeCommand(window, 307, 0);
    // Nothing lies at (6, 6), so the point opens a window instead of picking. The second corner is
    // to its left, and the box from x = 4 to 6 crosses the polyline without containing it, since
    // that runs from 0 to 10.
    typeLine(QStringLiteral("6,6"));
    typeLine(QStringLiteral("4,1"));
    typeLine(QString());
    EXPECT_FALSE(Live(pl));
}

// ------------------------------------------------------------------ erase, clipboard, order

TEST_F(EditCommands, EraseUndoBringsTheSameEntityBackInItsPlace)
{
    const LcHandle a = addRedPolyline({{0, 0}, {1, 0}});
    const LcHandle b = addRedPolyline({{0, 1}, {1, 1}});
    const LcHandle c = addRedPolyline({{0, 2}, {1, 2}});
    select({b});
    run(307, {});
    EXPECT_EQ(E().erase, 1);
    // The refusal handle is 0 here, so the erase goes through and b leaves the walk.
    EXPECT_EQ(walk(), (std::vector<LcHandle>{a, c}));
    lcWndExeCommand(window, 304, 0);
    EXPECT_TRUE(prompt().startsWith(QStringLiteral("Défaire"))) << prompt().toStdString();
    // Checks position as well as presence: b must return between a and c, not at the end.
    EXPECT_EQ(walk(), (std::vector<LcHandle>{a, b, c}));
    lcWndExeCommand(window, 305, 0);
    EXPECT_EQ(walk(), (std::vector<LcHandle>{a, c}));
    lcWndExeCommand(window, 305, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Rien à refaire"));
    // A new edit empties the redo side.
    lcWndExeCommand(window, 304, 0);
    select({a});
    run(307, {});
    lcWndExeCommand(window, 305, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Rien à refaire"));
}

TEST_F(EditCommands, UndoOfADrawingCommandErasesWhatItMade)
{
    run(205, {"0,0", "10,0", "10,10", ""});
    ASSERT_EQ(E().added.size(), 1u);
    const LcHandle pl = E().added.back();
    lcWndExeCommand(window, 304, 0);
    EXPECT_FALSE(Live(pl));
    lcWndExeCommand(window, 305, 0);
    EXPECT_TRUE(Live(pl));
    // The redo revives the same handle with its three vertices instead of drawing a new polyline.
    EXPECT_EQ(lcPropGetInt(pl, 3302), 3);
}

TEST_F(EditCommands, CutAndPasteGoThroughTheClipboardIntoAnotherDrawing)
{
    const LcHandle layer = lcDrwAddLayer(drawing, QStringLiteral("PARCELLE"), QStringLiteral("3"), 0, 0);
    const LcHandle pl = addRedPolyline({{10, 20}, {30, 20}, {30, 40}});
    lcPropPutHandle(pl, 3013, layer);
    lcPropPutStr(pl, 3033, QStringLiteral("LOT=7\u00FF"));
    select({pl});
    run(301, {});
    EXPECT_FALSE(Live(pl));
    EXPECT_EQ(E().erase, 1);
    // The base point is the lower-left corner of what was copied.
    run(303, {"100,100"});
    std::vector<LcHandle> made = madeSince(0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_POINT(Vertex(made[0], 0), 100, 100);
    EXPECT_POINT(Vertex(made[0], 2), 120, 120);
    EXPECT_EQ(lcPropGetHandle(made[0], 3013), layer);
    EXPECT_EQ(lcPropGetQString(made[0], 3033), QStringLiteral("LOT=7\u00FF"));

    QWidget host;
    host.resize(300, 200);
    // A second window and drawing that know nothing of the layer, so the paste has to bring the
    // layer along as well.
    const LcHandle w2 = lcCreateWindow(&host, 0, 0, 0, 300, 200);
    const LcHandle d2 = lcCreateDrawing();
    lcDrwNew(d2, u"", w2);
    host.show();
    lcWndExeCommand(w2, 303, 0);
    // typeLine writes to the fixture's window, so the strip of this one is looked up by its object
    // name and fed by hand.
    QLineEdit* input = host.findChild<QLineEdit*>(QStringLiteral("velcadInput"));
    ASSERT_NE(input, nullptr);
    input->setText(QStringLiteral("0,0"));
    QTest::keyClick(input, Qt::Key_Return);
    // The add callback is not tied to a window, so the entity pasted in the second drawing lands
    // in the same record.
    const LcHandle pasted = E().added.back();
    EXPECT_EQ(lcPropGetHandle(pasted, 3018), d2);
    // Compared by name, not by handle, because the layer belongs to the other drawing. With the
    // corner (10, 20) placed at the origin, vertex (30, 20) becomes (20, 0).
    EXPECT_EQ(lcPropGetQString(lcPropGetHandle(pasted, 3013), 1002), QStringLiteral("PARCELLE"));
    EXPECT_POINT(Vertex(pasted, 1), 20, 0);
    lcDeleteDrawing(d2);
}

TEST_F(EditCommands, OrderPutsTheSelectionAboveOrBelowTheOthers)
{
    const LcHandle a = addRedPolyline({{0, 0}, {1, 0}});
    const LcHandle b = addRedPolyline({{0, 1}, {1, 1}});
    const LcHandle c = addRedPolyline({{0, 2}, {1, 2}});
    select({a});
    // H sends the selection to the end of the walk, on top; B below sends it to the start. Each
    // run is its own undo step, hence the two undos at the end.
    run(316, {"H"});
    EXPECT_EQ(walk(), (std::vector<LcHandle>{b, c, a}));
    select({c});
    run(316, {"B"});
    EXPECT_EQ(walk(), (std::vector<LcHandle>{c, b, a}));
    lcWndExeCommand(window, 304, 0);
    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(walk(), (std::vector<LcHandle>{a, b, c}));
}

// ------------------------------------------------------------------ explode, join, clean

TEST_F(EditCommands, ExplodeReplacesTheReferenceAndUndoBringsItBack)
{
    const LcHandle block = lcDrwAddBlock(drawing, QStringLiteral("BORNE"), 0, 0);
    const LcHandle inner = lcBlockAddPolyline(block, 0, 0, 0);
    lcPlineAddVer(inner, 0, 0, 0);
    lcPlineAddVer(inner, 0, 1, 0);
    // Inserted at (10, 10) with scale 2, so the inner vertex (1, 0) must come out at (12, 10).
    const LcHandle ref = lcBlockAddBlockRef(modelSpace(), block, 10, 10, 2, 0);
    select({ref});
    run(312, {});
    EXPECT_FALSE(Live(ref));
    std::vector<LcHandle> made = madeSince(0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_POINT(Vertex(made[0], 1), 12, 10);
    EXPECT_EQ(walk(), made);
    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(walk(), (std::vector<LcHandle>{ref}));
}

TEST_F(EditCommands, JoinMakesOnePolylineOfLinesThatMeet)
{
    line(0, 0, 10, 0);
    line(10, 10, 10, 0);   // reversed: joined the other way round
    line(10, 10, 0, 10);
    line(0, 10, 0, 0);
    // Touches none of the other four, so join must leave it as the same entity while the square is
    // replaced.
    const LcHandle apart = line(50, 50, 60, 50);
    const size_t before = E().added.size();
    // Does the selecting here: join follows at once and is given no picks.
    lcWndExeCommand(window, 128, 0);
    run(314, {});
    const std::vector<LcHandle> made = madeSince(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(lcPropGetInt(made[0], 3026), 102);
    EXPECT_TRUE(lcPropGetBool(made[0], 3310));
    EXPECT_EQ(lcPropGetInt(made[0], 3302), 4);
    // Area of the 10 by 10 square. With four vertices and the closed flag, it shows that the
    // meeting ends were merged and the reversed line was turned round.
    EXPECT_NEAR(lcPropGetFloat(made[0], 3309), 100, 1e-9);
    EXPECT_EQ(walk(), (std::vector<LcHandle>{apart, made[0]}));
    EXPECT_EQ(E().erase, 4);
}

TEST_F(EditCommands, CleanErasesDuplicatesAndEntitiesWithoutExtent)
{
    const LcHandle a = addRedPolyline({{0, 0}, {5, 0}, {5, 5}});
    const LcHandle twin = addRedPolyline({{0, 0}, {5, 0}, {5, 5}});
    // Both vertices coincide, so the polyline has no extent and is erased with nothing put in its
    // place.
    const LcHandle dot = addRedPolyline({{3, 3}, {3, 3}});
    // The doubled vertex (4, 8) is dropped by replacing the entity: the new one has three vertices
    // and the length 4 + 4 = 8.
    const LcHandle repeated = addRedPolyline({{0, 8}, {4, 8}, {4, 8}, {4, 12}});
    select({a, twin, dot, repeated});
    run(315, {});
    EXPECT_TRUE(Live(a));
    EXPECT_FALSE(Live(twin));
    EXPECT_FALSE(Live(dot));
    EXPECT_FALSE(Live(repeated));
    const std::vector<LcHandle> made = madeSince(0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(lcPropGetInt(made[0], 3302), 3);
    EXPECT_NEAR(lcPropGetFloat(made[0], 3308), 8, 1e-12);
}

// ------------------------------------------------------------------ trim, extend, break

TEST_F(EditCommands, TrimCutsTheClickedPartAtTheEdges)
{
    const LcHandle h = line(0, 0, 10, 0);
    const LcHandle v = line(5, -5, 5, 5);
    const size_t before = E().added.size();
    select({v});
    // The click at x = 8 lies beyond the edge at x = 5, so the part from 5 to 10 goes. The line is
    // replaced by a new one from 0 to 5, and the old handle is no longer live.
    run(318, {"8,0", ""});
    EXPECT_FALSE(Live(h));
    std::vector<LcHandle> made = madeSince(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(lcPropGetInt(made[0], 3026), 101);
    EXPECT_POINT(Start(made[0]), 0, 0);
    EXPECT_POINT(End(made[0]), 5, 0);
    lcWndExeCommand(window, 304, 0);
    EXPECT_TRUE(Live(h));
    EXPECT_FALSE(Live(made[0]));
}

TEST_F(EditCommands, TrimOfACircleBetweenTwoCutsLeavesAnArc)
{
    run(208, {"0,0", "5,0"});
    const LcHandle circle = E().added.back();
    const LcHandle edge = line(-10, 0, 10, 0);
    const size_t before = E().added.size();
    select({edge});
    // The edge cuts the circle at (-5, 0) and (5, 0), and the pick at the top removes the upper
    // half. What remains is an arc of length 5 * pi, half of 2 * pi * 5.
    run(318, {"0,5", ""});
    EXPECT_FALSE(Live(circle));
    const std::vector<LcHandle> made = madeSince(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(lcPropGetInt(made[0], 3026), 104);
    EXPECT_NEAR(lcPropGetFloat(made[0], 3234), 5, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(made[0], 3244), 5 * kPi, 1e-9);
    // What is left is the lower half.
    const double start = lcPropGetFloat(made[0], 3235), sweep = lcPropGetFloat(made[0], 3236);
    // Tests the middle of the arc, so it holds whichever way the arc runs: start pi with sweep pi,
    // or start 0 with sweep -pi, both point straight down.
    EXPECT_NEAR(std::sin(start + sweep / 2), -1, 1e-9);
}

TEST_F(EditCommands, ExtendLengthensTheNearEndToTheEdgeInPlace)
{
    const LcHandle l = line(0, 0, 4, 0);
    const LcHandle wall = line(10, -5, 10, 5);
    select({wall});
    // The pick at x = 3 is nearer the end at 4 than the start at 0, so the end moves to the wall.
    // The entity is kept and its move is announced as a grip event, unlike trim, which replaces
    // it.
    run(319, {"3,0", ""});
    EXPECT_TRUE(Live(l));
    EXPECT_POINT(Start(l), 0, 0);
    EXPECT_POINT(End(l), 10, 0);
    EXPECT_EQ(E().grip, 1);
    lcWndExeCommand(window, 304, 0);
    EXPECT_POINT(End(l), 4, 0);
    // Refused by the program: nothing moves.
    E().refuse = l;
    select({wall});
    run(319, {"3,0", ""});
    EXPECT_POINT(End(l), 4, 0);
}

TEST_F(EditCommands, BreakTakesOutThePartBetweenTwoPoints)
{
    const LcHandle l = line(0, 0, 10, 0);
    const size_t before = E().added.size();
    // The first point both picks the line and marks where the gap begins. The line is replaced by
    // two new ones, 0 to 3 and 6 to 10, in that order.
    run(321, {"3,0", "6,0"});
    EXPECT_FALSE(Live(l));
    const std::vector<LcHandle> made = madeSince(before);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_POINT(End(made[0]), 3, 0);
    EXPECT_POINT(Start(made[1]), 6, 0);
    EXPECT_POINT(End(made[1]), 10, 0);
}

// ------------------------------------------------------------------ offset, fillet, stretch

TEST_F(EditCommands, OffsetOfASquareOutsideAndInside)
{
    const LcHandle square = addRedPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    // Distance, then pairs of a pick and a side point. Outside by 2 gives 14 * 14 = 196, inside
    // gives 6 * 6 = 36. Both picks at (5, 0) hit the original, whose offsets lie 2 away.
    run(320, {"2", "5,0", "5,-3", "5,0", "5,3", ""});
    const std::vector<LcHandle> made = madeSince(0);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NEAR(lcPropGetFloat(made[0], 3309), 196, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(made[1], 3309), 36, 1e-9);
    EXPECT_POINT(Vertex(made[0], 0), -2, -2);
    EXPECT_TRUE(Live(square));
}

TEST_F(EditCommands, FilletRoundsTheCornerOfTwoLines)
{
    const LcHandle a = line(0, 0, 10, 0);
    const LcHandle b = line(0, 10, 0, 0);
    const size_t before = E().added.size();
    // R sets the radius before the two picks. For a right angle the arc touches each line at the
    // radius from the corner, so the ends move to (2, 0) and (0, 2) and the centre is (2, 2).
    run(323, {"R", "2", "5,0", "0,5"});
    EXPECT_POINT(Start(a), 2, 0);
    EXPECT_POINT(End(a), 10, 0);
    EXPECT_POINT(Start(b), 0, 10);
    EXPECT_POINT(End(b), 0, 2);
    const std::vector<LcHandle> made = madeSince(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(lcPropGetInt(made[0], 3026), 104);
    EXPECT_NEAR(lcPropGetFloat(made[0], 3231), 2, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(made[0], 3232), 2, 1e-9);
    // The sign of the sweep depends on the direction of the arc, so only its size is checked.
    EXPECT_NEAR(std::fabs(lcPropGetFloat(made[0], 3236)), kPi / 2, 1e-9);
    // One grip event for each line, because both are shortened in place.
    EXPECT_EQ(E().grip, 2);
    // One step puts both lines back and takes the arc away.
    lcWndExeCommand(window, 304, 0);
    EXPECT_POINT(Start(a), 0, 0);
    EXPECT_FALSE(Live(made[0]));
}

TEST_F(EditCommands, StretchMovesThePointsInsideTheWindow)
{
    const LcHandle pl = addRedPolyline({{0, 0}, {10, 0}, {10, 10}});
    const LcHandle inside = addRedPolyline({{9.5, 4}, {10.5, 6}});
    // The first two points are the window, the last two the displacement. The polyline has two
    // vertices inside and only those move by 5; the other entity is wholly inside, so it moves as
    // a whole.
    run(322, {"9,-1", "11,11", "0,0", "5,0"});
    EXPECT_POINT(Vertex(pl, 0), 0, 0);
    EXPECT_POINT(Vertex(pl, 1), 15, 0);
    EXPECT_POINT(Vertex(pl, 2), 15, 10);
    EXPECT_POINT(Vertex(inside, 0), 14.5, 4);
    // A partly enclosed entity raises the grip event, a fully enclosed one the move event.
    EXPECT_EQ(E().grip, 1);
    EXPECT_EQ(E().move, 1);
    lcWndExeCommand(window, 304, 0);
    EXPECT_POINT(Vertex(pl, 1), 10, 0);
    EXPECT_POINT(Vertex(inside, 0), 9.5, 4);
}

// ------------------------------------------------------------------ polylines of several paths

namespace {

using Path = std::vector<std::pair<double, double>>;

// Two U-shaped or square paths side by side: P from x = 0 to 10, Q from
// x = 20 to 30, each from y = 0 to 10, both running counter-clockwise.
const Path kP = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Path kQ = {{20, 0}, {30, 0}, {30, 10}, {20, 10}};

// One row of the table below. Only the first number of each wall is read; the second is filler. An
// empty remnant means the command should leave no separate polyline.
struct MultiPathCase {
    const char* name;
    bool closed;
    int command;
    std::vector<std::pair<double, double>> walls;   // vertical edge lines at these x, from y -5 to 15
    std::vector<const char*> typed;
    std::vector<Path> result;   // paths of the edited entity (extend) or of the first one made
    Path remnant;               // trim of a closed path: the open polyline left of it
};

// GoogleTest finds this overload through the type's namespace and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const MultiPathCase& c, std::ostream* os)
{
    *os << c.name;
}

// Splits the flat vertex list where property 5005 marks the last vertex of a path. With eight
// vertices and the mark on vertex 3, it gives two paths of four. A mark on the very last vertex is
// ignored, so no empty path is added at the end.
std::vector<Path> PathsOf(LcHandle pl)
{
    std::vector<Path> out(1);
    const int n = lcPropGetInt(pl, 3302);
    for (int i = 0; i < n; ++i) {
        const LcHandle v = lcPlineGetVer(pl, i);
        out.back().push_back({lcPropGetFloat(v, 5001), lcPropGetFloat(v, 5002)});
        if (lcPropGetBool(v, 5005) && i < n - 1)
            out.emplace_back();
    }
    return out;
}

// The size checks come before the indexing they protect. A failed ASSERT leaves only this helper,
// and the calling test goes on.
void ExpectPaths(const std::vector<Path>& got, const std::vector<Path>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t p = 0; p < want.size(); ++p) {
        ASSERT_EQ(got[p].size(), want[p].size()) << "path " << p;
        for (size_t i = 0; i < want[p].size(); ++i) {
            EXPECT_NEAR(got[p][i].first, want[p][i].first, 1e-9) << "path " << p << " vertex " << i;
            EXPECT_NEAR(got[p][i].second, want[p][i].second, 1e-9) << "path " << p << " vertex " << i;
        }
    }
}

// EditCommands is a plain fixture, so the parameter interface is mixed in here to let TEST_P use
// its helpers.
class MultiPath : public EditCommands, public ::testing::WithParamInterface<MultiPathCase> {};

} // namespace

// Trim and extend change the path nearest the pick and keep the other one
// exactly; offset moves both paths to the same side of their travel; one
// undo step gives the entity back as it was.
TEST_P(MultiPath, EditsThePickedPathAndKeepsTheOther)
{
    const MultiPathCase& c = GetParam();
    const LcHandle source = lcBlockAddPolyline(modelSpace(), 0, c.closed ? 1 : 0, 0);
    for (const Path& path : {kP, kQ})
        for (const auto& [x, y] : path)
            lcPlineAddVer(source, 0, x, y);
    // Vertex 3 is the last one of kP. Without the mark, the eight vertices would form a single
    // path.
    lcPropPutBool(lcPlineGetVer(source, 3), 5005, 1);
    const std::vector<Path> original = PathsOf(source);
    ASSERT_EQ(lcPropGetInt(source, 3303), 2);
    std::vector<LcHandle> walls;
    for (const auto& [x, unused] : c.walls)
        walls.push_back(line(x, -5, x, 15));
    for (LcHandle w : walls)
        lcBlockSelectEnt(modelSpace(), w, 1);
    // Taken after the walls are drawn, since their add events would otherwise count as results of
    // the command.
    const size_t before = E().added.size();
    lcWndExeCommand(window, c.command, 0);
    for (const char* t : c.typed)
        typeLine(QString::fromUtf8(t));

    const std::vector<LcHandle> made = madeSince(before);
    // Extend changes the entity in place, so nothing new may appear. Trim and offset make new
    // entities.
    if (c.command == 319) {
        EXPECT_TRUE(Live(source));
        EXPECT_TRUE(made.empty());
        ExpectPaths(PathsOf(source), c.result);
    } else {
        ASSERT_EQ(made.size(), c.remnant.empty() ? 1u : 2u);
        ExpectPaths(PathsOf(made[0]), c.result);
        EXPECT_EQ(bool(lcPropGetBool(made[0], 3310)), c.closed);
        if (!c.remnant.empty()) {
            // Trimming one closed path opens it, while the polyline's closed flag covers all its
            // paths. The opened rest therefore becomes a polyline of its own, and the untouched
            // path stays in a closed one.
            ExpectPaths(PathsOf(made[1]), {c.remnant});
            EXPECT_FALSE(lcPropGetBool(made[1], 3310));
        }
        // Trim replaces the entity (event 27), offset leaves it.
        EXPECT_EQ(Live(source), c.command == 320);
        EXPECT_EQ(E().erase, c.command == 318 ? 1 : 0);
    }

    lcWndExeCommand(window, 304, 0);
    EXPECT_TRUE(Live(source));
    ExpectPaths(PathsOf(source), original);
    // These handles were gathered before the undo, so each must now read as erased.
    for (LcHandle m : made)
        EXPECT_FALSE(Live(m));
}

// Copies kP and kQ during start-up, so it must stay below them in the file. TrimOpenFirstPath,
// picked at (8, 0), loses everything from (5, 0) round by x = 10 to (5, 10), the next crossing,
// leaving two pieces plus kQ. Offset shifts both paths though only one is picked: inside by 1, the
// corner (0, 0) becomes (1, 1) and (20, 0) becomes (21, 1).
const MultiPathCase kMultiPathCases[] = {
    {"TrimOpenFirstPath", false, 318, {{5, 0}, {25, 0}}, {"8,0", ""},
     {{{0, 0}, {5, 0}}, {{5, 10}, {0, 10}}, kQ}, {}},
    {"TrimOpenSecondPath", false, 318, {{5, 0}, {25, 0}}, {"28,0", ""},
     {kP, {{20, 0}, {25, 0}}, {{25, 10}, {20, 10}}}, {}},
    {"TrimClosedFirstPath", true, 318, {{5, 0}, {25, 0}}, {"8,0", ""},
     {kQ}, {{5, 10}, {0, 10}, {0, 0}, {5, 0}}},
    {"TrimClosedSecondPath", true, 318, {{5, 0}, {25, 0}}, {"28,0", ""},
     {kP}, {{25, 10}, {20, 10}, {20, 0}, {25, 0}}},
    {"ExtendFirstPathEnd", false, 319, {{-5, 0}, {15, 0}}, {"1,10", ""},
     {{{0, 0}, {10, 0}, {10, 10}, {-5, 10}}, kQ}, {}},
    {"ExtendSecondPathEnd", false, 319, {{-5, 0}, {15, 0}}, {"21,10", ""},
     {kP, {{20, 0}, {30, 0}, {30, 10}, {15, 10}}}, {}},
    {"ExtendSecondPathStart", false, 319, {{-5, 0}, {15, 0}}, {"21,0", ""},
     {kP, {{15, 0}, {30, 0}, {30, 10}, {20, 10}}}, {}},
    {"OffsetClosedInsideFromFirstPath", true, 320, {}, {"1", "5,0", "5,1", ""},
     {{{1, 1}, {9, 1}, {9, 9}, {1, 9}}, {{21, 1}, {29, 1}, {29, 9}, {21, 9}}}, {}},
    {"OffsetClosedOutsideFromSecondPath", true, 320, {}, {"1", "25,0", "25,-1", ""},
     {{{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}, {{19, -1}, {31, -1}, {31, 11}, {19, 11}}}, {}},
    {"OffsetOpen", false, 320, {}, {"1", "25,0", "25,1", ""},
     {{{0, 1}, {9, 1}, {9, 9}, {0, 9}}, {{20, 1}, {29, 1}, {29, 9}, {20, 9}}}, {}},
};

// The row names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(EditCommands, MultiPath, ::testing::ValuesIn(kMultiPathCases),
                         [](const ::testing::TestParamInfo<MultiPathCase>& info) { return std::string(info.param.name); });

// A closed path has no end to lengthen: extend refuses it and changes nothing.
TEST_F(EditCommands, ExtendRefusesTheClosedPathsOfAPolyline)
{
    const LcHandle source = lcBlockAddPolyline(modelSpace(), 0, 1, 0);
    for (const Path& path : {kP, kQ})
        for (const auto& [x, y] : path)
            lcPlineAddVer(source, 0, x, y);
    lcPropPutBool(lcPlineGetVer(source, 3), 5005, 1);
    const std::vector<Path> original = PathsOf(source);
    const LcHandle wall = line(15, -5, 15, 15);
    select({wall});
    lcWndExeCommand(window, 319, 0);
    // The same pick and wall position lengthen the path in the open case ExtendSecondPathEnd; here
    // only the closed flag differs.
    typeLine(QStringLiteral("21,10"));
    EXPECT_TRUE(prompt().startsWith(QStringLiteral("Etend : pas de ligne"))) << prompt().toStdString();
    typeLine(QString());
    ExpectPaths(PathsOf(source), original);
    // The refusal comes before any "before" event is raised.
    EXPECT_EQ(E().grip, 0);
}
