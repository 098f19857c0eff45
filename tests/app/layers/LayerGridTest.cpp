// LayerGridTest.cpp: the layer table window's grid over the real engine,
// driven through its widgets: the fill and its filter, the cells that switch
// a layer's properties, renaming, the current layer, "Ajouter", "Supprimer"
// and "Vider" (on the parcels of a real exchange).
#include "tests/app/layers/LayerWindowFixture.h"

#include "app/cadview/ColorSelector.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace apptest;

// Drives the layer window's table with real mouse clicks, button clicks and item edits, then
// compares what the cells show with what the layers of the drawing hold. Tests add or change
// layers straight in the drawing, and FillTable rebuilds the rows from them before anything is
// looked up. A row is then found by its name and used for clicks, for stored image numbers and for
// RowLayer. A row number holds only until the grid is filled or sorted again. The fixture's
// `messages` gathers the texts of message boxes in order, so a test clears it between two steps it
// wants to tell apart.
class LayerGrid : public LayerWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: `window` is used from the next line on and nothing in this
        // class creates it.
        LayerWindowTest::SetUp();
        window->show();
        window->ddLayer->setChecked(true); // the grid is the drop-down's
        // Lets the pending show and layout events run, because Click takes its position from the
        // cell geometry, which must be settled by then.
        QApplication::processEvents();
    }
    // Searches column 5, the name, from the top and gives the first match, or -1 when no row has
    // the name. Rows without a name item are stepped over. The text must match exactly, case
    // included.
    int RowOf(const QString& name) const
    {
        for (int row = 0; row < window->Table->rowCount(); ++row)
            if (const QTableWidgetItem* item = window->Table->item(row, 5); item && item->text() == name)
                return row;
        return -1;
    }
    // Sends the press to the table's viewport, since visualRect gives viewport coordinates and a
    // scroll area takes its mouse events there. The table is not scrolled first, so the cell must
    // already be in view and the row must be a valid one.
    void Click(int row, int column)
    {
        const QRect cell = window->Table->visualRect(window->Table->model()->index(row, column));
        QTest::mouseClick(window->Table->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    // Reads the image number kept under kImageRole. A cell without an item gives -1, while an item
    // holding nothing under that role gives 0, the value of an empty QVariant, so 0 alone does not
    // prove that an image was set.
    int Image(int row, int column) const
    {
        const QTableWidgetItem* item = window->Table->item(row, column);
        return item ? item->data(TTFLayer::kImageRole).toInt() : -1;
    }
    // Lists the names from top to bottom, so comparing the result checks the row order too. A row
    // without a name item adds nothing: the list can be shorter than rowCount, and is empty for a
    // grid with only the empty row.
    QStringList Names() const
    {
        QStringList names;
        for (int row = 0; row < window->Table->rowCount(); ++row)
            if (const QTableWidgetItem* item = window->Table->item(row, 5))
                names << item->text();
        return names;
    }
};

TEST_F(LayerGrid, ANewDrawingShowsLayerZeroOnOneRowUnderTheHeaders)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Gestion des Layers"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    window->FillTable();
    ASSERT_EQ(window->Table->rowCount(), 1);
    EXPECT_EQ(window->Table->item(0, 5)->text(), QStringLiteral("0"));
    QStringList headers;
    QList<int> widths;
    // Texts and widths are gathered over columnCount and compared as whole lists, so an added,
    // missing or moved column fails as well as a wrong width.
    for (int c = 0; c < window->Table->columnCount(); ++c) {
        headers << window->Table->horizontalHeaderItem(c)->text();
        widths << window->Table->horizontalHeader()->sectionSize(c);
    }
    EXPECT_EQ(headers, QStringList({"A", "V", "L", "C", "T", "Nom", "Typ Ligne", "P"}));
    EXPECT_EQ(widths, QList<int>({20, 20, 20, 20, 20, 150, 80, 20}));
    EXPECT_EQ(window->cbChoix->currentText(), QStringLiteral("Tous les layers"));
    // Counts only the direct children of the status bar, so widgets nested inside a panel do not
    // help to reach four. It is a lower bound: a further child such as a size grip is accepted.
    EXPECT_EQ(window->stBar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size() >= 4, true);
}

