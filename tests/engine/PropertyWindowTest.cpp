// PropertyWindowTest.cpp: the engine's property window attached to a
// window: what it lists of the selection (never the user data 3002 nor the
// data string 3033), and its edits: event 32 first (a non-zero answer keeps
// the entity), then the change and event 24, undone in one step.
#include "WindowTestFixture.h"

#include "drawing/binding/EngineBinding.h"

#include <QComboBox>
#include <QTableWidget>

using namespace windowtest;

namespace {

// Drives the engine's property table as a user would, by changing cells and a layer list, and
// checks the entities, the shown texts and the events that result. The fixture puts the property
// window in its own panel, links it to the drawing window and installs two callbacks that append
// to a shared record. A test selects entities, refreshes the table, edits a named row, then
// compares the record's order and runs the undo command.
struct PropRecord {
    std::vector<std::pair<char, int>> order;   // ('P', 32) or ('C', 24) with the property
    int refuse = 0;                            // answer to event 32
};

// The callbacks are lambdas without captures and cannot reach the fixture, so they share this one
// record. It outlives each test, which is why SetUp resets it.
PropRecord& P()
{
    static PropRecord r;
    return r;
}

class PropertyWindow : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        P() = PropRecord();
        panel = std::make_unique<QWidget>();
        panel->resize(220, 320);
        propwin = lcCreatePropwin(panel.get(), 0, 0, 220, 320);
        ASSERT_NE(propwin, 0u);
        ASSERT_TRUE(lcWndSetPropwin(window, propwin));
        panel->show();
        lcOnEventEntProp([](LcHandle, int32_t property) {
            P().order.push_back({'P', property});
            // The answer is given from inside the callback, while the engine is still waiting to
            // know whether the edit may go on.
            lcEventReturnCode(P().refuse);
        });
        lcOnEventPropChanged([](LcHandle, int32_t property, LcHandle) { P().order.push_back({'C', property}); });
    }
    void TearDown() override
    {
        lcOnEventEntProp(nullptr);
        WindowFixture::TearDown();
        // The panel is the parent of the property window linked to the drawing window, so it is
        // destroyed after the base fixture has finished its teardown.
        panel.reset();
    }
    QTableWidget* table() const { return panel->findChild<QTableWidget*>(); }
    int row(const QString& name) const
    {
        // Rows are found by the label in column 0, so the tests do not depend on their order. A
        // label that is not there gives -1.
        for (int r = 0; r < table()->rowCount(); ++r)
            if (table()->item(r, 0)->text() == name)
                return r;
        return -1;
    }
    QString value(const QString& name) const
    {
        // A missing row reads as an empty text, so a comparison with an expected value fails
        // cleanly instead of following a null item.
        const int r = row(name);
        return r < 0 ? QString() : table()->item(r, 1)->text();
    }
    void show(LcHandle entity)
    {
        // Adds to the selection rather than replacing it: showing a second entity makes the table
        // report two objects. The table is then refreshed explicitly.
        lcBlockSelectEnt(modelSpace(), entity, 1);
        lcPropwinUpdate(propwin, 1);
    }
    void edit(const QString& name, const QString& text)
    {
        const int r = row(name);
        // A failed assertion here leaves only this helper; the calling test carries on with its
        // next line.
        ASSERT_GE(r, 0) << name.toStdString();
        // Setting the item's text raises the table's change signal, as a finished cell edit does.
        table()->item(r, 1)->setText(text);
    }

    std::unique_ptr<QWidget> panel;
    LcHandle propwin = 0;
};

} // namespace

