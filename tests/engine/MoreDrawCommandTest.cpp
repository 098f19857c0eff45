// MoreDrawCommandTest.cpp: the drawing commands of the less common kinds
// (construction lines and rays, faces, Bezier curves, multi-line, arc and
// Windows texts, multilines, splines, triangulations, viewports, ECW
// images) driven by clicks and typed points and texts: the entity made, its event and its undo.
#include "WindowTestFixture.h"

#include "drawing/binding/EngineBinding.h"

#include <cmath>
#include <utility>

using namespace windowtest;

namespace {

struct Expect {
    int property;
    double value;
};

// One command run: the first point is clicked, then the rest is typed
// ("" = Enter); the properties of the entity made are checked.
struct MakeCase {
    const char* name;
    int command;
    std::vector<const char*> typed;
    int type;
    std::vector<Expect> props;
    // Zero means the entity has no text to check.
    int textProperty = 0;
    const char* text = "";
};

// Each test starts a command by number, feeds it clicks and typed lines, then looks at three
// things: the entities recorded in Added(), the prompt and the number of live entities. Added()
// keeps growing until it is cleared, so tests that loop over cases clear it before each one.
class MoreDrawCommands : public WindowFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the recording and the view command need the window
        // and drawing it prepares.
        WindowFixture::SetUp();
        RecordAddedEntities();
        // A view where the clicked points fall on whole units.
        lcWndExeCommand(window, 403, 0);
    }
    // Counts only entities whose 3027 flag is off, so one that stays in the block's chain with the
    // flag set, as after an erase or undo, is left out.
    int entityCount() const
    {
        int n = 0;
        for (LcHandle e = lcBlockGetFirstEnt(modelSpace()); e; e = lcBlockGetNextEnt(modelSpace(), e))
            n += lcPropGetBool(e, 3027) ? 0 : 1;
        return n;
    }
    // Clicks at the pixel of (x, y); answers the tolerance of that click.
    double click(double x, double y)
    {
        // A click can only hit a whole pixel, so the resulting point may be slightly off (x, y).
        // Callers compare clicked coordinates within the tolerance returned here, and typed ones
        // can be held to 1e-12.
        QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, PixelOf(window, x, y));
        return lcPropGetFloat(window, 324);
    }
};

} // namespace

TEST_F(MoreDrawCommands, EachCommandMakesItsEntityFromThePointsAndUndoRemovesIt)
{
    // Each component of the unit direction from (0,0) towards (10,10).
    const double d = std::sqrt(0.5);
    // The origin is the clicked point in every case, so the typed values alone decide the rest.
    // The ray towards (0,-10) has an angle of -pi/2, written with acos(0) = pi/2. A face ended by
    // Enter after three corners repeats the third as its fourth: 3930 and 3931 are 10 and 10. The
    // arc text's centre is the origin, so the point (0,10) gives radius 10 and angle pi/2, then 3
    // is the height. In the multi-line text, Enter on an empty line ends the input and the lines
    // are joined with a newline.
    const MakeCase cases[] = {
        {"construction line", 203, {"10,10", ""}, 108, {{3141, 0}, {3142, 0}, {3145, d}, {3146, d}, {3147, 0}}},
        {"construction ray", 204, {"0,-10", ""}, 108, {{3144, -std::acos(0.0)}, {3146, -1}, {3147, 1}}},
        {"face of four corners", 245, {"10,0", "10,10", "0,10"}, 126, {{3924, 10}, {3928, 10}, {3930, 0}, {3931, 10}}},
        {"face of three corners", 245, {"10,0", "10,10", ""}, 126, {{3927, 10}, {3930, 10}, {3931, 10}}},
        {"Bezier", 243, {"5,10", "10,0"}, 125, {{3744, 5}, {3745, 10}, {3747, 10}, {3748, 0}}},
        {"multi-line text", 212, {"2.5", "Ligne 1", "Ligne 2", ""}, 122, {{3455, 0}, {3456, 0}, {3458, 2.5}}, 3452,
         "Ligne 1\nLigne 2"},
        {"arc text", 213, {"0,10", "3", "Rue Haute"}, 123, {{3485, 0}, {3488, 10}, {3489, std::acos(0.0)}, {3490, 3}}, 3482,
         "Rue Haute"},
        {"viewport", 215, {"40,30"}, 116, {{3571, 0}, {3572, 0}, {3573, 40}, {3574, 30}}},
        {"Windows text", 220, {"4", "Lieu-dit"}, 111, {{3436, 0}, {3437, 0}, {3438, 4}}, 3432, "Lieu-dit"},
    };
    for (const MakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The check for exactly one added entity holds only if earlier cases are forgotten.
        Added().clear();
        const int before = entityCount();
        lcWndExeCommand(window, c.command, 0);
        EXPECT_FALSE(prompt().isEmpty());
        const double tolerance = click(0, 0);
        for (const char* t : c.typed)
            typeLine(QString::fromUtf8(t));
        // Stops the test here on a failure, because front() on an empty list is undefined.
        ASSERT_EQ(Added().size(), 1u);
        const LcHandle e = Added().front();
        EXPECT_EQ(lcPropGetInt(e, 3026), c.type);
        EXPECT_EQ(lcPropGetHandle(e, 3013), lcPropGetHandle(drawing, 511));
        // Values are held to twice the click tolerance, since those derived from the clicked point
        // carry its pixel error.
        for (const Expect& x : c.props)
            EXPECT_NEAR(lcPropGetFloat(e, x.property), x.value, tolerance * 2) << x.property;
        if (c.textProperty) {
            EXPECT_EQ(lcPropGetQString(e, c.textProperty), QString::fromUtf8(c.text));
        }
        EXPECT_EQ(entityCount(), before + 1);
        // One undo must remove the whole entity, however many inputs the command took, and it
        // leaves the drawing as the next case expects it.
        lcWndExeCommand(window, 304, 0);
        EXPECT_EQ(entityCount(), before);
    }
}