// Layer 0 and "A" have no GIS type here, so the filter drops both. The grid then keeps one row
// without a name item, for which RowLayer gives the null handle 0.
TEST_F(LayerGrid, TheGisFilterWithoutDataLayersKeepsOneEmptyRow)
{
    AddLayer(QStringLiteral("A"));
    window->cbChoix->setCurrentIndex(1);
    // The explicit fill makes the result independent of whether changing the combo's index refills
    // the grid by itself.
    window->FillTable();
    ASSERT_EQ(window->Table->rowCount(), 1);
    EXPECT_EQ(window->Table->item(0, 5), nullptr);
    EXPECT_EQ(window->RowLayer(0), 0u);

    // With one layer of type 1004 the filter has something to show: its row takes the place of the
    // empty one, and the two plain layers stay out.
    cLayer data(AddLayer(QStringLiteral("CLASSE")));
    data.SetGisType(1004);
    window->FillTable();
    EXPECT_EQ(Names(), QStringList({"CLASSE"}));
}

// Two clicks are needed because the two names are built differently: the first has a space,
// "Nouveau 1", the second an underscore, "Nouveau_2". The second layer ends on row 2, after "0"
// and the first addition, and the current cell is its name, ready for editing.
TEST_F(LayerGrid, AddingNamesTheLayerAfterTheShownNamesAndMakesItCurrent)
{
    window->Ajoute->click();
    window->Ajoute->click();
    EXPECT_EQ(Names(), QStringList({"0", "Nouveau 1", "Nouveau_2"}));
    cLayer current(lcPropGetHandle(drawing, LC_PROP_DRW_LAYER));
    EXPECT_EQ(current.GetName(), QStringLiteral("Nouveau_2"));
    EXPECT_EQ(current.GetColor(), QStringLiteral("7"));
    EXPECT_EQ(window->Table->currentRow(), 2);
    EXPECT_EQ(window->Table->currentColumn(), 5);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(LayerGrid, RenamingToAnotherRowsNameIsRefusedAndAFreeNameIsTaken)
{
    const LcHandle a = AddLayer(QStringLiteral("A"));
    window->FillTable();
    const int row = RowOf(QStringLiteral("A"));
    ASSERT_GE(row, 0);
    // Setting the item's text stands for the end of an edit: it raises the table's change signal,
    // from which the window validates the name. "0" is taken by layer 0's row, so the layer keeps
    // "A" and the cell is put back to it.
    window->Table->item(row, 5)->setText(QStringLiteral("0"));
    EXPECT_EQ(messages.Texts(), QStringList({"Ce nom existe déjà"}));
    EXPECT_EQ(cLayer(a).GetName(), QStringLiteral("A"));
    EXPECT_EQ(window->Table->item(row, 5)->text(), QStringLiteral("A"));

    // The refusal's text is still in the list. Without this the check below for no message would
    // fail on the old one.
    messages.Clear();
    window->Table->item(row, 5)->setText(QStringLiteral("B"));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(cLayer(a).GetName(), QStringLiteral("B"));
    // The layer made current by its addition shows the mark after the validation.
    EXPECT_EQ(Image(row, 0), 14);
}

struct stToggleCase {
    const char* name;
    int column;
    // Pointer to the getter that reads the property from the drawing, so that one test body serves
    // three properties. The image fields follow this getter: imageOn goes with true, imageOff with
    // false.
    bool (cLayer::*get)() const;
    int imageOn;
    int imageOff;
};

class LayerGridToggles : public LayerGrid, public ::testing::WithParamInterface<stToggleCase> {};

// The starting state is read, not assumed, and the expected image follows from it. A visible layer
// goes 1, 0, 1 in column 1 over the two clicks. The second click shows that the cell inverts the
// property and does not merely set it one way.
TEST_P(LayerGridToggles, AClickInvertsThePropertyAndItsImage)
{
    const stToggleCase& c = GetParam();
    const cLayer a(AddLayer(QStringLiteral("A")));
    window->FillTable();
    const int row = RowOf(QStringLiteral("A"));
    const bool before = (a.*c.get)();
    EXPECT_EQ(Image(row, c.column), before ? c.imageOn : c.imageOff);
    Click(row, c.column);
    EXPECT_EQ((a.*c.get)(), !before);
    EXPECT_EQ(Image(row, c.column), !before ? c.imageOn : c.imageOff);
    Click(row, c.column);
    EXPECT_EQ((a.*c.get)(), before);
    EXPECT_EQ(Image(row, c.column), before ? c.imageOn : c.imageOff);
}

// The first member becomes the test's name suffix, so it must be unique and hold only letters,
// digits and underscores. For the lock, true means locked and shows 8, false shows 7.
INSTANTIATE_TEST_SUITE_P(Cells, LayerGridToggles,
                         ::testing::Values(stToggleCase{"Visibility", 1, &cLayer::GetVisible, 1, 0},
                                           stToggleCase{"Lock", 2, &cLayer::GetLocked, 8, 7},
                                           stToggleCase{"Printable", 7, &cLayer::GetPrintable, 5, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerGrid, TheTableCellSwitchesTheFlagOfADataLayerWithColumnsOnly)
{
    cLayer data(AddLayer(QStringLiteral("CLASSE")));
    data.SetGisType(1004);
    data.SetColumnDefs(QStringLiteral("0\\C\\10\\0\\NOM"));
    // This layer has the same column definitions as the first and differs in its type, 7 against
    // 1004. What separates the two cells is therefore the type and not the presence of columns.
    cLayer reference(AddLayer(QStringLiteral("REF")));
    reference.SetGisType(7);
    reference.SetColumnDefs(QStringLiteral("0\\C\\10\\0\\NOM"));
    window->FillTable();
    const int dataRow = RowOf(QStringLiteral("CLASSE"));
    const int refRow = RowOf(QStringLiteral("REF"));
    EXPECT_EQ(Image(dataRow, 4), 15);
    EXPECT_EQ(Image(refRow, 4), -1);
    // The click turns the flag on and the image goes from 15 to 9. The same click on the other
    // layer's cell leaves both its flag and its -1 as they were.
    Click(dataRow, 4);
    EXPECT_TRUE(data.GetDataTableFlag());
    EXPECT_EQ(Image(dataRow, 4), 9);
    Click(refRow, 4);
    EXPECT_FALSE(reference.GetDataTableFlag());
    EXPECT_EQ(Image(refRow, 4), -1);

    // The flag is on from the click above, so finding it off afterwards shows that the reset
    // cleared it.
    window->ResetGisLayers();
    EXPECT_FALSE(data.GetDataTableFlag());
}

// Qt's resizeSection changes a section even when its mode is Fixed, so setting that mode is not
// enough to pass: the width must also hold against a change made by code. Column 5 goes from 150
// to 180, while column 0 asked for 50 stays at 20.
TEST_F(LayerGrid, OnlyTheNameAndLineTypeColumnsResize)
{
    window->FillTable();
    QHeaderView* header = window->Table->horizontalHeader();
    for (int c = 0; c < 8; ++c) {
        const int before = header->sectionSize(c);
        header->resizeSection(c, before + 30);
        EXPECT_EQ(header->sectionSize(c), (c == 5 || c == 6) ? before + 30 : before) << "column " << c;
    }
}

TEST_F(LayerGrid, AColourChosenInTheCellSetsTheLayersColourValue)
{
    const cLayer a(AddLayer(QStringLiteral("A")));
    window->FillTable();
    const int row = RowOf(QStringLiteral("A"));
    bool seen = false;
    // The timer must be armed before the click, because the click stays inside the colour dialog's
    // own event loop until it closes. The callback runs in that loop, finds the visible dialog,
    // picks blue and accepts. If no dialog is up when it fires, `seen` stays false.
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QColorDialog*>(w); dialog && dialog->isVisible()) {
                seen = true;
                dialog->setCurrentColor(QColor(0, 0, 255));
                dialog->accept();
            }
    });
    Click(row, 3);
    EXPECT_TRUE(seen);
    EXPECT_EQ(a.GetColorValue(), QColorToPacked(QColor(0, 0, 255)));
    // The cell keeps the same packed integer as the layer under kColorRole, so grid and drawing
    // are compared in one format.
    EXPECT_EQ(window->Table->item(row, 3)->data(TTFLayer::kColorRole).toInt(), QColorToPacked(QColor(0, 0, 255)));
}

