// EventHubTest.cpp: the engine event hub against the real engine: the
// document of each event, handler order, the 32-bit sum, the window filter,
// events without a document, nested dispatch, the snap menu, cursor texts,
// the overlay after the paint handlers, progress bars, the selection and
// property events, and the command registry.
#include "tests/drawing/document/DocumentFixture.h"

#include "drawing/binding/EngineIds.h"
#include "drawing/document/EventHub.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <climits>
#include <functional>

using namespace doctest;

namespace {

// What the handlers saw, in order.
struct Seen {
    // Tags of the handlers that ran, in call order; a tag is the handler's template argument N,
    // not the owner it was registered under.
    std::vector<int> order;
    // First argument of each recorded call: the window for mouse handlers, the entity for erase
    // handlers.
    std::vector<LcHandle> firsts;
};
Seen& S()
{
    // Handlers are registered as plain function pointers and can carry no state of their own, so
    // they reach the record through this one static object. It outlives a single test, which is
    // why SetUp resets it.
    static Seen seen;
    return seen;
}

// Each pair of N and Answer makes a separate function. N shows in the record which one ran, while
// Answer is its share of the sum the hub returns, so order and sum can be checked independently.
template <int N, int32_t Answer>
int32_t MouseHandler(LcHandle window, int32_t, int32_t, int32_t, int32_t, double, double)
{
    S().order.push_back(N);
    S().firsts.push_back(window);
    return Answer;
}

// Here N is both the tag and the answer, so the sum alone can tell which handlers ran when the
// tags are chosen as distinct powers of two.
template <int N>
int32_t EraseHandler(LcHandle entity)
{
    S().order.push_back(N);
    S().firsts.push_back(entity);
    return N;
}

// Adds a fresh call record and a checked registration helper to the document fixture. Tests
// register handlers, raise an event directly through EventHub or through the real canvas, then
// compare the returned sum with the record.
class EventHubTest : public DocumentTest {
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        // A record left by the previous test would otherwise show up in this test's order and
        // firsts.
        S() = Seen();
    }
    // Handler must be a function pointer with the exact signature of the event, because the list
    // keeps it untyped and cannot check it. The result 1 means a new record; a repeated owner,
    // event and window would give 0. A failed ASSERT leaves only this helper, and the calling test
    // runs on.
    template <class Handler>
    void Add(int32_t owner, int32_t event, Handler handler, LcHandle window = 0)
    {
        ASSERT_EQ(handlers.AddEventHandler(owner, event, ToEventCallback(handler), window), 1);
    }
};

TEST_F(EventHubTest, HandlersRunInRegistrationOrderAndTheirSumWrapsAt32Bits)
{
    // INT32_MAX + 1 + 0 is 2147483648, one past the 32-bit range, and has to come back as
    // INT32_MIN rather than being clamped or widened.
    Add(1, LC_EVENT_MOUSE_UP, &MouseHandler<1, INT32_MAX>);
    // This record is bound to a window and sits between two unbound ones, so the expected order 1,
    // 2, 3 also shows that bound and unbound records are not run in separate groups.
    Add(2, LC_EVENT_MOUSE_UP, &MouseHandler<2, 1>, Window());
    Add(3, LC_EVENT_MOUSE_UP, &MouseHandler<3, 0>);
    EXPECT_EQ(EventHub::OnMouseUp(Window(), 1, 0, 5, 5, 0.0, 0.0), std::optional<int32_t>(INT32_MIN));
    EXPECT_EQ(S().order, (std::vector<int>{1, 2, 3}));
}

TEST_F(EventHubTest, WindowEventsServeTheirWindowAndRecordsWithoutOne)
{
    Add(1, LC_EVENT_MOUSE_DBLCLK, &MouseHandler<1, 1>);
    Add(2, LC_EVENT_MOUSE_DBLCLK, &MouseHandler<2, 10>, Window());
    // A handle other than the test window's. If this record were served, the sum would be 111
    // instead of 1 + 10 = 11.
    Add(3, LC_EVENT_MOUSE_DBLCLK, &MouseHandler<3, 100>, Window() + 1000);
    EXPECT_EQ(EventHub::OnMouseDblClk(Window(), 1, 0, 5, 5, 0.0, 0.0), std::optional<int32_t>(11));
    EXPECT_EQ(S().order, (std::vector<int>{1, 2}));
}

