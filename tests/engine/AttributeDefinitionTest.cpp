// AttributeDefinitionTest.cpp: attribute definitions (type 120 in a block's
// draw order): command 217, the attributes a block insertion takes from
// them, editing, painting, and their trip through the native format and DXF
// (checked by ezdxf), apart from the attributes of block references.
#include "EngineFixture.h"
#include "FileTestSupport.h"
#include "WindowTestFixture.h"

#include "drawing/binding/EngineBinding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cmath>

using namespace filetest;
using namespace windowtest;

namespace {

// Pi/2: property 3509 gives angles in radians, while the insertion command is typed in degrees
// ("90").
constexpr double kQuarter = 1.5707963267948966;

// Looks the function up by name at run time and gives 0 when the lookup yields nothing, the same
// answer as a refused definition. Tests that expect a refusal therefore first make definitions
// that must succeed.
LcHandle AddAttDef(LcHandle block, const char16_t* tag, const char16_t* prompt, const char16_t* value, double x,
                   double y, double height, double angle = 0)
{
    const auto add = EngineFunction<AddAttFn>("lcBlockAddAttDef");
    return add ? add(block, tag, prompt, value, x, y, height, angle) : 0;
}

// Follows the reference's own attribute chain until handle 0. The order matters: the tests index
// the result by the order in which the block's definitions were added.
std::vector<LcHandle> AttributesOf(LcHandle ref)
{
    std::vector<LcHandle> out;
    for (LcHandle a = lcBlkRefGetFirstAtt(ref); a; a = lcBlkRefGetNextAtt(ref, a))
        out.push_back(a);
    return out;
}

// Walks the block's draw order and keeps the entities whose type (property 3026) matches: 120 for
// a definition, 105 for a block reference, 110 for a text. Attributes hang on their reference and
// do not turn up in this walk.
std::vector<LcHandle> OfType(LcHandle block, int type)
{
    std::vector<LcHandle> out;
    for (LcHandle e = lcBlockGetFirstEnt(block); e; e = lcBlockGetNextEnt(block, e))
        if (lcPropGetInt(e, 3026) == type)
            out.push_back(e);
    return out;
}

// Property 3027 is the erased flag. An undone or erased entity keeps its handle, so the flag tells
// whether it is still in the drawing; handle 0 is answered without asking the engine.
bool Live(LcHandle e) { return e && !lcPropGetBool(e, 3027); }

// The insertion point of an attribute or definition.
void ExpectAt(LcHandle e, double x, double y)
{
    EXPECT_NEAR(lcPropGetFloat(e, 3506), x, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(e, 3507), y, 1e-9);
}

// Drives the commands through a real window: typed lines, mouse clicks and grabbed images.
class AttributeDefinitionCommands : public WindowFixture {
protected:
    // The base SetUp comes first because the window and drawing it makes are used here. Recording
    // starts before a test adds anything, so Added() can show both what a command made and that it
    // made nothing.
    void SetUp() override
    {
        WindowFixture::SetUp();
        RecordAddedEntities();
        lcWndExeCommand(window, 403, 0);
    }
    // Starts the command and answers its questions in order, one typed line per string; an empty
    // string is a bare Enter. If fewer lines are given than the command asks for, it is left
    // waiting, so that a test can look at the next prompt.
    void run(int command, std::initializer_list<const char*> typed)
    {
        lcWndExeCommand(window, command, 0);
        for (const char* t : typed)
            typeLine(QString::fromUtf8(t));
    }
    // Non-white pixels of the grab in a square of `half` pixels about the pixel of (x, y).
    int inkAround(double x, double y, int half)
    {
        // One fresh grab per call, so a change must have been painted before. With half = 4 the
        // square is 9 by 9, 81 pixels.
        const QImage image = grab();
        const QPoint c = PixelOf(window, x, y);
        int n = 0;
        for (int py = c.y() - half; py <= c.y() + half; ++py)
            for (int px = c.x() - half; px <= c.x() + half; ++px)
                if (image.rect().contains(px, py) && image.pixel(px, py) != qRgb(255, 255, 255))
                    ++n;
        return n;
    }
};

} // namespace