TEST_F(LayerGrid, TheLineTypeListLeavesOutByLayerAndByBlockAndAChoiceSetsIt)
{
    const cLayer a(AddLayer(QStringLiteral("A")));
    window->FillTable();
    const int row = RowOf(QStringLiteral("A"));
    Click(row, 6);
    QStringList listed;
    for (int i = 0; i < window->TableCombo->count(); ++i)
        listed << window->TableCombo->itemText(i);
    EXPECT_FALSE(listed.contains(QStringLiteral("ByLayer")));
    EXPECT_FALSE(listed.contains(QStringLiteral("ByBlock")));
    QStringList all;
    cLineType type;
    // Walks the drawing's line types itself and takes the two special ones out. The lists are then
    // compared whole, so the combo must hold the remaining types in the drawing's own order, with
    // none lost or repeated.
    for (LcHandle h = type.First(drawing); h; h = type.Next(drawing))
        all << type.GetName();
    all.removeAll(QStringLiteral("ByLayer"));
    all.removeAll(QStringLiteral("ByBlock"));
    EXPECT_EQ(listed, all);
    ASSERT_FALSE(listed.isEmpty());
    const int last = int(listed.size()) - 1;
    window->TableCombo->setCurrentIndex(last);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand to run the window's handler. Each entry's item data holds the
    // line type's handle as an unsigned integer.
    emit window->TableCombo->activated(last);
    EXPECT_EQ(a.GetLinetype(), LcHandle(window->TableCombo->itemData(last).toUInt()));
    EXPECT_EQ(window->Table->item(row, 6)->text(), listed.last());
    EXPECT_EQ(messages.Texts(), QStringList({"Fin"}));
}