// No handler count is too many for one event, the double click included.
TEST_F(EventHubTest, EveryHandlerOfAnEventRunsHoweverMany)
{
    // The owner has to change on each pass, since the list refuses a second record with the same
    // owner, event and window. Sharing one callback between owners is allowed.
    for (int32_t owner = 0; owner < 12; ++owner)
        Add(owner, LC_EVENT_MOUSE_DBLCLK, &MouseHandler<1, 1>);
    for (int32_t owner = 0; owner < 150; ++owner)
        Add(owner, LC_EVENT_MOUSE_UP, &MouseHandler<2, 1>);
    // Every handler answers 1, so the sum is the number of handlers that ran: 12 here and 150
    // below. A fixed limit on either event would show as a smaller number.
    EXPECT_EQ(EventHub::OnMouseDblClk(Window(), 1, 0, 5, 5, 0.0, 0.0), std::optional<int32_t>(12));
    EXPECT_EQ(EventHub::OnMouseUp(Window(), 1, 0, 5, 5, 0.0, 0.0), std::optional<int32_t>(150));
}

// Events 25 to 32 are looked up for any window: every handler of the event runs.
TEST_F(EventHubTest, EntityEventsRunEveryHandlerWhateverItsWindow)
{
    const LcHandle pl = Polyline({{0, 0}, {1, 1}});
    // The answers 1, 2 and 4 add up to 7 only if all three run. With the window filter of the
    // mouse events, the record for the foreign window would drop out and leave 5.
    Add(1, LC_EVENT_ENT_ERASE, &EraseHandler<1>, Window());
    Add(2, LC_EVENT_ENT_ERASE, &EraseHandler<2>, Window() + 1000);
    Add(3, LC_EVENT_ENT_ERASE, &EraseHandler<4>);
    EXPECT_EQ(EventHub::OnEntErase(pl), std::optional<int32_t>(7));
    EXPECT_EQ(S().firsts, (std::vector<LcHandle>{pl, pl, pl}));
}

TEST_F(EventHubTest, WithoutADocumentNoHandlerRunsAndNoCodeIsGiven)
{
    Add(1, LC_EVENT_MOUSE_UP, &MouseHandler<1, 1>);
    Add(2, LC_EVENT_ENT_ERASE, &EraseHandler<2>);
    // Both handles are fetched while the document still exists, because the events are raised
    // after it is gone.
    const LcHandle window = Window();
    const LcHandle pl = Polyline({{0, 0}, {1, 1}});
    // Destroying the document must also clear the active document V. The ASSERT guards the rest of
    // the test, whose expectations hold only with no active document.
    document.reset();
    ASSERT_EQ(V, nullptr);
    // An empty optional is not the same as 0: a document without handlers answers 0, while no
    // document at all gives no code.
    EXPECT_EQ(EventHub::OnMouseUp(window, 1, 0, 5, 5, 0.0, 0.0), std::nullopt);
    EXPECT_EQ(EventHub::OnEntErase(pl), std::nullopt);
    EXPECT_TRUE(S().order.empty());
}

// A handler that empties the list and raises the same event again: the inner
// dispatch finds nothing, the outer one still runs the handler after it.
int32_t NestingEraseHandler(LcHandle entity)
{
    S().order.push_back(1);
    // This empties the same list the outer dispatch was started from, while that dispatch is still
    // running.
    WorkspaceServices.Handlers->ClearEventHandlers();
    const std::optional<int32_t> inner = EventHub::OnEntErase(entity);
    // value_or(-1) keeps the two empty cases apart: an inner sum of 0 records 10, while a missing
    // code becomes -1 and records -10.
    S().order.push_back(inner.value_or(-1) == 0 ? 10 : -10);
    return 5;
}

TEST_F(EventHubTest, NestedDispatchLeavesTheOuterListIntact)
{
    const LcHandle pl = Polyline({{0, 0}, {1, 1}});
    Add(1, LC_EVENT_ENT_ERASE, &NestingEraseHandler);
    Add(2, LC_EVENT_ENT_ERASE, &EraseHandler<2>);
    // The sum is 5 + 2 = 7. The second handler still answers although its record was removed
    // during the first call, so the dispatch must hold its own copy of the callbacks and not walk
    // the live list.
    EXPECT_EQ(EventHub::OnEntErase(pl), std::optional<int32_t>(7));
    EXPECT_EQ(S().order, (std::vector<int>{1, 10, 2}));
    EXPECT_EQ(handlers.Count(), 0);
}

// Every event that returns a code answers the sum, 0 without handlers.
struct CodeRow {
    // Becomes the suffix of the test name, so it must be unique in the table and made of letters
    // and digits only.
    const char* name;
    // Selects the handler signature in the test's switch and the event to register for, so it has
    // to be the event that raise triggers.
    int32_t event;
    // Gets both a window and an entity so that one signature fits all rows; each row uses the one
    // its event is about.
    std::function<std::optional<int32_t>(LcHandle window, LcHandle entity)> raise;
};