// Goes through the whole dialogue of command 217: tag, prompt, default value, height, point.
TEST_F(AttributeDefinitionCommands, CommandMakesADefinitionAtTheSnappedPointAndUndoRedoFollow)
{
    // A line whose end the insertion point snaps to.
    addRedPolyline({{-20, -20}, {10, 5}});
    // Zooms to the line first, so that its end has a pixel in the window to click near.
    lcWndExeCommand(window, 403, 0);
    // The snap settings of the view have to be made before the click that relies on them.
    lcPropPutBool(view(), 1383, 1);
    lcPropPutInt(view(), 1384, 2);

    lcWndExeCommand(window, 217, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Attribut Def : étiquette"));
    // A tag with a space is refused without ending the command: the tag is asked again, and the
    // next typed line answers that same question.
    typeLine(QStringLiteral("num parcelle"));
    EXPECT_TRUE(prompt().contains(QStringLiteral("espace"))) << "a tag is one word: " << prompt().toStdString();
    typeLine(QStringLiteral("parcelle"));
    EXPECT_EQ(prompt(), QStringLiteral("Invite"));
    typeLine(QStringLiteral("Numero de la parcelle"));
    EXPECT_EQ(prompt(), QStringLiteral("Valeur par défaut"));
    typeLine(QStringLiteral("0001"));
    EXPECT_TRUE(prompt().startsWith(QStringLiteral("Hauteur <"))) << prompt().toStdString();
    typeLine(QStringLiteral("2.5"));
    EXPECT_EQ(prompt(), QStringLiteral("Point d'insertion"));
    // The click is 0.4 and 0.3 units off the line's end at (10, 5). ExpectAt() allows 1e-9, so an
    // unsnapped point would fail the check below.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, PixelOf(window, 10.4, 5.3));

    ASSERT_EQ(Added().size(), 1u) << "event 20 once";
    const LcHandle def = Added().front();
    EXPECT_EQ(lcPropGetInt(def, 3026), 120);
    // The tag was typed in lower case and is stored in capitals; the prompt and the value keep the
    // case they were typed in.
    EXPECT_EQ(lcPropGetQString(def, 3503), QStringLiteral("PARCELLE"));
    EXPECT_EQ(lcPropGetQString(def, 3504), QStringLiteral("Numero de la parcelle"));
    EXPECT_EQ(lcPropGetQString(def, 3505), QStringLiteral("0001"));
    // Snapped to the end of the line.
    ExpectAt(def, 10, 5);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(def, 3508), 2.5);
    // Property 511 of the drawing is its current layer, and a new definition goes on it.
    EXPECT_EQ(lcPropGetHandle(def, 3013), lcPropGetHandle(drawing, 511));
    EXPECT_EQ(OfType(modelSpace(), 120), std::vector<LcHandle>{def}) << "in the block's draw order";
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));

    // Command 304 undoes and 305 redoes. The same handle is checked throughout: redo revives the
    // definition instead of making another.
    lcWndExeCommand(window, 304, 0);
    EXPECT_FALSE(Live(def));
    EXPECT_TRUE(OfType(modelSpace(), 120).empty());
    lcWndExeCommand(window, 305, 0);
    EXPECT_TRUE(Live(def));
    EXPECT_EQ(OfType(modelSpace(), 120).size(), 1u);
}

// Covers the ways out of the command that must leave the drawing as it was.
TEST_F(AttributeDefinitionCommands, StartsByNameAndEscOrAnEmptyTagMakeNothing)
{
    for (const char* name : {"ATTDEF", "attribut def"}) {
        SCOPED_TRACE(name);
        typeLine(QString::fromUtf8(name));
        EXPECT_EQ(prompt(), QStringLiteral("Attribut Def : étiquette"));
        typeLine(QStringLiteral("NOM"));
        typeLine(QStringLiteral("Nom"));
        // Esc comes after the tag and the prompt have been given, so answers already collected
        // must be dropped too.
        QTest::keyClick(canvas(), Qt::Key_Escape);
        EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
    }
    // Enter at the first question, with no tag, ends the command at once.
    run(217, {""});
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
    // A bad height is asked again; Enter at the point ends without a definition.
    run(217, {"NOM", "", "", "-2"});
    EXPECT_TRUE(prompt().contains(QStringLiteral("Hauteur"))) << prompt().toStdString();
    // An empty line accepts the height shown between angle brackets, so the command goes on to the
    // point in spite of the refused -2.
    typeLine(QString());
    EXPECT_EQ(prompt(), QStringLiteral("Point d'insertion"));
    typeLine(QString());
    // Nothing was recorded in the whole test, so this covers the Esc and empty-tag runs as well as
    // the last one.
    EXPECT_TRUE(Added().empty());
    EXPECT_TRUE(OfType(modelSpace(), 120).empty());
}