TEST_F(MoreDrawCommands, PromptsAreFrenchAndEscOrAEndTheCommand)
{
    lcWndExeCommand(window, 203, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Ligne de construction : point de base"));
    typeLine(QStringLiteral("0,0"));
    EXPECT_EQ(prompt(), QStringLiteral("Ligne de construction : point de direction"));
    // One base point gives as many lines as further points.
    typeLine(QStringLiteral("1,0"));
    typeLine(QStringLiteral("0,1"));
    EXPECT_EQ(Added().size(), 2u);
    // The same point as the base makes nothing.
    typeLine(QStringLiteral("0,0"));
    EXPECT_EQ(Added().size(), 2u);
    // Ends the command but keeps the two lines already made; the bare prompt shows that no command
    // is running.
    QTest::keyClick(canvas(), Qt::Key_Escape);
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));

    lcWndExeCommand(window, 245, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Face : coin 1"));
    typeLine(QStringLiteral("0,0"));
    // The letter A ends the command like Esc; with a single corner given, no face is made.
    typeLine(QStringLiteral("A"));
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
    lcWndExeCommand(window, 243, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Bezier : point de départ"));
    // A right click before the first point also ends the command instead of placing a point.
    QTest::mouseClick(canvas(), Qt::RightButton, Qt::NoModifier, PixelOf(window, 0, 0));
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
    // Still the two construction lines: neither the abandoned face nor the Bezier added anything.
    EXPECT_EQ(Added().size(), 2u);
}

TEST_F(MoreDrawCommands, TextsEndWithoutAnEntityOnAnEmptyText)
{
    for (const int command : {212, 213, 220}) {
        SCOPED_TRACE(command);
        lcWndExeCommand(window, command, 0);
        // The insertion point, or the centre for the arc text (213).
        typeLine(QStringLiteral("0,0"));
        if (command == 213) {
            // The centre again is no point of the arc.
            typeLine(QStringLiteral("0,0"));
            EXPECT_EQ(prompt(), QStringLiteral("Texte en Arc : point de l'arc"));
            // Any point other than the centre gives a radius, so the command moves on to the
            // height.
            typeLine(QStringLiteral("5,5"));
        }
        // An empty line at the height is accepted and leads to the text prompt; only the next one,
        // as an empty text, ends the command.
        typeLine(QString());
        EXPECT_TRUE(prompt().endsWith(QStringLiteral(" : texte"))) << prompt().toStdString();
        typeLine(QString());
        EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
    }
    // Added() is not cleared in the loop, so this covers all three commands.
    EXPECT_TRUE(Added().empty());
}

struct ChainCase {
    const char* name;
    int command;
    std::vector<const char*> typed;
    int type;
    // The property that holds the number of vertices or points, whose number differs by entity
    // type.
    int countProperty;
    int count;
};

TEST_F(MoreDrawCommands, ChainsOfPointsMakeOneEntityAtTheEnd)
{
    // The multiline keeps (0,0), (10,0) and (10,10), so 3 vertices. The spline has three given
    // points, hence two spans: 2 * 8 + 1 = 17 vertices. In the triangulation, 2.5 is no point but
    // the elevation for the points that follow.
    const ChainCase cases[] = {
        // "U" takes back (10,20); "F" closes.
        {"closed multiline", 240, {"10,0", "10,20", "U", "10,10", "F"}, 127, 3354, 3},
        // Eight points per span between given points, and the last point.
        {"spline", 241, {"10,10", "20,0", ""}, 102, 3302, 17},
        {"triangulation", 244, {"10,0", "2.5", "10,10", ""}, 142, 3841, 3},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        Added().clear();
        const int before = entityCount();
        lcWndExeCommand(window, c.command, 0);
        const double tolerance = click(0, 0);
        for (size_t i = 0; i < c.typed.size(); ++i) {
            // Nothing is made before the end.
            EXPECT_TRUE(Added().empty());
            typeLine(QString::fromUtf8(c.typed[i]));
        }
        ASSERT_EQ(Added().size(), 1u);
        const LcHandle e = Added().front();
        EXPECT_EQ(lcPropGetInt(e, 3026), c.type);
        EXPECT_EQ(lcPropGetInt(e, c.countProperty), c.count);
        EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
        // Vertex 2 at y = 10 rather than 20 shows that the point taken back was replaced, and 3355
        // that F closed the line.
        if (c.type == 127) {
            EXPECT_TRUE(lcPropGetBool(e, 3355));
            EXPECT_NEAR(lcPropGetFloat(lcMlineGetVer(e, 2), 5002), 10, 1e-12);
        }
        // With eight points per span, the given points sit at vertices 0, 8 and 16. Only vertex 0
        // was clicked, so only it needs the click tolerance.
        if (c.type == 102) {
            // The curve passes through the given points.
            EXPECT_NEAR(lcPropGetFloat(lcPlineGetVer(e, 0), 5001), 0, tolerance * 2);
            EXPECT_NEAR(lcPropGetFloat(lcPlineGetVer(e, 8), 5001), 10, 1e-12);
            EXPECT_NEAR(lcPropGetFloat(lcPlineGetVer(e, 8), 5002), 10, 1e-12);
            EXPECT_NEAR(lcPropGetFloat(lcPlineGetVer(e, 16), 5001), 20, 1e-12);
        }
        if (c.type == 142) {
            // The points come back in the order they were given: the first two lie at 0, and only
            // the third, entered after the elevation, at 2.5.
            const LcHandle p1 = lcTinPointGetFirst(e);
            const LcHandle p2 = lcTinPointGetNext(e, p1);
            const LcHandle p3 = lcTinPointGetNext(e, p2);
            EXPECT_DOUBLE_EQ(lcPropGetFloat(p1, 5054), 0);
            EXPECT_DOUBLE_EQ(lcPropGetFloat(p2, 5054), 0);
            EXPECT_DOUBLE_EQ(lcPropGetFloat(p3, 5054), 2.5);
        }
        EXPECT_EQ(entityCount(), before + 1);
        // The chain is one undo step, not one per point.
        lcWndExeCommand(window, 304, 0);
        EXPECT_EQ(entityCount(), before);
    }
    // Esc abandons the chain.
    Added().clear();
    lcWndExeCommand(window, 240, 0);
    typeLine(QStringLiteral("0,0"));
    typeLine(QStringLiteral("5,0"));
    // Two points would be enough for a line, yet Esc drops them, unlike Enter or F, which finish
    // the entity.
    QTest::keyClick(canvas(), Qt::Key_Escape);
    EXPECT_TRUE(Added().empty());
}

TEST_F(MoreDrawCommands, EcwImageTakesItsFileThenItsCorners)
{
    const int before = entityCount();
    lcWndExeCommand(window, 239, 0);
    EXPECT_EQ(prompt(), QStringLiteral("ECW : nom du fichier de l'image"));
    // A click before the name is not a corner.
    click(0, 0);
    // A name with a folder and a space must be taken whole; it is read back unchanged from 3601
    // below.
    typeLine(QStringLiteral("ortho/dalle 12.ecw"));
    EXPECT_EQ(prompt(), QStringLiteral("ECW : premier coin de l'image"));
    // The first click that counts as a corner. Had the earlier one been kept, the typed point
    // would not be the second corner.
    const double tolerance = click(0, 0);
    typeLine(QStringLiteral("100,50"));
    ASSERT_EQ(Added().size(), 1u);
    const LcHandle e = Added().front();
    EXPECT_EQ(lcPropGetInt(e, 3026), 121);
    EXPECT_EQ(lcPropGetQString(e, 3601), QStringLiteral("ortho/dalle 12.ecw"));
    EXPECT_NEAR(lcPropGetFloat(e, 3603), 0, tolerance * 2);
    EXPECT_NEAR(lcPropGetFloat(e, 3605), 100, 1e-12);
    EXPECT_NEAR(lcPropGetFloat(e, 3606), 50, 1e-12);
    EXPECT_EQ(entityCount(), before + 1);
    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(entityCount(), before);
    // An empty name ends the command.
    lcWndExeCommand(window, 239, 0);
    // With no name there is nothing to place, so the command never asks for corners.
    typeLine(QString());
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
}
