// LigneTest.cpp: the "LIGNE" and "CONTOUR" commands driven through the
// engine window's canvas and command strip: the polyline made at the end
// (or not), its length and area, the prompts, the rubber band, and the
// styling after a prototype entity of another drawing.
#include "tests/app/commands/CommandsFixture.h"

#include "app/commands/Ligne.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"

#include <cmath>

namespace {

using namespace apptest;

// Runs the commands 30009 and 30010 in the shown main window and checks what they leave behind:
// the polyline in model space, the prompt, and the band drawn on the canvas. Points go in as
// drawing coordinates turned into canvas pixels, and a run is ended by a typed text, a right click
// or a stop from the engine. Results are read from the command object, which outlives the run:
// property 5140 gives the polyline, 5130 its length and 5131 its area. Settings such as a prompt
// text or a prototype go on that object before the start and are taken off at the end.
class Ligne : public CommandsTest {
protected:
    // Starts the command as the definitions editor does.
    void Start(int32_t id) { Run(id, id == 30010 ? 1 : 0); }
    // The point is rounded to a whole pixel on the way, so the vertex that results is only near
    // (x, y) and has to be compared with a tolerance.
    void ClickAt(double x, double y, Qt::MouseButton button = Qt::LeftButton) { Click(ToPixels(x, y), button); }
};

// One run and its expected result. For a contour the length includes the closing side.
struct LigneRow {
    // Becomes part of the GoogleTest test name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    int32_t id;
    int points;          // clicks at (10, 10), (40, 10), (40, 30), (10, 30) in turn
    const char* ending;  // texts typed, "|"-separated; "R" a right click; "S" another command
    int vertices;        // of the polyline made, 0 when none
    double length;
    double area;
    bool french = false;
};

// The record of calls is static because the engine takes a plain function as handler, which has no
// fixture object to write to.
class LigneEnd : public Ligne, public ::testing::WithParamInterface<LigneRow> {
protected:
    // What the entity-added handlers of the document were given, in calls of three.
    static inline std::vector<LcHandle> added;
    // Appends three values per call, so the last three in the list are the latest call.
    static int32_t OnAdded(LcHandle drawing, int32_t block, int32_t entity)
    {
        added.insert(added.end(), {drawing, LcHandle(block), LcHandle(entity)});
        return 0;
    }
};

TEST_P(LigneEnd, MakesThePolylineOfThePointsEntered)
{
    const LigneRow& row = GetParam();
    const auto locale = French(row.french);
    ccCmd* command = Command(row.id);
    ASSERT_NE(command, nullptr);
    const int32_t before = ModelCount();
    // The list is static and would otherwise still hold the calls of the row before.
    added.clear();
    // Registered before the start, so that no call made during the run is missed.
    ASSERT_EQ(V->ForwardToMainView(77, LC_EVENT_ADD_ENTITY, ToEventCallback(&OnAdded), 0), 1);
    Start(row.id);
    ASSERT_EQ(Running(), command->Handle);
    // A rectangle 30 wide and 20 high. The same array supplies the clicks and the expected
    // vertices, which works because an undo takes off the last point.
    const double corners[4][2] = {{10, 10}, {40, 10}, {40, 30}, {10, 30}};
    for (int i = 0; i < row.points; ++i)
        ClickAt(corners[i][0], corners[i][1]);
    // The steps are played in order: "U|F" types U, then F. The right click falls at (20, 20),
    // which is no corner, so a point wrongly added by it would show in the vertex count.
    for (const QString& step : QString::fromUtf8(row.ending).split(u'|', Qt::SkipEmptyParts)) {
        if (step == QLatin1String("R"))
            ClickAt(20, 20, Qt::RightButton);
        else if (step == QLatin1String("S"))
            lcWndStopCommand(V->GetWindow());
        else
            Type(step);
    }
    // Stopping through the engine, unlike Type and ClickAt, does not process events by itself.
    QApplication::processEvents();
    EXPECT_EQ(Running(), 0u);
    const LcHandle made = lcPropGetHandle(command->Handle, 5140);
    EXPECT_EQ(command->Points->Count(), 0);
    EXPECT_EQ(command->TargetBlock, V->GetModelSpace());
    // The handlers ran for the polyline, or for no entity.
    ASSERT_GE(added.size(), 3u);
    // Only the latest call is compared; with no polyline its entity must be 0, the same value as
    // property 5140.
    EXPECT_EQ(std::vector<LcHandle>(added.end() - 3, added.end()),
              (std::vector<LcHandle>{V->GetDrawing(), V->GetModelSpace(), made}));
    // Without a polyline there is nothing to open below, so these rows end here.
    if (row.vertices == 0) {
        EXPECT_EQ(made, 0u);
        EXPECT_EQ(ModelCount(), before);
        return;
    }
    ASSERT_NE(made, 0u);
    EXPECT_EQ(ModelCount(), before + 1);
    cPline pline(made);
    EXPECT_EQ(pline.GetPointCount(), row.vertices);
    EXPECT_EQ(pline.IsClosed() != 0, row.id == 30010);
    // Two pixels, in drawing units. If 10 units spanned 50 pixels, a pixel would be 0.2 and the
    // tolerance 0.4, giving 3.2 on the length and 80 on the area. The area needs far more room
    // because an error in one side is multiplied by the other.
    const double tolerance = 2 * PixelSize();
    for (int i = 0; i < row.vertices; ++i) {
        double x = 0, y = 0, z = 0;
        int32_t flag = 0;
        ASSERT_TRUE(pline.GetVertex(i, x, y, z, flag)) << i;
        EXPECT_NEAR(x, corners[i][0], tolerance) << i;
        EXPECT_NEAR(y, corners[i][1], tolerance) << i;
    }
    EXPECT_NEAR(lcPropGetFloat(command->Handle, 5130), row.length, 8 * tolerance);
    EXPECT_NEAR(lcPropGetFloat(command->Handle, 5131), row.area, 200 * tolerance);
    // No pixel tolerance here: both lengths are of the same clicked vertices, so they must agree
    // whatever the rounding of the clicks.
    EXPECT_DOUBLE_EQ(lcPropGetFloat(command->Handle, 5130), pline.GetLength());
}

// Three line points give 30 + 20 = 50. The three-point contour is a right triangle of area 30 * 20
// / 2 = 300, and four points give the rectangle, perimeter 100 and area 600. Two points are enough
// for a line but not for a contour.
INSTANTIATE_TEST_SUITE_P(
    Rows, LigneEnd,
    ::testing::Values(LigneRow{"LineTwoPointsF", 30009, 2, "F", 2, 30, 0},
                      LigneRow{"LineTwoPointsRightClick", 30009, 2, "R", 2, 30, 0},
                      LigneRow{"LineEndedByAnotherCommand", 30009, 3, "S", 3, 50, 0},
                      LigneRow{"LineOnePoint", 30009, 1, "F", 0, 0, 0},
                      LigneRow{"LineAbandoned", 30009, 3, "A", 0, 0, 0},
                      LigneRow{"LineUndoU", 30009, 3, "U|F", 2, 30, 0},
                      LigneRow{"LineUndoP", 30009, 3, "P|F", 2, 30, 0},
                      LigneRow{"LineUndoOnEmpty", 30009, 0, "U|F", 0, 0, 0},
                      LigneRow{"LineOtherTextIgnored", 30009, 2, "x|F", 2, 30, 0},
                      LigneRow{"ContourTwoPoints", 30010, 2, "F", 0, 0, 0},
                      LigneRow{"ContourThreePoints", 30010, 3, "F", 3, 30 + 20 + std::hypot(30, 20), 300},
                      LigneRow{"ContourFourPoints", 30010, 4, "R", 4, 100, 600},
                      LigneRow{"ContourAbandoned", 30010, 4, "A", 0, 0, 0},
                      LigneRow{"ContourFourPointsFrench", 30010, 4, "F", 4, 100, 600, true}),
    [](const ::testing::TestParamInfo<LigneRow>& info) { return std::string(info.param.name); });

TEST_F(Ligne, PromptsAsPointsAreEntered)
{
    ccCmd* command = Command(30009);
    // Only the part before the bar is expected in the first prompt, and none of it in the later
    // ones.
    command->PromptText = QStringLiteral("Batiment|autre");
    Start(30009);
    EXPECT_EQ(Prompt(), QStringLiteral("Batiment  : Saisissez le premier point ou No (A)bandon"));
    ClickAt(10, 10);
    // The number is that of the point awaited: 2 after one click.
    EXPECT_EQ(Prompt(), QStringLiteral("Saisissez le point ou No 2 (A)bandon (P)récédent)"));
    ClickAt(20, 10);
    EXPECT_EQ(Prompt(), QStringLiteral("Saisissez le point ou No 3 (A)bandon (P)récédent)"));
    Type(QStringLiteral("A"));
    command->PromptText.clear();
}

TEST_F(Ligne, StartsFromTheStripByNameAndLeavesTheEnginesLineCommand)
{
    Type(QStringLiteral("Ligne"));
    EXPECT_EQ(Running(), Command(30009)->Handle);
    // The running command has to be ended first, since texts typed in the strip during a run go to
    // it.
    Type(QStringLiteral("A"));
    EXPECT_EQ(Running(), 0u);
    Type(QStringLiteral("CONTOUR"));
    EXPECT_EQ(Running(), Command(30010)->Handle);
    // Started by name, the command does not get the argument that Start passes for this id, yet it
    // must still be closed.
    EXPECT_EQ(Command(30010)->Closed, 1);
    Type(QStringLiteral("A"));
}

// Red pixels of the colour 255 along the band from the cursor back to the
// first point, only once a point was entered.
TEST_F(Ligne, ContourBandClosesBackToTheFirstPoint)
{
    Start(30010);
    // Searches a square of 5 by 5 pixels around the point, so that a thin line rounded a pixel or
    // two aside is still found.
    auto redAt = [this](QPoint at) {
        const QImage image = Canvas()->grab().toImage();
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QColor c = image.pixelColor(at + QPoint(dx, dy));
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    return true;
            }
        return false;
    };
    Move(ToPixels(60, 50));
    EXPECT_FALSE(redAt((ToPixels(10, 10) + ToPixels(60, 50)) / 2)) << "no band before the first point";
    ClickAt(10, 10);
    ClickAt(60, 10);
    const QPoint a = ToPixels(10, 10);
    const QPoint b = ToPixels(60, 10);
    const QPoint cursor = ToPixels(60, 50);
    Move(cursor + QPoint(5, 5)); // a move to where the cursor already is never comes
    Move(cursor);
    // The midpoints looked at are (35, 10), (60, 30) and (35, 30) in drawing units. The last is
    // the spot found without red before the first click.
    EXPECT_TRUE(redAt((a + b) / 2));
    EXPECT_TRUE(redAt((b + cursor) / 2));
    EXPECT_TRUE(redAt((cursor + a) / 2)) << "closing segment";
    Type(QStringLiteral("A"));
}