// Inserts a block by command 214 and follows the two definitions into the reference's attributes.
TEST_F(AttributeDefinitionCommands, InsertionAsksEachPromptAndPlacesTheAttributesThroughTheReference)
{
    const LcHandle block = lcDrwAddBlock(drawing, QStringLiteral("BORNE"), 0, 0);
    const LcHandle mark = lcBlockAddPolyline(block, 0, 0, 0);
    lcPlineAddVer(mark, 0, 0, 0);
    lcPlineAddVer(mark, 0, 1, 1);
    // NUM is added before NOM, and that order decides the order of the questions and of the
    // attributes.
    ASSERT_NE(AddAttDef(block, u"NUM", u"Numéro", u"1", 1, 0, 0.5), 0u);
    ASSERT_NE(AddAttDef(block, u"NOM", u"", u"sans nom", 0, -1, 0.5), 0u);

    // The empty first answer keeps the block that the command offers, which the attributes below
    // show to be BORNE. Then come the insertion point, the scale and the angle in degrees.
    run(214, {"", "20,30", "2", "90"});
    EXPECT_EQ(prompt(), QStringLiteral("Numéro <1> :"));
    // Enter takes the default shown in the prompt, so NUM keeps "1".
    typeLine(QString());
    EXPECT_EQ(prompt(), QStringLiteral("NOM <sans nom> :")) << "no prompt: the tag asks";
    typeLine(QStringLiteral("Mairie"));

    // Neither attribute is reported as an added entity: the insertion counts as one.
    ASSERT_EQ(Added().size(), 1u);
    const LcHandle ref = Added().front();
    ASSERT_EQ(lcPropGetInt(ref, 3026), 105);
    const std::vector<LcHandle> atts = AttributesOf(ref);
    ASSERT_EQ(atts.size(), 2u);
    EXPECT_EQ(lcPropGetQString(atts[0], 3503), QStringLiteral("NUM"));
    EXPECT_EQ(lcPropGetQString(atts[0], 3505), QStringLiteral("1"));
    EXPECT_EQ(lcPropGetQString(atts[1], 3505), QStringLiteral("Mairie"));
    // Scale 2 and a quarter turn about the insertion point: (1, 0) -> (20, 32), (0, -1) -> (22, 30).
    ExpectAt(atts[0], 20, 32);
    ExpectAt(atts[1], 22, 30);
    // The height follows the scale, 0.5 * 2 = 1, and the angle of the reference is added to the
    // definition's own 0.
    EXPECT_NEAR(lcPropGetFloat(atts[0], 3508), 1, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(atts[0], 3509), kQuarter, 1e-9);
    EXPECT_TRUE(OfType(modelSpace(), 120).empty()) << "the attributes are no entities of the model space";
    EXPECT_EQ(OfType(block, 120).size(), 2u) << "the definitions stay in their block";

    // One undo takes back the whole insertion with its answers, and one redo restores the
    // reference with both attributes.
    lcWndExeCommand(window, 304, 0);
    EXPECT_FALSE(Live(ref));
    lcWndExeCommand(window, 305, 0);
    EXPECT_EQ(AttributesOf(ref).size(), 2u);
}

