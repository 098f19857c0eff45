// SelectTest.cpp: the "Select" command driven by clicks on the canvas over
// one entity of each kind: what each mode picks (5140, the selection mark
// 3029) or the message it shows, mode 10's marks, mode 11's segment with its
// red marker, the right click, and the engine-wide setting 31.
#include "tests/app/commands/CommandsFixture.h"

#include "app/commands/Select.h"
#include "drawing/document/PaintList.h"

namespace {

using namespace apptest;

// The entities of the drawing, each away from the frame's diagonal.
enum Kind { kOpen, kClosed, kPoint, kBlockRef, kText, kDimension, kLine, kKinds };

class Select : public CommandsTest {
protected:
    void AddEntities(LcHandle model) override
    {
        entity[kOpen] = Polyline(model, {{60, 10}, {90, 10}, {90, 14}}, false);
        entity[kClosed] = Polyline(model, {{60, 20}, {90, 20}, {90, 26}, {60, 26}}, true);
        entity[kPoint] = lcBlockAddPoint(model, 70, 40);
        const LcHandle symbol = lcDrwAddBlock(V->GetDrawing(), QStringLiteral("SYM"), 0, 0);
        lcBlockAddLine(symbol, -1, 0, 1, 0);
        entity[kBlockRef] = lcBlockAddBlockRef(model, symbol, 80, 50, 1, 0);
        entity[kText] = lcBlockAddText2(model, QStringLiteral("ABC"), 85, 60, 0, 3, 1, 0, 0);
        entity[kDimension] = lcBlockAddDimAli(model);
        for (const auto& [number, value] : {std::pair{4051, 65.0}, {4052, 45.0}, {4053, 65.2}, {4054, 45.0},
                                            {4055, 65.0}, {4056, 45.2}})
            lcPropPutFloat(entity[kDimension], number, value);
        entity[kLine] = lcBlockAddLine(model, 60, 35, 90, 35);
    }
    void SetUp() override
    {
        CommandsTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const LcHandle e : entity)
            ASSERT_NE(e, 0u);
        // A pick half-size of 8 pixels.
        lcPropPutFloat(View(), 1374, 8 * PixelSize());
    }
    LcHandle View() const { return lcPropGetHandle(V->GetWindow(), LC_PROP_WND_VIEW); }
    // Where each entity is clicked.
    static QPointF Target(Kind kind)
    {
        static const QPointF at[kKinds] = {{75, 10}, {75, 20}, {70, 40}, {80.5, 50}, {86, 61}, {65.1, 45.1}, {75, 35}};
        return at[kind];
    }
    ccCmd* StartSelect(int32_t mode) { return Run(30001, mode); }
    bool Marked(LcHandle e) const { return lcPropGetBool(e, 3029) != 0; }

    LcHandle entity[kKinds] = {};
};

struct ModeRow {
    const char* name;
    int32_t mode;
    unsigned accepted; // bit per Kind
    const char* prompt;
    const char* message; // empty: the prompt stays
    bool french = false;
};

constexpr unsigned Bit(Kind k)
{
    return 1u << k;
}

class SelectMode : public Select, public ::testing::WithParamInterface<ModeRow> {};