TEST_F(Ligne, KeepsTheTargetBlockAndPrototypeBetweenRuns)
{
    ccCmd* command = Command(30009);
    Start(30009);
    Type(QStringLiteral("A"));
    EXPECT_EQ(command->TargetBlock, V->GetModelSpace());
    const LcHandle model = V->GetModelSpace();
    Start(30009);
    ClickAt(10, 10);
    ClickAt(20, 20);
    Type(QStringLiteral("F"));
    EXPECT_EQ(command->TargetBlock, model);
    EXPECT_EQ(command->Points->Count(), 0);
}

// The prototype of another drawing: the polyline goes on the document's
// layer of the prototype layer's name, with its colour and width, and the
// document's linetype of the same name.
TEST_F(Ligne, StyledAfterAPrototypeOfAnotherDrawing)
{
    const LcHandle definitions = lcCreateDrawing();
    ASSERT_NE(definitions, 0u);
    lcDrwNew(definitions, QString(), 0);
    const LcHandle documentDrawing = V->GetDrawing();
    // A linetype both drawings know by name, other than the first one.
    LcHandle protoLinetype = 0;
    QString linetypeName;
    // The loop does not stop at a match, so the last linetype known to both drawings is kept. With
    // none, the handle stays 0 and the linetype check further down is skipped.
    for (LcHandle l = lcDrwGetFirstObject(definitions, LC_OBJ_LINETYPE); l != 0;
         l = lcDrwGetNextObject(definitions, l)) {
        const QString name = lcPropGetQString(l, 1002);
        if (FindTableObject(documentDrawing, name, LC_OBJ_LINETYPE) != 0) {
            protoLinetype = l;
            linetypeName = name;
        }
    }
    const LcHandle protoLayer =
        lcDrwAddLayer(definitions, QStringLiteral("Bati_dur"), QStringLiteral("0,0,255"), protoLinetype, 7);
    ASSERT_NE(protoLayer, 0u);
    const LcHandle block = lcDrwAddBlock(definitions, QStringLiteral("PROTO"), 0, 0);
    const LcHandle prototype = lcBlockAddLine(block, 0, 0, 1, 1);
    ASSERT_NE(prototype, 0u);
    // The style checked below reaches the polyline through this layer: its name, colour, linetype
    // and the 7 read back with GetInt1132.
    cEnt(prototype).SetLayer(protoLayer);

    ccCmd* command = Command(30009);
    command->Prototype = prototype;
    // Expected back as the user data of the polyline made.
    lcPropPutInt(command->Handle, 5129, 42);
    Start(30009);
    ClickAt(10, 10);
    ClickAt(30, 10);
    Type(QStringLiteral("F"));
    const LcHandle made = lcPropGetHandle(command->Handle, 5140);
    ASSERT_NE(made, 0u);
    const cLayer layer(cEnt(made).GetLayer());
    EXPECT_EQ(layer.GetName(), QStringLiteral("Bati_dur"));
    // The name alone would also match the prototype's own layer, which belongs to the other
    // drawing.
    EXPECT_EQ(layer.GetDrawing(), documentDrawing);
    EXPECT_EQ(layer.GetColor(), cLayer(protoLayer).GetColor());
    EXPECT_EQ(layer.GetInt1132(), 7);
    if (protoLinetype != 0) {
        // Looked up by name in the document, because the prototype's linetype handle belongs to
        // the other drawing.
        EXPECT_EQ(layer.GetLinetype(), FindTableObject(documentDrawing, linetypeName, LC_OBJ_LINETYPE));
    }
    EXPECT_EQ(cEnt(made).GetUserData(), 42);
    EXPECT_EQ(command->Prototype, prototype) << "kept for the next run";
    // The layer became current.
    EXPECT_EQ(lcPropGetHandle(documentDrawing, LC_PROP_DRW_LAYER), layer.GetHandle());
    // The command keeps its prototype between runs, so it is cleared before the drawing that owns
    // the entity is deleted; otherwise it would hold a dead handle.
    command->Prototype = 0;
    lcPropPutInt(command->Handle, 5129, 0);
    lcDeleteDrawing(definitions);
}

} // namespace