// Commands 308 (move) and 307 (erase) work on the selection, so the definition is selected before
// each of them.
TEST_F(AttributeDefinitionCommands, DefinitionMovesAndErasesLikeAnyEntity)
{
    const LcHandle def = AddAttDef(modelSpace(), u"NUM", u"Numéro", u"1", 0, 0, 1);
    ASSERT_NE(def, 0u);
    lcBlockSelectEnt(modelSpace(), def, 1);
    // Base point and destination: the definition moves by (5, 2). The undo below must bring it
    // back to (0, 0).
    run(308, {"0,0", "5,2"});
    ExpectAt(def, 5, 2);
    lcWndExeCommand(window, 304, 0);
    ExpectAt(def, 0, 0);
    lcBlockSelectEnt(modelSpace(), def, 1);
    EXPECT_TRUE(lcPropGetBool(def, 3029)) << "a definition can be selected";
    // Erasing asks nothing more once something is selected, hence no typed lines.
    run(307, {});
    EXPECT_FALSE(Live(def));
    lcWndExeCommand(window, 304, 0);
    EXPECT_TRUE(Live(def));
}

// Paints a definition and a reference side by side, then looks at the same offset in both.
TEST_F(AttributeDefinitionCommands, DefinitionShowsItsTagAndAReferenceOnlyItsValues)
{
    const LcHandle def = AddAttDef(modelSpace(), u"ETIQUETTE", u"", u"", 0, 0, 3);
    ASSERT_NE(def, 0u);
    // A colour of its own, red, which inkAround() can tell from the white background.
    lcPropPutStr(def, 3003, u"255,0,0");
    // A block whose only content is a definition with an empty default:
    // its reference draws nothing, not the tag.
    const LcHandle block = lcDrwAddBlock(drawing, QStringLiteral("VIDE"), 0, 0);
    ASSERT_NE(AddAttDef(block, u"ETIQUETTE", u"", u"", 0, 0, 3), 0u);
    // Placed 40 units to the right of the definition, with the same tag and height in its block. A
    // tag painted by mistake would show at x = 40 + 4 = 44, just as the real one shows at 4.
    const LcHandle ref = lcBlockAddBlockRef(modelSpace(), block, 40, 0, 1, 0);
    ASSERT_EQ(AttributesOf(ref).size(), 1u);
    // A frame so that zoom-extents keeps both places in the view.
    addRedPolyline({{-10, -10}, {60, -10}, {60, 20}, {-10, 20}}, true);
    lcWndExeCommand(window, 403, 0);
    // With a height of 3, y = 1.5 is half way up the letters, and x = 4 falls inside the
    // nine-letter tag.
    EXPECT_GT(inkAround(4, 1.5, 4), 0) << "the tag is painted at the definition";
    EXPECT_EQ(inkAround(44, 1.5, 4), 0) << "the reference's empty value paints nothing";

    const LcHandle hidden = lcDrwAddLayer(drawing, QStringLiteral("CACHE"), QStringLiteral("1"), 0, 0);
    lcPropPutHandle(def, 3013, hidden);
    // Property 1135 is the layer's visibility. The definition is already on the layer, so
    // switching the layer is enough; the redraw comes before the next grab.
    lcPropPutBool(hidden, 1135, 0);
    lcWndRedraw(window);
    // The same square held ink before the layer was hidden, so the 0 comes from the layer and not
    // from the place chosen.
    EXPECT_EQ(inkAround(4, 1.5, 4), 0) << "a hidden layer shows nothing";
}