// Declared without a body, so that a type that is not a pointer to a function returning int32_t
// fails to compile. The specialization takes the parameter list apart and builds a function with
// exactly those parameters.
template <class Handler>
struct Answering;
template <class... Args>
struct Answering<int32_t (*)(Args...)> {
    static int32_t Three(Args...) { return 3; }
};
// Produces a callback answering 3 with the signature of Handler. The match matters because the hub
// calls the untyped pointer through the event's own handler type, and a call through a different
// function type is undefined.
template <class Handler>
EventCallback AnswerThree()
{
    return ToEventCallback(&Answering<Handler>::Three);
}

class ReturnCodeTest : public EventHubTest, public ::testing::WithParamInterface<CodeRow> {};

TEST_P(ReturnCodeTest, ZeroWithoutHandlersThenTheirSum)
{
    const LcHandle pl = Polyline({{0, 0}, {1, 1}});
    const CodeRow& row = GetParam();
    // Run before anything is registered: with an active document and no handlers the code is 0,
    // not an empty optional.
    EXPECT_EQ(row.raise(Window(), pl), std::optional<int32_t>(0));
    EventCallback three = nullptr;
    // The untyped list cannot tell signatures apart, so the right one is chosen here. A new row
    // for an event without a case ends in FAIL, which leaves the test before a null callback is
    // registered.
    switch (row.event) {
    case LC_EVENT_MOUSE_MOVE:
    case LC_EVENT_MOUSE_DOWN:
    case LC_EVENT_MOUSE_UP:
    case LC_EVENT_MOUSE_DBLCLK: three = AnswerThree<EventHub::MouseHandler>(); break;
    case LC_EVENT_MOUSE_SNAP: three = AnswerThree<EventHub::MouseSnapHandler>(); break;
    case LC_EVENT_MOUSE_LEAVE: three = AnswerThree<EventHub::MouseLeaveHandler>(); break;
    case LC_EVENT_MOUSE_WHEEL: three = AnswerThree<EventHub::MouseWheelHandler>(); break;
    case LC_EVENT_KEY_DOWN: three = AnswerThree<EventHub::KeyDownHandler>(); break;
    case LC_EVENT_PAINT: three = AnswerThree<EventHub::PaintHandler>(); break;
    case LC_EVENT_ZOOM: three = AnswerThree<EventHub::ZoomHandler>(); break;
    case LC_EVENT_SELECT_VIEW: three = AnswerThree<EventHub::SelectViewHandler>(); break;
    case LC_EVENT_GET_POINT: three = AnswerThree<EventHub::GetPointHandler>(); break;
    case LC_EVENT_GRIP_MOVE: three = AnswerThree<EventHub::GripMoveHandler>(); break;
    case LC_EVENT_ENT_ERASE: three = AnswerThree<EventHub::EntEraseHandler>(); break;
    case LC_EVENT_ENT_MOVE: three = AnswerThree<EventHub::EntMoveHandler>(); break;
    case LC_EVENT_ENT_ROTATE: three = AnswerThree<EventHub::EntRotateHandler>(); break;
    case LC_EVENT_ENT_SCALE: three = AnswerThree<EventHub::EntScaleHandler>(); break;
    case LC_EVENT_ENT_MIRROR: three = AnswerThree<EventHub::EntMirrorHandler>(); break;
    case LC_EVENT_ENT_PROP: three = AnswerThree<EventHub::EntPropHandler>(); break;
    default: FAIL() << "no handler type for event " << row.event;
    }
    // One record for any window and one for the test window. Both apply to window events and
    // entity events alike, hence 3 + 3 = 6.
    handlers.AddEventHandler(1, row.event, three, 0);
    handlers.AddEventHandler(2, row.event, three, Window());
    EXPECT_EQ(row.raise(Window(), pl), std::optional<int32_t>(6));
}