TEST_F(LayerGrid, TheFixedCellMakesTheLayerCurrentAndMovesTheMark)
{
    AddLayer(QStringLiteral("A"));
    AddLayer(QStringLiteral("B"));
    window->FillTable();
    const int rowA = RowOf(QStringLiteral("A"));
    const int rowB = RowOf(QStringLiteral("B"));
    Click(rowA, 0);
    EXPECT_EQ(cLayer(lcPropGetHandle(drawing, LC_PROP_DRW_LAYER)).GetName(), QStringLiteral("A"));
    EXPECT_EQ(Image(rowA, 0), 14);
    Click(rowB, 0);
    EXPECT_EQ(cLayer(lcPropGetHandle(drawing, LC_PROP_DRW_LAYER)).GetName(), QStringLiteral("B"));
    EXPECT_EQ(Image(rowB, 0), 14);
    // The mark must leave A's row as B's gains it, otherwise two rows would look current.
    EXPECT_NE(Image(rowA, 0), 14);
    QString hint;
    // The hint comes back through the third argument. It is asked for row A, which at this point
    // is no longer the current layer's row.
    window->TableGridHint(rowA, 0, hint);
    EXPECT_EQ(hint, QStringLiteral("Activee  le Layer\n0"));
}

// The drop-down's footer: "Fermer", "AJouter", "Supprimer", "Vider", shown
// with the grid, none doing anything of its own.
TEST_F(LayerGrid, TheDropDownsFooterButtonsAreThereAndDoNothing)
{
    AddLayer(QStringLiteral("A"));
    window->FillTable();
    // Selects a layer that could be deleted, so that a footer button acting on the current row
    // would have something to change and would be noticed below.
    window->Table->setCurrentCell(RowOf(QStringLiteral("A")), 5);
    QStringList texts;
    for (const char* name : {"ddLayerFermer", "ddLayerAJouter", "ddLayerSupprimer", "ddLayerVider"}) {
        auto* button = window->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        texts << button->text();
        button->click();
        QApplication::processEvents();
    }
    EXPECT_EQ(texts, QStringList({"Fermer", "AJouter", "Supprimer", "Vider"}));
    EXPECT_EQ(Names(), QStringList({"0", "A"}));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_TRUE(window->ddLayer->isChecked());
}

// The layer to delete is the one on the current row, so each deletion first moves the current
// cell. The result is checked in both places: the name leaves the grid, and the lookup in the
// drawing gives 0, meaning not found.
TEST_F(LayerGrid, LayerZeroCannotBeDeletedAnotherLayerCan)
{
    AddLayer(QStringLiteral("A"));
    window->FillTable();
    window->Table->setCurrentCell(RowOf(QStringLiteral("0")), 5);
    window->Supprime->click();
    EXPECT_EQ(messages.Texts(), QStringList({"Impossible de supprimer le Layer 0"}));
    messages.Clear();
    window->Table->setCurrentCell(RowOf(QStringLiteral("A")), 5);
    window->Supprime->click();
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Names(), QStringList({"0"}));
    EXPECT_EQ(FindTableObject(drawing, QStringLiteral("A"), LC_OBJ_LAYER), 0u);
}

TEST_F(LayerGrid, EmptyingTheParcelLayerOfARealExchangeLeavesNoEntityOnIt)
{
    ReadEdab01();
    window->FillTable();
    const int row = RowOf(QStringLiteral("PARCELLE"));
    ASSERT_GE(row, 0) << Names().join(u',').toStdString();
    const cLayer parcels(window->RowLayer(row));
    // Makes sure that there is something to remove. On an empty layer the final count of zero
    // would prove nothing.
    EXPECT_GT(parcels.CountEntities(V->GetModelSpace()), 100);
    window->Table->setCurrentCell(row, 5);
    window->Vider->click();
    EXPECT_TRUE(messages.Texts().isEmpty());
    int left = 0;
    const LcHandle model = V->GetModelSpace();
    // Counts by walking model space and comparing each entity's layer handle, a check that does
    // not lean on CountEntities. Each comparison adds 1 when true.
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        left += lcPropGetHandle(e, LC_PROP_ENT_LAYER) == parcels.GetHandle();
    EXPECT_EQ(left, 0);
}