// Uses definitions far from the block's line, so that counting them in the box or in a pick would
// show up clearly.
TEST_F(AttributeDefinitionCommands, ReferenceBoundsAndPicksLeaveTheBlockDefinitionsOut)
{
    // A line and, far from it, a definition without a default (its
    // references show an empty value) and an invisible one.
    const LcHandle block = lcDrwAddBlock(drawing, QStringLiteral("REPERE"), 0, 0);
    lcBlockAddLine(block, 0, 0, 10, 0);
    ASSERT_NE(AddAttDef(block, u"NUM", u"Numéro", u"", 0, 8, 2), 0u);
    const LcHandle hidden = AddAttDef(block, u"CODE", u"Code", u"B12", -30, -30, 2);
    ASSERT_NE(hidden, 0u);
    // Set before the reference is made, so the definition is already invisible when the reference
    // takes its attributes.
    lcPropPutBool(hidden, 3511, 1);
    const LcHandle ref = lcBlockAddBlockRef(modelSpace(), block, 100, 50, 2, 0);
    ASSERT_EQ(AttributesOf(ref).size(), 2u);
    // Reads the box of the shown block afresh on every call, as minimum x, minimum y, maximum x,
    // maximum y.
    auto extents = [&] {
        return std::vector<double>{lcPropGetFloat(view(), 1361), lcPropGetFloat(view(), 1362),
                                   lcPropGetFloat(view(), 1363), lcPropGetFloat(view(), 1364)};
    };
    // Insertion (100, 50) and scale 2: the line from (0, 0) to (10, 0) lands on (100, 50) to (120,
    // 50). The definitions would land at (100, 66) and (40, -10) and widen the box.
    const std::vector<double> line{100, 50, 120, 50};
    EXPECT_EQ(extents(), line) << "the reference's box is its line's";

    lcWndExeCommand(window, 403, 0);
    const QPoint a = PixelOf(window, 100, 50), b = PixelOf(window, 120, 50);
    // Were CODE counted at x = 40, the box would be 80 wide and the 20 units of the line could
    // fill no more than a quarter of the width.
    EXPECT_GT(b.x() - a.x(), canvas()->width() / 2) << "zoom extents fits the line";
    EXPECT_TRUE(canvas()->rect().contains(a) && canvas()->rect().contains(b));

    // Zoomed out so that the definitions' places are in the window.
    lcWndExeCommand(window, 402, 0);
    lcWndExeCommand(window, 402, 0);
    lcWndExeCommand(window, 402, 0);
    // Checked first because a click outside the canvas would select nothing either, and the next
    // check would prove nothing.
    ASSERT_TRUE(canvas()->rect().contains(PixelOf(window, 101, 67)));
    // (101, 67) is (0.5, 8.5) in the block: just inside where NUM, at (0, 8) with height 2, would
    // show its tag.
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, PixelOf(window, 101, 67));
    EXPECT_EQ(lcBlockGetFirstSel(modelSpace()), 0u) << "a click on a definition's place takes nothing";
    QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, PixelOf(window, 110, 50));
    EXPECT_EQ(lcBlockGetFirstSel(modelSpace()), ref) << "a click on the line takes the reference";

    // Shown as the model space, the block counts its definitions.
    lcPropPutHandle(view(), 1355, block);
    // The exact -30 is the insertion point of CODE, which counts here although it is invisible.
    EXPECT_EQ(lcPropGetFloat(view(), 1361), -30);
    EXPECT_EQ(lcPropGetFloat(view(), 1362), -30);
    lcPropPutHandle(view(), 1355, modelSpace());
    // So does a definition placed in the model space.
    ASSERT_NE(AddAttDef(modelSpace(), u"TITRE", u"Titre", u"", 300, 200, 2), 0u);
    // The left edge still comes from the reference at 100; the new definition at (300, 200) only
    // pushes the upper bounds out.
    EXPECT_EQ(lcPropGetFloat(view(), 1361), 100);
    EXPECT_GT(lcPropGetFloat(view(), 1363), 300) << "the tag box";
    // The insertion point's y plus the height: 200 + 2. The right edge depends on the width of the
    // letters, so it is only checked to lie beyond 300.
    EXPECT_GE(lcPropGetFloat(view(), 1364), 202);
    lcWndExeCommand(window, 403, 0);
    EXPECT_TRUE(canvas()->rect().contains(PixelOf(window, 300, 201))) << "zoom extents keeps it in view";
}

