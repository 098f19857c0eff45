// MoreDrawCommandTest.cpp: the drawing commands of the less common kinds
// (construction lines and rays, faces, Bezier curves, multi-line, arc and
// Windows texts) driven by clicks and typed points and texts: the entity made, its event and its undo.
#include "WindowTestFixture.h"

#include "drawing/EngineBinding.h"

#include <cmath>
#include <utility>

using namespace windowtest;

namespace {

std::vector<LcHandle>& Made()
{
    static std::vector<LcHandle> made;
    return made;
}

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
    int textProperty = 0;
    const char* text = "";
};

class MoreDrawCommands : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        Made().clear();
        lcOnEventAddEntity([](LcHandle, int32_t, int32_t e) { Made().push_back(LcHandle(e)); });
        // A view where the clicked points fall on whole units.
        lcWndExeCommand(window, 403, 0);
    }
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
        QTest::mouseClick(canvas(), Qt::LeftButton, Qt::NoModifier, PixelOf(window, x, y));
        return lcPropGetFloat(window, 324);
    }
};

} // namespace

TEST_F(MoreDrawCommands, EachCommandMakesItsEntityFromThePointsAndUndoRemovesIt)
{
    const double d = std::sqrt(0.5);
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
        {"Windows text", 220, {"4", "Lieu-dit"}, 111, {{3436, 0}, {3437, 0}, {3438, 4}}, 3432, "Lieu-dit"},
    };
    for (const MakeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Made().clear();
        const int before = entityCount();
        lcWndExeCommand(window, c.command, 0);
        EXPECT_FALSE(prompt().isEmpty());
        const double tolerance = click(0, 0);
        for (const char* t : c.typed)
            typeLine(QString::fromUtf8(t));
        ASSERT_EQ(Made().size(), 1u);
        const LcHandle e = Made().front();
        EXPECT_EQ(lcPropGetInt(e, 3026), c.type);
        EXPECT_EQ(lcPropGetHandle(e, 3013), lcPropGetHandle(drawing, 511));
        for (const Expect& x : c.props)
            EXPECT_NEAR(lcPropGetFloat(e, x.property), x.value, tolerance * 2) << x.property;
        if (c.textProperty)
            EXPECT_EQ(lcPropGetQString(e, c.textProperty), QString::fromUtf8(c.text));
        EXPECT_EQ(entityCount(), before + 1);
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
    EXPECT_EQ(Made().size(), 2u);
    // The same point as the base makes nothing.
    typeLine(QStringLiteral("0,0"));
    EXPECT_EQ(Made().size(), 2u);
    QTest::keyClick(canvas(), Qt::Key_Escape);
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));

    lcWndExeCommand(window, 245, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Face : coin 1"));
    typeLine(QStringLiteral("0,0"));
    typeLine(QStringLiteral("A"));
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
    lcWndExeCommand(window, 243, 0);
    EXPECT_EQ(prompt(), QStringLiteral("Bezier : point de départ"));
    QTest::mouseClick(canvas(), Qt::RightButton, Qt::NoModifier, PixelOf(window, 0, 0));
    EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
    EXPECT_EQ(Made().size(), 2u);
}

TEST_F(MoreDrawCommands, TextsEndWithoutAnEntityOnAnEmptyText)
{
    for (const int command : {212, 213, 220}) {
        SCOPED_TRACE(command);
        lcWndExeCommand(window, command, 0);
        typeLine(QStringLiteral("0,0"));
        if (command == 213) {
            // The centre again is no point of the arc.
            typeLine(QStringLiteral("0,0"));
            EXPECT_EQ(prompt(), QStringLiteral("Texte en Arc : point de l'arc"));
            typeLine(QStringLiteral("5,5"));
        }
        typeLine(QString());
        EXPECT_TRUE(prompt().endsWith(QStringLiteral(" : texte"))) << prompt().toStdString();
        typeLine(QString());
        EXPECT_EQ(prompt(), QStringLiteral("Commande :"));
    }
    EXPECT_TRUE(Made().empty());
}