TEST_F(LayerGrid, TheLineTypeListLeavesTheGridWhenClosedWithoutAChoice)
{
    AddLayer(QStringLiteral("A"));
    window->FillTable();
    Click(RowOf(QStringLiteral("A")), 6);
    ASSERT_TRUE(window->TableCombo->isVisible());
    // Closing the popup without activating an entry must take the combo off the grid and give no
    // message, whereas a choice ends with "Fin".
    window->TableCombo->hidePopup();
    QApplication::processEvents();
    EXPECT_FALSE(window->TableCombo->isVisible());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// The list remembers the layer and not the row. With rows 0, X, A, B the list is opened on row 2
// for A. Once X is deleted row 2 belongs to B, so a handler writing to the remembered row would
// change the wrong layer.
TEST_F(LayerGrid, ALineTypeChosenGoesToTheLayerTheListWasOpenedForWhateverRowItHoldsSince)
{
    const LcHandle x = AddLayer(QStringLiteral("X"));
    const cLayer a(AddLayer(QStringLiteral("A")));
    const cLayer b(AddLayer(QStringLiteral("B")));
    // Both on "ByLayer", which the list does not offer: any choice changes a layer.
    const LcHandle byLayer = FindTableObject(drawing, QStringLiteral("ByLayer"), LC_OBJ_LINETYPE);
    ASSERT_NE(byLayer, 0u);
    // `a` and `b` are const and serve for reading, so the write goes through a temporary wrapper
    // on the same handle. The change is then visible through both.
    cLayer(a.GetHandle()).SetLinetype(byLayer);
    cLayer(b.GetHandle()).SetLinetype(byLayer);
    window->FillTable();
    const LcHandle bType = b.GetLinetype();
    ASSERT_EQ(bType, byLayer);
    Click(RowOf(QStringLiteral("A")), 6);
    ASSERT_GE(window->TableCombo->count(), 1);
    // A layer before A goes: the grid is rebuilt and A's row is another's.
    const int rowBefore = RowOf(QStringLiteral("A"));
    ASSERT_NE(lcDrwDeleteObject(drawing, x), 0);
    window->FillTable();
    // Fixes the premise of the test: the old row number now leads to B. Without this the test
    // could pass with no row having moved.
    ASSERT_EQ(window->RowLayer(rowBefore), b.GetHandle());
    const int last = window->TableCombo->count() - 1;
    const LcHandle chosen = LcHandle(window->TableCombo->itemData(last).toUInt());
    // The chosen type must differ from the one B has, or B wrongly changed would look the same as
    // B left alone.
    ASSERT_NE(chosen, bType);
    window->TableCombo->setCurrentIndex(last);
    emit window->TableCombo->activated(last);
    EXPECT_EQ(a.GetLinetype(), chosen);
    EXPECT_EQ(b.GetLinetype(), bType);
    EXPECT_EQ(window->Table->item(RowOf(QStringLiteral("A")), 6)->text(), window->TableCombo->itemText(last));
    EXPECT_FALSE(window->TableCombo->isVisible());
}

TEST_F(LayerGrid, OpensSortedOnPrintabilityAndASecondHeaderClickReverses)
{
    // Added as B, A, C, so the order of creation differs from both the ascending and the
    // descending order expected below.
    for (const char* name : {"B", "A", "C"})
        AddLayer(QString::fromLatin1(name));
    // Hides and shows the window again so that the opening code runs with these layers already in
    // the drawing.
    window->hide();
    window->show();
    QApplication::processEvents();
    QHeaderView* header = window->Table->horizontalHeader();
    EXPECT_EQ(header->sortIndicatorSection(), 7);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    const auto clickHeader = [&](int column) {
        // Aims at the middle of the section: its left edge in viewport coordinates plus half its
        // width, at half the header's height. The middle also stays clear of the edges, where a
        // press would start a resize.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                                 header->height() / 2));
        QApplication::processEvents();
    };
    clickHeader(5);
    EXPECT_EQ(Names(), QStringList({"0", "A", "B", "C"}));
    clickHeader(5);
    EXPECT_EQ(Names(), QStringList({"C", "B", "A", "0"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // Column 6 is clicked while the indicator is descending, so ascending here shows that the
    // order is started anew and not carried over or flipped by chance of position.
    clickHeader(6);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder) << "another column starts ascending";
}

} // namespace