// Edits a definition through the cells of the property window's table.
TEST_F(AttributeDefinitionCommands, PropertyWindowNamesTheDefinitionAndEditsItsTexts)
{
    QWidget panel;
    panel.resize(220, 320);
    const LcHandle propwin = lcCreatePropwin(&panel, 0, 0, 220, 320);
    ASSERT_TRUE(lcWndSetPropwin(window, propwin));
    panel.show();
    const LcHandle def = AddAttDef(modelSpace(), u"NUM", u"Numéro", u"1", 0, 0, 1);
    lcBlockSelectEnt(modelSpace(), def, 1);
    // The selection was made through the API, so the property window is told to fill itself again
    // before its table is read.
    lcPropwinUpdate(propwin, 1);
    auto* table = panel.findChild<QTableWidget*>();
    ASSERT_NE(table, nullptr);
    // Finds a property by the text of the first column and gives the cell beside it, or null when
    // no row has that name. Callers assert on the result before using it.
    auto item = [&](const QString& name) -> QTableWidgetItem* {
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == name)
                return table->item(r, 1);
        return nullptr;
    };
    ASSERT_NE(item(QStringLiteral("Type")), nullptr);
    EXPECT_EQ(item(QStringLiteral("Type"))->text(), QStringLiteral("Attribut Def"));
    ASSERT_NE(item(QStringLiteral("Etiquette")), nullptr);
    EXPECT_EQ(item(QStringLiteral("Etiquette"))->text(), QStringLiteral("NUM"));
    QTableWidgetItem* value = item(QStringLiteral("Valeur par défaut"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), QStringLiteral("1"));
    // An emptied default stays empty (no colour word put in its place), in one undo step.
    value->setText(QString());
    // Changing the cell's text is enough to write the definition; no further call applies the
    // edit.
    EXPECT_EQ(lcPropGetQString(def, 3505), QString());
    lcWndExeCommand(window, 304, 0);
    EXPECT_EQ(lcPropGetQString(def, 3505), QStringLiteral("1"));
    // The panel is a local and is destroyed when the test ends, so the window lets go of the
    // property window first.
    lcWndSetPropwin(window, 0);
}

// ------------------------------------------------------------------ API and files

namespace {

// Uses the API and files without a window. build() makes the drawing, and expectKeptApart() states
// what must be found again after a trip through a file.
class AttributeDefinitions : public enginetest::EngineTest {
protected:
    // A block "BORNE" with two definitions, one on layer "0", a definition
    // of the model space and a reference whose second value was changed.
    void build()
    {
        // The base point is (1, 1) rather than the origin, so that leaving it out of the placement
        // would shift the attributes visibly.
        block = lcDrwAddBlock(drw, QStringLiteral("BORNE"), 1, 1);
        Polyline({{0, 0}, {2, 2}}, false, block);
        // The value holds a space, which is allowed here though not in a tag.
        num = AddAttDef(block, u"NUM", u"Numéro", u"12 bis", 1, 0, 0.5);
        name = AddAttDef(block, u"NOM", u"Nom de la borne", u"sans nom", 0, -1, 0.5, 0.1);
        ASSERT_NE(num, 0u);
        ASSERT_NE(name, 0u);
        title = AddAttDef(model, u"TITRE", u"Titre", u"Plan", 100, 200, 2);
        ASSERT_NE(title, 0u);
        // Made after the definitions, because a reference takes its attributes from them when it
        // is added.
        ref = lcBlockAddBlockRef(model, block, 10, 20, 2, 0);
        ASSERT_EQ(AttributesOf(ref).size(), 2u);
        // Changes the reference alone; the definition keeps "sans nom". The two texts differ from
        // here on, so a mix-up of attribute and definition can be seen.
        lcPropPutStr(AttributesOf(ref)[1], 3505, u"Mairie");
    }
    // The definitions and references' attributes of a drawing loaded back.
    void expectKeptApart(LcHandle loaded)
    {
        const LcHandle ms = lcPropGetHandle(loaded, 518);
        const std::vector<LcHandle> defs = OfType(ms, 120);
        ASSERT_EQ(defs.size(), 1u) << "one definition in the model space, no attribute turned into one";
        EXPECT_EQ(Str(defs[0], 3503), QStringLiteral("TITRE"));
        EXPECT_EQ(Str(defs[0], 3504), QStringLiteral("Titre"));
        EXPECT_EQ(Str(defs[0], 3505), QStringLiteral("Plan"));
        ExpectAt(defs[0], 100, 200);
        // 5 is the table of blocks.
        const LcHandle b = lcDrwGetObjectByName(loaded, 5, QStringLiteral("BORNE"));
        ASSERT_NE(b, 0u);
        const std::vector<LcHandle> inBlock = OfType(b, 120);
        ASSERT_EQ(inBlock.size(), 2u);
        // Index 1 is NOM, the second definition added: the order must survive the file as well.
        EXPECT_EQ(Str(inBlock[1], 3504), QStringLiteral("Nom de la borne"));
        EXPECT_EQ(Str(inBlock[1], 3505), QStringLiteral("sans nom"));
        const std::vector<LcHandle> refs = OfType(ms, 105);
        ASSERT_EQ(refs.size(), 1u);
        const std::vector<LcHandle> atts = AttributesOf(refs[0]);
        ASSERT_EQ(atts.size(), 2u) << "the reference keeps its attributes, none added on loading";
        EXPECT_EQ(Str(atts[0], 3503), QStringLiteral("NUM"));
        EXPECT_EQ(Str(atts[0], 3505), QStringLiteral("12 bis"));
        EXPECT_EQ(Str(atts[1], 3505), QStringLiteral("Mairie"));
        // NOM is at (0, -1). Less the base (1, 1) that is (-1, -2), times 2 gives (-2, -4), plus
        // the insertion (10, 20) gives (8, 16).
        ExpectAt(atts[1], 8, 16);
    }