using namespace EventHub;
// The rows give event numbers as literals, which must agree with the LC_EVENT constants in the
// switch above. MouseDownRightWithoutFlags passes flags 0 on purpose: with flags 2 a right press
// opens the snap menu, answers 1 and reaches no handler, so neither 0 nor 6 would come back.
INSTANTIATE_TEST_SUITE_P(
    Events, ReturnCodeTest,
    ::testing::Values(
        CodeRow{"MouseMove", 1, [](LcHandle w, LcHandle) { return OnMouseMove(w, 0, 0, 1, 1, 0, 0); }},
        CodeRow{"MouseDownLeft", 2, [](LcHandle w, LcHandle) { return OnMouseDown(w, 1, 1, 1, 1, 0, 0); }},
        CodeRow{"MouseDownRightWithoutFlags", 2, [](LcHandle w, LcHandle) { return OnMouseDown(w, 2, 0, 1, 1, 0, 0); }},
        CodeRow{"MouseUp", 3, [](LcHandle w, LcHandle) { return OnMouseUp(w, 1, 0, 1, 1, 0, 0); }},
        CodeRow{"MouseDblClk", 4, [](LcHandle w, LcHandle) { return OnMouseDblClk(w, 1, 0, 1, 1, 0, 0); }},
        CodeRow{"MouseSnap", 5, [](LcHandle w, LcHandle) { return OnMouseSnap(w, 1, 2, 3, 4); }},
        CodeRow{"MouseLeave", 6, [](LcHandle w, LcHandle) { return OnMouseLeave(w); }},
        CodeRow{"MouseWheel", 7, [](LcHandle w, LcHandle) { return OnMouseWheel(w, 120, 0); }},
        CodeRow{"KeyDown", 8, [](LcHandle w, LcHandle) { return OnKeyDown(w, 65, 0, 0, 0); }},
        CodeRow{"Paint", 9, [](LcHandle w, LcHandle) { return OnPaint(w, 0, 0, nullptr, 0, 0, 0, 0); }},
        CodeRow{"Zoom", 10, [](LcHandle w, LcHandle) { return OnZoom(w, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
        CodeRow{"SelectView", 11, [](LcHandle w, LcHandle) { return OnSelectView(w, 0); }},
        CodeRow{"GetPoint", 12, [](LcHandle w, LcHandle) { return OnGetPoint(w, 0, 0, 0, 0, 0, 0); }},
        CodeRow{"GripMove", 26, [](LcHandle, LcHandle e) { return OnGripMove(e, 1, 1, 1); }},
        CodeRow{"EntErase", 27, [](LcHandle, LcHandle e) { return OnEntErase(e); }},
        CodeRow{"EntMove", 28, [](LcHandle, LcHandle e) { return OnEntMove(e, 1, 1, 1); }},
        CodeRow{"EntRotate", 29, [](LcHandle, LcHandle e) { return OnEntRotate(e, 0, 0, 1, 1); }},
        CodeRow{"EntScale", 30, [](LcHandle, LcHandle e) { return OnEntScale(e, 0, 0, 2, 1); }},
        CodeRow{"EntMirror", 31, [](LcHandle, LcHandle e) { return OnEntMirror(e, 0, 0, 1, 1, 1); }},
        CodeRow{"EntProp", 32, [](LcHandle, LcHandle e) { return OnEntProp(e, 3003); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A right click with flags 2 in the engine window: the snap menu, answer 1
// (so the engine opens no menu of its own) and no handler.
TEST_F(EventHubTest, RightClickOpensTheSnapMenuAndAnswersOne)
{
    // Answers 0, so the 1 expected below cannot come from this handler.
    Add(1, LC_EVENT_MOUSE_DOWN, &MouseHandler<1, 0>);
    // The first click goes through the engine window, which shows that the engine itself reports a
    // right press in the form the hub recognises. The later calls raise the event directly to read
    // the answer.
    QTest::mouseClick(Canvas(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(snapMenu.shown, 1);
    EXPECT_TRUE(S().order.empty());
    // The lookup goes by object name among the children of parent; finding nothing means that no
    // menu of that name was created there.
    EXPECT_EQ(parent->findChild<QMenu*>(QStringLiteral("velcadContextMenu")), nullptr);
    EXPECT_EQ(EventHub::OnMouseDown(Window(), 2, 2, 1, 1, 0, 0), std::optional<int32_t>(1));
    EXPECT_EQ(snapMenu.shown, 2);
    // Without the menu the answer stays 1.
    WorkspaceServices.SnapMenu = nullptr;
    EXPECT_EQ(EventHub::OnMouseDown(Window(), 2, 2, 1, 1, 0, 0), std::optional<int32_t>(1));
    EXPECT_TRUE(S().order.empty());
}

TEST_F(EventHubTest, MouseMoveWritesTheCursorCoordinatesBeforeTheHandlers)
{
    Add(1, LC_EVENT_MOUSE_MOVE, &MouseHandler<1, 0>);
    // With no conversion set up, the text is the raw pair with three decimals, joined by three
    // spaces.
    EventHub::OnMouseMove(Window(), 0, 0, 1, 1, 652000.25, -6862000.5);
    EXPECT_EQ(status.Last(0), QStringLiteral("652000.250   -6862000.500"));
    EXPECT_EQ(S().order.size(), 1u);

    // Converted coordinates with the destination's name; six decimals for WGS84.
    GeoConversion::CConversion& conversion = document->Conversion;
    conversion.SetSourceSystem(QStringLiteral("LT 93"));
    conversion.SetDestSystem(QStringLiteral("WGS84 _ Longitude Latitude"));
    // The two systems alone do not switch the display over; this flag asks for converted
    // coordinates.
    conversion.ShowConverted = 1;
    double lon = 0.0;
    double lat = 0.0;
    // The expected longitude and latitude come from the same conversion object, so the test checks
    // the choice of system and the formatting, not the accuracy of the projection.
    ASSERT_EQ(conversion.ConvertPoint(652000.0, 6862000.0, lon, lat), 1);
    EventHub::OnMouseMove(Window(), 0, 0, 1, 1, 652000.0, 6862000.0);
    // Of the destination name only the part before the underscore is shown, followed by two
    // spaces.
    EXPECT_EQ(status.Last(0), QStringLiteral("WGS84  ") + QString::number(lon, 'f', 6) + QStringLiteral("   ")
                                  + QString::number(lat, 'f', 6));
    // A point the library refuses shows the cursor as it is.
    EventHub::OnMouseMove(Window(), 0, 0, 1, 1, 1e12, 1e12);
    EXPECT_EQ(status.Last(0), QStringLiteral("1000000000000.000   1000000000000.000"));
    // Over a window no document owns: the active document's settings.
    EventHub::OnMouseMove(Window() + 1000, 0, 0, 1, 1, 652000.0, 6862000.0);
    EXPECT_TRUE(status.Last(0).startsWith(QStringLiteral("WGS84  ")));
    // Four moves were raised in this test, and the refused point and the unowned window did not
    // keep the handler from running.
    EXPECT_EQ(S().order.size(), 4u) << "the handler without a window serves every window";
}

TEST_F(EventHubTest, RealMouseMoveReachesPanelZero)
{
    // The move passes through Qt and the engine, so the coordinates depend on the current view.
    // The test therefore looks only for the separator that the cursor text has between its two
    // numbers.
    QTest::mouseMove(Canvas(), QPoint(120, 80));
    QApplication::processEvents();
    EXPECT_FALSE(status.Last(0).isEmpty());
    EXPECT_TRUE(status.Last(0).contains(QStringLiteral("   ")));
}

// The overlay list is painted after the handlers: a handler painting the
// whole window blue does not hide the overlay's red disc.
TEST_F(EventHubTest, OverlayIsPaintedOverWhatThePaintHandlersDrew)
{
    // Gives the drawing an extent for ZoomExtents, so that the point 50, 30, halfway along the
    // line, lies inside the view.
    Polyline({{0, 0}, {100, 60}});
    document->ZoomExtents();
    // The unary plus turns the lambda into a plain function pointer; Add deduces its type from the
    // argument, and ToEventCallback is then given a pointer like those of the other handlers.
    Add(1, LC_EVENT_PAINT,
        +[](LcHandle, LcHandle, int32_t, LcDeviceContext dc, int32_t, int32_t, int32_t right, int32_t bottom) -> int32_t {
            static_cast<QPainter*>(dc)->fillRect(0, 0, right, bottom, QColor(0, 0, 255));
            return 0;
        });
    gPoint* disc = document->PaintList->AddPoint(0, 50, 30, 0, 255, 1);
    disc->MarkerKind = 2;
    disc->MarkerSize = 6;
    const QImage image = Grab();
    int32_t px = 0;
    int32_t py = 0;
    lcWndCoordFromDrw(Window(), 50, 30, &px, &py);
    EXPECT_EQ(QColor(image.pixel(px, py)), QColor(255, 0, 0));
    // A pixel away from the disc must be blue. Without this check the test would also pass if the
    // paint handler had never run.
    EXPECT_EQ(QColor(image.pixel(px + 20, py + 20)), QColor(0, 0, 255));
}

TEST_F(EventHubTest, RegenerationProgressShowsAndHidesTheBar)
{
    // Starts from a known state, as the bar and the recorded texts may still hold traces of the
    // fixture's own set-up.
    progress.setValue(0);
    progress.hide();
    status.texts.clear();
    // A real regeneration by the engine: panel 2 gets the text once at the start and is emptied
    // once at the end.
    lcDrwRegenViews(Drawing(), 0);
    EXPECT_EQ(status.texts[2], (QStringList{QStringLiteral("Regénération ..."), QString()}));
    EXPECT_TRUE(progress.isHidden());
    EXPECT_EQ(progress.minimum(), 0);
    EXPECT_EQ(progress.maximum(), 100);
    EXPECT_EQ(progress.value(), 0);

    // The last argument is the progress in percent: 0 shows the bar, 40 moves it and 100 hides it.
    EventHub::OnRegen(Drawing(), 0, 0);
    EXPECT_FALSE(progress.isHidden());
    EventHub::OnRegen(Drawing(), 0, 40);
    EXPECT_EQ(progress.value(), 40);
    EventHub::OnRegen(Drawing(), 0, 100);
    EXPECT_TRUE(progress.isHidden());
    EXPECT_EQ(progress.value(), 40) << "the end hides the bar without moving it";

    // Without a bar the whole report is dropped, the status text included.
    document->ProgressBar = nullptr;
    status.texts.clear();
    EventHub::OnRegen(Drawing(), 0, 0);
    EXPECT_TRUE(status.texts.empty());
}

TEST_F(EventHubTest, FileProgressTable)
{
    const LcHandle layer = lcDrwGetFirstObject(Drawing(), LC_OBJ_LAYER);
    // A marker value on the layer that tells the two operations apart: saving has to leave the 4
    // alone, loading has to set it to 0.
    lcPropPutInt(layer, LC_PROP_TABLE_VALUE_1020, 4);
    EventHub::OnFioProgress(Drawing(), LC_FIO_SAVING, 0, 0);
    EXPECT_EQ(status.Last(2), QStringLiteral("Sauvegarde ..."));
    EXPECT_FALSE(progress.isHidden());
    // These two kinds carry plain numbers and no percentage: 250 becomes the bar's maximum and 120
    // its position.
    EventHub::OnFioProgress(Drawing(), LC_FIO_MAXIMUM, 250, 0);
    EventHub::OnFioProgress(Drawing(), LC_FIO_POSITION, 120, 0);
    EXPECT_EQ(progress.maximum(), 250);
    EXPECT_EQ(progress.value(), 120);
    EventHub::OnFioProgress(Drawing(), LC_FIO_SAVING, 100, 0);
    EXPECT_TRUE(status.Last(2).isEmpty());
    EXPECT_TRUE(progress.isHidden());
    EXPECT_EQ(layerWindow.fillTrees, 1) << "a save rebuilds no tree";
    EXPECT_EQ(lcPropGetInt(layer, LC_PROP_TABLE_VALUE_1020), 4);

    EventHub::OnFioProgress(Drawing(), LC_FIO_LOADING, 0, 0);
    EXPECT_EQ(status.Last(2), QStringLiteral("Chargement ..."));
    // A new operation starts the bar at 0 again, although the save left it at 120.
    EXPECT_EQ(progress.value(), 0);
    EventHub::OnFioProgress(Drawing(), LC_FIO_LOADING, 100, 0);
    EXPECT_TRUE(progress.isHidden());
    EXPECT_EQ(lcPropGetInt(layer, LC_PROP_TABLE_VALUE_1020), 0);
    EXPECT_EQ(layerWindow.fillTrees, 2);
    // A kind other than loading that reaches 100 must not rebuild the layer tree, so the count
    // stays at 2.
    EventHub::OnFioProgress(Drawing(), 9, 100, 0);
    EXPECT_EQ(layerWindow.fillTrees, 2);
}

// A real load (of a file saved just before) rebuilds the layer tree once.
TEST_F(EventHubTest, RealLoadRebuildsTheLayerTreeOnce)
{
    Polyline({{0, 0}, {5, 5}});
    const QString file = QDir::temp().filePath(QStringLiteral("velquen_hub_load.lcd"));
    if (!lcDrwSave(Drawing(), file, 0, 0))
        GTEST_SKIP() << "the engine cannot write its drawing files yet";
    // Only the difference is compared, because the tree has already been filled before this point.
    const int before = layerWindow.fillTrees;
    // Cleared after the save, whose own progress text would otherwise come first in panel 2.
    status.texts.clear();
    ASSERT_NE(lcDrwLoad(Drawing(), file, nullptr, Window()), 0);
    EXPECT_EQ(layerWindow.fillTrees, before + 1);
    EXPECT_EQ(status.texts[2], (QStringList{QStringLiteral("Chargement ..."), QString()}));
    EXPECT_TRUE(progress.isHidden());
    QFile::remove(file);
}

// Events 20, 22, 23 and 24 look their handlers up with the event's first
// parameter as the window: a handler registered for every window gets them.
TEST_F(EventHubTest, WindowlessHandlersReceiveTheDrawingEvents)
{
    // Static because the lambdas below become function pointers and so cannot capture; cleared
    // because it would keep its contents if the test were repeated in the same process.
    static std::vector<int32_t> events;
    events.clear();
    handlers.AddEventHandler(1, LC_EVENT_ADD_ENTITY, ToEventCallback(+[](LcHandle, int32_t, int32_t) -> int32_t {
                                 events.push_back(20);
                                 return 0;
                             }),
                             0);
    handlers.AddEventHandler(1, LC_EVENT_FIO_PROGRESS,
                             ToEventCallback(+[](LcHandle, int32_t, int32_t, int32_t) -> int32_t {
                                 events.push_back(22);
                                 return 0;
                             }),
                             0);
    handlers.AddEventHandler(1, LC_EVENT_SELECTION,
                             ToEventCallback(+[](LcHandle, int32_t, int32_t, int32_t, int32_t, int32_t) -> int32_t {
                                 events.push_back(23);
                                 return 0;
                             }),
                             0);
    handlers.AddEventHandler(1, LC_EVENT_PROP_CHANGED, ToEventCallback(+[](LcHandle, int32_t, LcHandle) -> int32_t {
                                 events.push_back(24);
                                 return 0;
                             }),
                             0);
    const LcHandle pl = Polyline({{0, 0}, {100, 60}});
    EventHub::OnAddEntity(Drawing(), int32_t(Model()), int32_t(pl));
    EventHub::OnFioProgress(Drawing(), LC_FIO_POSITION, 1, 0);
    EventHub::OnSelection(Drawing(), int32_t(Model()), 1, int32_t(pl), int32_t(Window()), 0);
    EventHub::OnPropChanged(Drawing(), 3003, pl);
    // Each handler records its own event number, so the list shows that every event reached its
    // handler once, in the order raised.
    EXPECT_EQ(events, (std::vector<int32_t>{20, 22, 23, 24}));

    // The selection event raised by a click on an entity in the window.
    document->ZoomExtents();
    int32_t px = 0;
    int32_t py = 0;
    // The point lies on the polyline from 0, 0 to 100, 60, since 50 * 60 / 100 = 30, so the click
    // hits the entity.
    lcWndCoordFromDrw(Window(), 50, 30, &px, &py);
    QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(px, py));
    // Only the last entry is checked, so the test does not depend on how many selection events one
    // click raises.
    EXPECT_EQ(events.back(), 23);
}

TEST_F(EventHubTest, PropertyChangeRefreshesDropDownBeforeAndLayerWindowAfterForLayersOnly)
{
    // The handler cannot capture, so it finds the drop-down through this static pointer. It is set
    // anew on each run because the fixture's object belongs to a single test.
    static DropDownRecorder* drop = nullptr;
    static QStringList seenByHandler;
    drop = &dropDown;
    seenByHandler.clear();
    handlers.AddEventHandler(1, LC_EVENT_PROP_CHANGED, ToEventCallback(+[](LcHandle, int32_t, LcHandle) -> int32_t {
                                 // Records what the drop-down last showed at the moment the
                                 // handler runs. Had it shown nothing by then, an empty string
                                 // would be recorded instead of the layer name 0.
                                 seenByHandler.append(drop->texts.isEmpty() ? QString() : drop->texts.last());
                                 return 0;
                             }),
                             0);
    const LcHandle layer = lcPropGetHandle(Drawing(), LC_PROP_DRW_LAYER);
    LayerRefreshFlag = 0;
    EventHub::OnPropChanged(Drawing(), LC_PROP_LAYER_VISIBLE, layer);
    LayerRefreshFlag = 1;
    EventHub::OnPropChanged(Drawing(), LC_PROP_LAYER_VISIBLE, layer);
    // A property change on an entity that is no layer: the handler still runs, giving a third
    // entry, but the layer window gets no third refresh.
    EventHub::OnPropChanged(Drawing(), 3003, Polyline({{0, 0}, {1, 1}}));
    EXPECT_EQ(seenByHandler, (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}));
    // The layer window receives the value LayerRefreshFlag had at each layer event, first 0 and
    // then 1.
    EXPECT_EQ(layerWindow.refreshFlags, (std::vector<int32_t>{0, 1}));
}

TEST_F(EventHubTest, SelectionUnselectsTheFixedReferencesOfItsDrawing)
{
    const LcHandle fixed = Polyline({{0, 0}, {1, 1}});
    const LcHandle free = Polyline({{0, 1}, {1, 0}});
    lcBlockSelectEnt(Model(), fixed, 1);
    lcBlockSelectEnt(Model(), free, 1);
    cUnXRef* a = XRefs->FindOrAdd(Drawing(), QStringLiteral("/a.lcd"), QStringLiteral("a"), QString());
    cUnXRef* b = XRefs->FindOrAdd(Drawing(), QStringLiteral("/b.lcd"), QStringLiteral("b"), QString());
    a->Bind(fixed);
    b->Bind(free);
    // The only difference in set-up between the two references: a stays fixed, so its entity loses
    // the selection, while b's entity keeps it.
    b->SetSelectable(1);
    EventHub::OnSelection(Drawing(), int32_t(Model()), 2, 0, int32_t(Window()), 0);
    EXPECT_FALSE(lcPropGetBool(fixed, 3029));
    EXPECT_TRUE(lcPropGetBool(free, 3029));
    // The references come from XRefs and are not deleted here; binding them to 0 detaches them
    // from entities that last only as long as this test's drawing.
    a->Bind(0);
    b->Bind(0);
}

// The command registry of the CAD view window, recording what reached it.
class RegistryRecorder : public cCommandRegistry {
public:
    void RegisterAll(LcHandle window) override
    {
        windows.push_back(window);
        // The command is created on the first call only. Later windows are just recorded, so the
        // handle stays the same for the whole test.
        if (command == 0)
            command = lcCreateCommand(window, 30005, QStringLiteral("ESSAI"), 0);
    }
    void OnCmdStart(LcHandle c, int32_t parameter) override { calls.append(QStringLiteral("start %1 %2").arg(c).arg(parameter)); }
    void OnCmdFinish(LcHandle c) override { calls.append(QStringLiteral("finish %1").arg(c)); }
    void OnCmdMouseDown(LcHandle c, int32_t button, int32_t, int32_t, int32_t, double, double) override
    {
        calls.append(QStringLiteral("down %1 %2").arg(c).arg(button));
    }
    void OnCmdMouseUp(LcHandle c, int32_t button, int32_t, int32_t, int32_t, double, double) override
    {
        calls.append(QStringLiteral("up %1 %2").arg(c).arg(button));
    }
    void OnCmdMouseMove(LcHandle c, LcDeviceContext, int32_t, int32_t, int32_t, double, double) override
    {
        // Moves are dropped until some other call is recorded, so the first entry can be the start
        // of the command. Repeated moves of one command collapse into one: start, move, move, down
        // is kept as start, move, down.
        if (!calls.isEmpty() && calls.last() != QStringLiteral("move %1").arg(c))
            calls.append(QStringLiteral("move %1").arg(c));
    }
    void OnCmdString(LcHandle c, const QString& text) override { calls.append(QStringLiteral("text %1 %2").arg(c).arg(text)); }
    std::vector<LcHandle> windows;
    LcHandle command = 0;
    QStringList calls;
};

TEST_F(EventHubTest, CommandEventsReachTheCommandRegistry)
{
    // Declared before host and second, so it is destroyed after them and outlives the window that
    // registers with it.
    RegistryRecorder registry;
    LCmdRegistry = &registry;
    // A second document's window asks for the program's commands when shown.
    QWidget host;
    host.resize(300, 200);
    cV second(&host);
    ASSERT_TRUE(second.CreateWindowAndDrawing(&host, 0, 0, 300, 200, 0));
    // Showing the host is what triggers RegisterAll, so the checks on the registry come only after
    // the pending events are processed.
    host.show();
    QApplication::processEvents();
    ASSERT_FALSE(registry.windows.empty());
    EXPECT_EQ(registry.windows.back(), second.GetWindow());
    ASSERT_NE(registry.command, 0u);

    // 30005 is the id the recorder gave its command, and 7 is passed through unchanged to
    // OnCmdStart.
    lcWndExeCommand(Window(), 30005, 7);
    const QString c = QString::number(registry.command);
    ASSERT_FALSE(registry.calls.isEmpty());
    EXPECT_EQ(registry.calls.first(), QStringLiteral("start ") + c + QStringLiteral(" 7"));
    // While the command is running, one click has to reach it as both a press and a release, each
    // with button 1.
    QTest::mouseClick(Canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_TRUE(registry.calls.contains(QStringLiteral("down ") + c + QStringLiteral(" 1")));
    EXPECT_TRUE(registry.calls.contains(QStringLiteral("up ") + c + QStringLiteral(" 1")));
    // Raised directly with UTF-16 text; the comma must arrive as typed, neither split nor
    // converted to a number.
    EventHub::OnCmdString(registry.command, u"12,5");
    EXPECT_EQ(registry.calls.last(), QStringLiteral("text ") + c + QStringLiteral(" 12,5"));
    // Stopping the command from outside must also report its end to the registry.
    lcWndStopCommand(Window());
    EXPECT_EQ(registry.calls.last(), QStringLiteral("finish ") + c);

    // Without a registry the command events go nowhere.
    LCmdRegistry = nullptr;
    EventHub::OnCmdFinish(registry.command);
    EXPECT_EQ(registry.calls.last(), QStringLiteral("finish ") + c);
}

} // namespace
