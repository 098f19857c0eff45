// EventHubHandlersTest.cpp: the engine-event handler list of the CAD view
// window: no duplicate of owner, event and window, registration order, the
// window filter, removal by window, no answers without an active document,
// and no bound on the number of handlers of one event.
#include "drawing/binding/EngineIds.h"
#include "drawing/document/EventHandlers.h"
#include "drawing/document/WorkspaceServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Distinct callbacks, told apart by their addresses.
template <int N>
int32_t Handler(LcHandle, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return N;
}

EventCallback A = ToEventCallback(&Handler<1>);
EventCallback B = ToEventCallback(&Handler<2>);
EventCallback C = ToEventCallback(&Handler<3>);

constexpr LcHandle W1 = 1001;
constexpr LcHandle W2 = 1002;
constexpr LcHandle W3 = 1003;

// The list answers only while some document is active; it never looks into
// it, so any document address stands for one here.
class HandlerListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = V;
        V = reinterpret_cast<ccVec*>(&documentStandIn_);
    }
    void TearDown() override { V = saved_; }

    cEventHandlerList list;

private:
    ccVec* saved_ = nullptr;
    alignas(16) static inline char documentStandIn_[16] = {};
};

TEST_F(HandlerListTest, SameOwnerEventAndWindowIsRefusedWhateverTheCallback)
{
    EXPECT_EQ(list.AddEventHandler(10, LC_EVENT_SELECTION, A, 0), 1);
    EXPECT_EQ(list.AddEventHandler(10, LC_EVENT_SELECTION, A, 0), 0);
    EXPECT_EQ(list.AddEventHandler(10, LC_EVENT_SELECTION, B, 0), 0);
    EXPECT_EQ(list.Count(), 1);
    // Another window, another owner or another event is another record.
    EXPECT_EQ(list.AddEventHandler(10, LC_EVENT_SELECTION, A, W1), 1);
    EXPECT_EQ(list.AddEventHandler(10, LC_EVENT_SELECTION, A, W2), 1);
    EXPECT_EQ(list.AddEventHandler(11, LC_EVENT_SELECTION, A, 0), 1);
    EXPECT_EQ(list.AddEventHandler(10, LC_EVENT_PAINT, A, 0), 1);
    EXPECT_EQ(list.Count(), 5);
    ASSERT_NE(list.Item(1), nullptr);
    EXPECT_EQ(list.Item(1)->Window, W1);
    EXPECT_EQ(list.Item(5), nullptr);
    EXPECT_EQ(list.Item(-1), nullptr);
}

struct FilterRow {
    const char* name;
    LcHandle window;
    std::vector<EventCallback> expected;
};

class HandlerFilterTest : public HandlerListTest, public ::testing::WithParamInterface<FilterRow> {};

// Records: A for any window, B bound to W1, C bound to W2, in that order.
TEST_P(HandlerFilterTest, RecordServesItsWindowOrEveryWindow)
{
    list.AddEventHandler(1, LC_EVENT_SELECTION, A, 0);
    list.AddEventHandler(2, LC_EVENT_SELECTION, B, W1);
    list.AddEventHandler(3, LC_EVENT_SELECTION, C, W2);
    list.AddEventHandler(4, LC_EVENT_PAINT, C, 0);
    EXPECT_EQ(list.GetEventHandlers(LC_EVENT_SELECTION, GetParam().window), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Windows, HandlerFilterTest,
                         ::testing::Values(FilterRow{"AnyWindowGetsEveryRecord", 0, {A, B, C}},
                                           FilterRow{"FirstWindow", W1, {A, B}},
                                           FilterRow{"SecondWindow", W2, {A, C}},
                                           FilterRow{"WindowNobodyBoundTo", W3, {A}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandlerListTest, EventNobodyRegisteredGivesAnEmptyList)
{
    list.AddEventHandler(1, LC_EVENT_SELECTION, A, 0);
    EXPECT_TRUE(list.GetEventHandlers(LC_EVENT_MOUSE_MOVE, 0).empty());
}

TEST_F(HandlerListTest, RemovalByWindowKeepsTheOthersAndWindowZeroRemovesNothing)
{
    list.AddEventHandler(1, LC_EVENT_SELECTION, A, 0);
    list.AddEventHandler(2, LC_EVENT_SELECTION, B, W1);
    list.AddEventHandler(3, LC_EVENT_PAINT, C, W1);
    list.AddEventHandler(4, LC_EVENT_SELECTION, C, W2);
    list.RemoveEventHandlers(0);
    EXPECT_EQ(list.Count(), 4);
    list.RemoveEventHandlers(W1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetEventHandlers(LC_EVENT_SELECTION, 0), (std::vector<EventCallback>{A, C}));
    list.ClearEventHandlers();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(HandlerListTest, WithoutActiveDocumentNothingIsAddedFoundOrRemoved)
{
    list.AddEventHandler(1, LC_EVENT_SELECTION, A, W1);
    V = nullptr;
    EXPECT_EQ(list.AddEventHandler(2, LC_EVENT_SELECTION, B, 0), 0);
    EXPECT_TRUE(list.GetEventHandlers(LC_EVENT_SELECTION, 0).empty());
    list.RemoveEventHandlers(W1);
    EXPECT_EQ(list.Count(), 1);
}

// One event may have any number of handlers, the double-click event as well:
// each comes back, in registration order.
TEST_F(HandlerListTest, ManyHandlersOfOneEventAllComeBackInOrder)
{
    struct Case {
        int32_t event;
        int count;
    };
    for (const Case c : {Case{LC_EVENT_SELECTION, 150}, Case{LC_EVENT_MOUSE_DBLCLK, 12}}) {
        std::vector<EventCallback> expected;
        for (int i = 0; i < c.count; ++i) {
            const EventCallback callback = (i % 3 == 0) ? A : (i % 3 == 1) ? B : C;
            ASSERT_EQ(list.AddEventHandler(i, c.event, callback, 0), 1);
            expected.push_back(callback);
        }
        EXPECT_EQ(list.GetEventHandlers(c.event, W1), expected) << "event " << c.event;
    }
}

TEST(EventHandlerTypes, TypedHandlerSurvivesTheUntypedList)
{
    using SelectionHandler = EventHandlerFor<LcEventSelectionProc>;
    const SelectionHandler typed = &Handler<7>;
    const EventCallback untyped = ToEventCallback(typed);
    EXPECT_EQ(FromEventCallback<SelectionHandler>(untyped)(1, 2, 3, 4, 5, 6), 7);
}

} // namespace