    // Files saved by the tests go here and are removed with the fixture.
    QTemporaryDir dir;
    LcHandle block = 0, num = 0, name = 0, title = 0, ref = 0;
};

} // namespace

TEST_F(AttributeDefinitions, ReferenceTakesOneAttributePerDefinitionWithItsDefault)
{
    build();
    const std::vector<LcHandle> atts = AttributesOf(ref);
    EXPECT_EQ(Str(atts[0], 3505), QStringLiteral("12 bis"));
    EXPECT_EQ(Str(atts[0], 3504), QStringLiteral("Numéro"));
    // Base (1, 1), insertion (10, 20), scale 2: (1, 0) -> (10, 18).
    ExpectAt(atts[0], 10, 18);
    // Height 0.5 times the scale 2. The reference has angle 0, so the next line finds the
    // definition's own 0.1 unchanged.
    EXPECT_NEAR(lcPropGetFloat(atts[0], 3508), 1, 1e-9);
    EXPECT_NEAR(lcPropGetFloat(atts[1], 3509), 0.1, 1e-9);
    EXPECT_EQ(lcPropGetHandle(atts[0], 3013), lcPropGetHandle(ref, 3013)) << "a definition on \"0\": the reference's layer";
    // A block without definitions gives a reference without attributes.
    const LcHandle plain = lcDrwAddBlock(drw, QStringLiteral("SIMPLE"), 0, 0);
    Polyline({{0, 0}, {1, 1}}, false, plain);
    EXPECT_TRUE(AttributesOf(lcBlockAddBlockRef(model, plain, 0, 0, 1, 0)).empty());
    // Refused: an empty tag, a height not above 0, an unknown block.
    EXPECT_EQ(AddAttDef(model, u" ", u"", u"", 0, 0, 1), 0u);
    EXPECT_EQ(AddAttDef(model, u"A", u"", u"", 0, 0, 0), 0u);
    // The drawing's handle is valid but is no block.
    EXPECT_EQ(AddAttDef(drw, u"A", u"", u"", 0, 0, 1), 0u);
}

TEST_F(AttributeDefinitions, CloneToAnotherDrawingAndExplodeKeepDefinitionsAndValuesApart)
{
    build();
    const LcHandle other = lcCreateDrawing();
    const LcHandle otherModel = lcPropGetHandle(other, 518);
    const LcHandle copy = lcBlockAddClone(otherModel, title);
    ASSERT_NE(copy, 0u);
    EXPECT_EQ(lcPropGetInt(copy, 3026), 120);
    EXPECT_EQ(Str(copy, 3503), QStringLiteral("TITRE"));
    EXPECT_EQ(OfType(otherModel, 120), std::vector<LcHandle>{copy});
    // Cloning the reference has to bring the block BORNE along, since the new drawing has none.
    const LcHandle refCopy = lcBlockAddClone(otherModel, ref);
    ASSERT_NE(refCopy, 0u);
    EXPECT_EQ(AttributesOf(refCopy).size(), 2u) << "a copied reference keeps its attributes, no more";
    EXPECT_EQ(OfType(lcDrwGetObjectByName(other, 5, QStringLiteral("BORNE")), 120).size(), 2u)
        << "the copied block brings its definitions";
    // The copies go with their drawing, so nothing below uses them.
    lcDeleteDrawing(other);

    // Exploding: the values become texts, the definitions stay in the block.
    ASSERT_TRUE(lcEntExplode(ref, 0));
    QStringList texts;
    for (LcHandle t : OfType(model, 110))
        texts << Str(t, 3402);
    // The second text is the reference's changed value, not the default "sans nom", and the order
    // is that of the attributes.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("12 bis"), QStringLiteral("Mairie")}));
    EXPECT_EQ(OfType(model, 120), std::vector<LcHandle>{title});
    // Erasing a definition through the API.
    EXPECT_EQ(lcEntErase(title, 1), 1);
    EXPECT_TRUE(OfType(model, 120).empty());
}