// Each entity in turn: an accepted one is picked, marked and ends the run;
// any other leaves the command running with the mode's message.
TEST_P(SelectMode, PicksOnlyItsKind)
{
    const ModeRow& row = GetParam();
    const auto locale = French(row.french);
    for (int k = 0; k < kKinds; ++k) {
        SCOPED_TRACE(k);
        ccCmd* command = StartSelect(row.mode);
        ASSERT_EQ(Running(), command->Handle);
        EXPECT_EQ(lcPropGetInt(command->Handle, 5120), row.mode);
        EXPECT_EQ(Prompt(), QString::fromUtf8(row.prompt));
        EXPECT_EQ(lcPropGetInt(0, 31), 1);
        const QPointF at = Target(Kind(k));
        Click(ToPixels(at.x(), at.y()));
        const bool accepted = (row.accepted & Bit(Kind(k))) != 0;
        if (accepted) {
            EXPECT_EQ(Running(), 0u);
            EXPECT_EQ(lcPropGetHandle(command->Handle, 5140), entity[k]);
            EXPECT_TRUE(Marked(entity[k]));
            EXPECT_EQ(lcPropGetInt(0, 31), 0);
        } else {
            EXPECT_EQ(Running(), command->Handle);
            EXPECT_EQ(lcPropGetHandle(command->Handle, 5140), 0u);
            EXPECT_FALSE(Marked(entity[k]));
            EXPECT_EQ(Prompt(), QString::fromUtf8(*row.message ? row.message : row.prompt));
            Escape();
            EXPECT_EQ(Running(), 0u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SelectMode,
    ::testing::Values(
        ModeRow{"Line", 1, Bit(kOpen) | Bit(kClosed), "Selectionnez une ligne",
                "Ce n'est pas une ligne ou polyligne, Sélectionnez une ligne"},
        ModeRow{"Point", 2, Bit(kPoint), "Selectionnez un ponctuel", "Ce n'est pas un Point, Sélectionnez un Point"},
        ModeRow{"Block", 3, Bit(kBlockRef), "Selectionnez un Bloc", "Ce n'est pas un Bloc, Sélectionnez un Bloc"},
        ModeRow{"Text", 4, Bit(kText), "Selectionnez un Texte", "Ce n'est pas un Texte, Sélectionnez un Texte"},
        ModeRow{"Contour", 5, Bit(kClosed), "Selectionnez un Contour",
                "Ce n'est pas un Contour, Sélectionnez un Contour"},
        ModeRow{"Ponctuel", 6, Bit(kPoint) | Bit(kBlockRef), "Selectionnez un Ponctuel",
                "Ce n'est pas un Ponctuel, Sélectionnez un Ponctuel"},
        ModeRow{"Object", 7, (1u << kKinds) - 1, "Selectionnez un Objet", ""},
        ModeRow{"Dimension", 12, Bit(kDimension), "Selectionnez une Cotation",
                "Ce n'est pas une Cotation, Sélectionnez une Cotation"},
        ModeRow{"ContourFrench", 5, Bit(kClosed), "Selectionnez un Contour",
                "Ce n'est pas un Contour, Sélectionnez un Contour", true},
        ModeRow{"Nothing0", 0, 0, "Selectionnez un objet", ""},
        ModeRow{"Nothing8", 8, 0, "Selectionnez un objet", ""},
        ModeRow{"Nothing13", 13, 0, "Selectionnez un objet", ""}),
    [](const ::testing::TestParamInfo<ModeRow>& info) { return std::string(info.param.name); });

TEST_F(Select, ClickOnNothingShowsTheMessage)
{
    StartSelect(2);
    Click(ToPixels(40, 80));
    EXPECT_EQ(Prompt(), QStringLiteral("Ce n'est pas un Point, Sélectionnez un Point"));
    Escape();
}

TEST_F(Select, PromptTextReplacesTheModesPrompt)
{
    ccCmd* command = Command(30001);
    command->PromptText = QStringLiteral("Choisissez la parcelle");
    StartSelect(5);
    EXPECT_EQ(Prompt(), QStringLiteral("Choisissez la parcelle"));
    Escape();
    command->PromptText.clear();
}

// A point on the open polyline: one click marks both, the command runs on;
// the marks stay selected after the run.
TEST_F(Select, MarkingModeMarksEveryHitAndKeepsRunning)
{
    const LcHandle onLine = lcBlockAddPoint(V->GetModelSpace(), 75, 10);
    V->Redraw();
    ccCmd* command = StartSelect(10);
    EXPECT_EQ(Prompt(), QStringLiteral("Sélectionnez les objets"));
    Click(ToPixels(75, 10));
    EXPECT_EQ(Running(), command->Handle);
    EXPECT_TRUE(Marked(onLine));
    EXPECT_TRUE(Marked(entity[kOpen]));
    EXPECT_FALSE(Marked(entity[kClosed]));
    Click(ToPixels(70, 40));
    EXPECT_TRUE(Marked(entity[kPoint]));
    EXPECT_EQ(lcPropGetHandle(command->Handle, 5140), 0u);
    Escape();
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(lcPropGetInt(0, 31), 0);
    for (const LcHandle e : {onLine, entity[kOpen], entity[kPoint]})
        EXPECT_TRUE(Marked(e)) << e;
}

// The start clears the engine's selection of the command's block before
// mode 10 collects that of the model space: with the model space shown the
// command's set stays empty, and the marks of the run are the selection.
TEST_F(Select, MarkingModeStartFindsTheSelectionCleared)
{
    ccCmd* command = Command(30001);
    lcBlockSelectEnt(V->GetModelSpace(), entity[kText], 1);
    StartSelect(10);
    EXPECT_EQ(command->Selection->Count(), 0);
    EXPECT_FALSE(Marked(entity[kText]));
    Click(ToPixels(70, 40));
    Escape();
    EXPECT_TRUE(Marked(entity[kPoint]));
    EXPECT_FALSE(Marked(entity[kText]));
}

// The start clears the marks of an earlier run.
TEST_F(Select, StartClearsTheEnginesSelection)
{
    StartSelect(7);
    Click(ToPixels(70, 40));
    ASSERT_TRUE(Marked(entity[kPoint]));
    StartSelect(7);
    EXPECT_FALSE(Marked(entity[kPoint]));
    Escape();
}

TEST_F(Select, RightClickOnAQualifyingEntityPicksItAndEnds)
{
    ccCmd* command = StartSelect(3);
    Click(ToPixels(80.5, 50), Qt::RightButton);
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(lcPropGetHandle(command->Handle, 5140), entity[kBlockRef]);
    EXPECT_TRUE(Marked(entity[kBlockRef]));
}

TEST_F(Select, RightClickOnNothingEnds)
{
    ccCmd* command = StartSelect(3);
    Click(ToPixels(40, 80), Qt::RightButton);
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(lcPropGetHandle(command->Handle, 5140), 0u);
}

// The second segment of the open polyline: its first vertex in 5141, the
// red marker over it in the overlay list and on the canvas.
TEST_F(Select, SegmentModePicksTheSegmentUnderTheClick)
{
    ccCmd* command = StartSelect(11);
    EXPECT_EQ(Prompt(), QStringLiteral("Selectionnez un Segment"));
    Click(ToPixels(90, 12));
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(lcPropGetHandle(command->Handle, 5140), entity[kOpen]);
    EXPECT_EQ(lcPropGetHandle(command->Handle, 5141), lcPlineGetVer(entity[kOpen], 1));
    ASSERT_EQ(V->PaintList->Count(), 2);
    const gPoint* from = V->PaintList->Get(0);
    const gPoint* to = V->PaintList->Get(1);
    EXPECT_EQ(from->LineTo, 0);
    EXPECT_EQ(to->LineTo, 1);
    EXPECT_DOUBLE_EQ(from->X, 90);
    EXPECT_DOUBLE_EQ(from->Y, 10);
    EXPECT_DOUBLE_EQ(to->Y, 14);
    EXPECT_EQ(from->Colour, 255);
    EXPECT_EQ(to->Width, 3);
    // The marker is painted after each repaint.
    V->Redraw();
    QApplication::processEvents();
    const QImage image = Canvas()->grab().toImage();
    const QPoint mid = (ToPixels(90, 10) + ToPixels(90, 14)) / 2;
    bool red = false;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) {
            const QColor c = image.pixelColor(mid + QPoint(dx, dy));
            red = red || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
        }
    EXPECT_TRUE(red);
    V->PaintList->Clear();
}

// Inside the pick square but farther than the window's segment tolerance.
TEST_F(Select, SegmentModeFarFromEverySegment)
{
    const double tolerance = lcPropGetFloat(V->GetWindow(), LC_PROP_WND_PICK_TOLERANCE);
    const double offset = tolerance + 2 * PixelSize();
    ASSERT_LT(offset, lcPropGetFloat(View(), 1374));
    ccCmd* command = StartSelect(11);
    Click(ToPixels(75, 10 - offset));
    EXPECT_EQ(Running(), command->Handle);
    EXPECT_EQ(Prompt(), QStringLiteral("Segment non trouvé"));
    EXPECT_EQ(lcPropGetHandle(command->Handle, 5140), 0u);
    EXPECT_EQ(V->PaintList->Count(), 0);
    // Any entity other than a polyline is no segment.
    Click(ToPixels(75, 35));
    EXPECT_EQ(Running(), command->Handle);
    Escape();
}

} // namespace