TEST_F(PropertyWindow, ListsTheSelectionButNeverTheUserDataNorTheDataString)
{
    EXPECT_EQ(value(QStringLiteral("Sélection")), QStringLiteral("Aucun objet"));
    const LcHandle pl = addRedPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    lcPropPutInt(pl, 3002, 987654);
    lcPropPutStr(pl, 3033, QStringLiteral("LOT=42\u00FFIDU=XYZ\u00FF"));
    show(pl);
    EXPECT_EQ(value(QStringLiteral("Type")), QStringLiteral("Polyligne"));
    // The closed square has sides of 10, hence an area of 100, shown with three decimals.
    EXPECT_EQ(value(QStringLiteral("Surface")), QStringLiteral("100.000"));
    // Label and value of each row are checked together, so the hidden data cannot slip through in
    // either column.
    for (int r = 0; r < table()->rowCount(); ++r) {
        const QString text = table()->item(r, 0)->text() + QLatin1Char('|') + table()->item(r, 1)->text();
        EXPECT_FALSE(text.contains(QStringLiteral("987654"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("LOT"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("IDU"))) << text.toStdString();
    }
    const LcHandle other = addRedPolyline({{0, 0}, {1, 1}});
    show(other);
    EXPECT_EQ(value(QStringLiteral("Sélection")), QStringLiteral("2 objets"));
}

TEST_F(PropertyWindow, AnEditAsksFirstThenReportsAndUndoesInOneStep)
{
    const LcHandle point = lcBlockAddPoint(modelSpace(), 3, 4);
    show(point);
    EXPECT_EQ(value(QStringLiteral("X")), QStringLiteral("3.000"));
    edit(QStringLiteral("X"), QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(lcPropGetFloat(point, 3102), 12.5);
    // Exactly one question and one report, both naming property 3102, in that order.
    ASSERT_EQ(P().order.size(), 2u);
    EXPECT_EQ(P().order[0], (std::pair<char, int>{'P', 3102}));
    EXPECT_EQ(P().order[1], (std::pair<char, int>{'C', 3102}));
    EXPECT_EQ(value(QStringLiteral("X")), QStringLiteral("12.500"));
    // One run of the undo command must bring back 3, so the edit may not leave more than one step
    // behind.
    lcWndExeCommand(window, 304, 0);
    EXPECT_DOUBLE_EQ(lcPropGetFloat(point, 3102), 3);

    // Refused: the point stays and no change is reported.
    P() = PropRecord();
    // Set after the reset, which would otherwise put the answer back to 0 and let the edit
    // through.
    P().refuse = 1;
    edit(QStringLiteral("Y"), QStringLiteral("-7"));
    EXPECT_DOUBLE_EQ(lcPropGetFloat(point, 3103), 4);
    // The question was asked, but no report follows, and the cell returns to the entity's real
    // value.
    ASSERT_EQ(P().order.size(), 1u);
    EXPECT_EQ(P().order[0].first, 'P');
    EXPECT_EQ(value(QStringLiteral("Y")), QStringLiteral("4.000"));
    // Not a number: nothing asked, the old value is shown again.
    P() = PropRecord();
    edit(QStringLiteral("Y"), QStringLiteral("abc"));
    EXPECT_TRUE(P().order.empty());
    EXPECT_EQ(value(QStringLiteral("Y")), QStringLiteral("4.000"));
}

TEST_F(PropertyWindow, LayerAndColourOfSeveralEntitiesAtOnce)
{
    const LcHandle layer = lcDrwAddLayer(drawing, QStringLiteral("BATI"), QStringLiteral("5"), 0, 0);
    const LcHandle a = addRedPolyline({{0, 0}, {1, 0}});
    const LcHandle b = addRedPolyline({{0, 1}, {1, 1}});
    // The first entity is selected directly and the second through show, so the table is refreshed
    // with both selected.
    lcBlockSelectEnt(modelSpace(), a, 1);
    show(b);
    auto* combo = panel->findChild<QComboBox*>(QStringLiteral("velcadPropLayer"));
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(QStringLiteral("BATI"));
    ASSERT_GE(index, 0);
    combo->setCurrentIndex(index);
    // Changing the index from code does not raise Qt's activated signal, which is kept for the
    // user's choice, so the test sends it itself.
    emit combo->activated(index);
    EXPECT_EQ(lcPropGetHandle(a, 3013), layer);
    EXPECT_EQ(lcPropGetHandle(b, 3013), layer);
    // Two entities, each with a question and a report, make four records.
    EXPECT_EQ(P().order.size(), 4u);
    edit(QStringLiteral("Couleur"), QStringLiteral("ByLayer"));
    EXPECT_EQ(lcPropGetQString(a, 3003), QStringLiteral("ByLayer"));
    // Two undo steps: the colour, then the layer of both.
    lcWndExeCommand(window, 304, 0);
    // The first undo restores the red the polylines were created with and leaves the layer for the
    // second.
    EXPECT_EQ(lcPropGetQString(b, 3003), QStringLiteral("255,0,0"));
    lcWndExeCommand(window, 304, 0);
    EXPECT_NE(lcPropGetHandle(a, 3013), layer);
    EXPECT_NE(lcPropGetHandle(b, 3013), layer);
}