TEST_F(AttributeDefinitions, NativeRoundTripKeepsDefinitionsAndAttributesApart)
{
    build();
    // Taken before saving, so that the comparison is with the drawing as built.
    const QStringList before = DrawingDump(drw).lines();
    const QString file = dir.filePath(QStringLiteral("bornes.lcd"));
    // The call is the same as for DXF; the file name's ending picks the format.
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    const LcHandle loaded = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(loaded, file, nullptr, 0), 1);
    expectKeptApart(loaded);
    // Compares the full dumps, which also catches differences that expectKeptApart() does not look
    // for. An empty string means that the dumps are equal.
    const QString difference = FirstDifference(before, DrawingDump(loaded).lines());
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    lcDeleteDrawing(loaded);
}

TEST_F(AttributeDefinitions, DxfWritesAttdefsThatEzdxfReadsAndTheEngineReadsBack)
{
    build();
    const QString file = dir.filePath(QStringLiteral("bornes.dxf"));
    ASSERT_NE(lcDrwSave(drw, file, 0, 0), 0);
    // Prints one JSON object: the audit errors, the definitions of the model space and of BORNE,
    // and the tag and text of the attributes attached to insertions.
    static const char kScript[] = R"PY(
import sys, json, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
def defs(layout):
    return [[d.dxf.tag, d.dxf.prompt, d.dxf.text, list(d.dxf.insert)[:2]] for d in layout.query("ATTDEF")]
print(json.dumps({
  "errors": [str(e.message) for e in auditor.errors],
  "model": defs(doc.modelspace()),
  "block": defs(doc.blocks.get("BORNE")),
  "attribs": [[a.dxf.tag, a.dxf.text] for i in doc.modelspace().query("INSERT") for a in i.attribs],
}))
)PY";
    // Output that is not JSON parses to an empty object. The error list then looks empty too, and
    // it is the size check on "model" that fails.
    const QJsonObject report = QJsonDocument::fromJson(RunPython(QString::fromLatin1(kScript), {file}).toUtf8()).object();
    EXPECT_TRUE(report.value(QStringLiteral("errors")).toArray().isEmpty())
        << QJsonDocument(report).toJson().toStdString();
    const QJsonArray model = report.value(QStringLiteral("model")).toArray();
    ASSERT_EQ(model.size(), 1);
    const QJsonArray written = model[0].toArray();
    EXPECT_EQ(written[0].toString(), QStringLiteral("TITRE"));
    EXPECT_EQ(written[1].toString(), QStringLiteral("Titre"));
    EXPECT_EQ(written[2].toString(), QStringLiteral("Plan"));
    // Element 3 is the insertion point as a list of x and y.
    EXPECT_NEAR(written[3].toArray()[0].toDouble(), 100, 1e-9);
    EXPECT_NEAR(written[3].toArray()[1].toDouble(), 200, 1e-9);
    const QJsonArray inBlock = report.value(QStringLiteral("block")).toArray();
    ASSERT_EQ(inBlock.size(), 2);
    // Element 1 is the prompt; its accent must survive the encoding of the file.
    EXPECT_EQ(inBlock[0].toArray()[1].toString(), QStringLiteral("Numéro"));
    EXPECT_EQ(report.value(QStringLiteral("attribs")).toArray(),
              (QJsonArray{QJsonArray{QStringLiteral("NUM"), QStringLiteral("12 bis")},
                          QJsonArray{QStringLiteral("NOM"), QStringLiteral("Mairie")}}));

    // ezdxf has judged the file on its own terms; now the engine must get the same drawing back
    // from it.
    const LcHandle loaded = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(loaded, file, nullptr, 0), 1);
    expectKeptApart(loaded);
    lcDeleteDrawing(loaded);
}
