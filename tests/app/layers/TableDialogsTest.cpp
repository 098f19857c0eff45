// TableDialogsTest.cpp: the theme dialog (layers marked by property 1020,
// the chosen layer's columns) and the "Nouvelle table" dialog (its types,
// the defaults of the size and decimals cells by type, the size's refusal,
// deleting a row after the question), through their real editors.
#include "tests/app/layers/LayerWindowFixture.h"

#include "app/layers/TableDialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace {

using namespace apptest;

using TableDialogs = LayerWindowTest;

// The values 1 and 3 both mark a layer; C, left without one, is not offered. The dialog lists the
// layers as it is built, so the marks must be set before it.
TEST_F(TableDialogs, TheThemeListsTheMarkedLayersAndTheChosenLayersColumns)
{
    cLayer a(AddLayer(QStringLiteral("A")));
    cLayer b(AddLayer(QStringLiteral("B")));
    AddLayer(QStringLiteral("C"));
    a.SetProp1020(1);
    b.SetProp1020(3);
    // Items are parted by "|" and fields by a backslash: 001\SURFACE\12 gives SURFACE. The empty
    // item between the two bars ends the list, so APRES is not offered.
    a.SetColumnDefs(QStringLiteral("000\\NOM\\10|001\\SURFACE\\12||003\\APRES\\1"));
    TTFTheme theme(window);
    EXPECT_EQ(theme.windowTitle(), QStringLiteral("Sélection d'un Theme"));
    ASSERT_EQ(theme.cbLayer->count(), 2);
    EXPECT_EQ(theme.cbLayer->itemText(0), QStringLiteral("A"));
    EXPECT_EQ(theme.cbLayer->itemText(1), QStringLiteral("B"));
    EXPECT_EQ(theme.cbLayer->itemData(1).toUInt(), uint(b.GetHandle()));
    EXPECT_EQ(theme.cbAttribut->count(), 0);

    theme.cbLayer->setCurrentIndex(0);
    // The change handler is called by hand with the index it is to serve.
    theme.cbLayerChange(0);
    // Up to the first empty item, each its second field and its number.
    ASSERT_EQ(theme.cbAttribut->count(), 2);
    EXPECT_EQ(theme.cbAttribut->itemText(0), QStringLiteral("NOM"));
    EXPECT_EQ(theme.cbAttribut->itemText(1), QStringLiteral("SURFACE"));
    // The number counts items from 1: SURFACE is the second, so 2, though its first field is 001.
    EXPECT_EQ(theme.cbAttribut->itemData(1).toInt(), 2);
    // The handler goes by its argument, since the combo itself still stands on A, and A's columns
    // are cleared from the list.
    theme.cbLayerChange(1);
    EXPECT_EQ(theme.cbAttribut->count(), 0) << "B has no columns";
}

// The dialog is built on the layer window that the base SetUp finds, and it is shown so that a
// cell's editor can open and take the focus. Tests open a cell with Edit, finish it with Commit
// and read the outcome with Text, the same path a user's typing takes.
class NewTable : public LayerWindowTest {
protected:
    void SetUp() override
    {
        LayerWindowTest::SetUp();
        dialog = std::make_unique<TTFNewTable>(window);
        dialog->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        dialog.reset(); // before its owner, the layer window
        LayerWindowTest::TearDown();
    }
    // Opens the cell's own editor.
    QWidget* Edit(int row, int column)
    {
        QTableWidget* table = dialog->TableNew;
        table->setCurrentCell(row, column);
        table->editItem(table->item(row, column));
        QApplication::processEvents();
        // An editor the view does not hand out for the index is found by the focus it takes.
        // Callers cast the result to the editor class they expect, so a wrong widget shows as
        // null.
        return table->indexWidget(table->model()->index(row, column)) ? table->indexWidget(table->model()->index(row, column))
                                                                       : QApplication::focusWidget();
    }
    void Commit(QWidget* editor)
    {
        // Qt's item delegate can put off the commit after Return to the event loop, so events are
        // run before the cell is read.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    QString Text(int row, int column) const { return dialog->TableNew->item(row, column)->text(); }

    std::unique_ptr<TTFNewTable> dialog;
};

TEST_F(NewTable, ANewRowHasTheFirstTypeAndSize80AndTheTypeEditorOffersTheSixTypes)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Nouvelle table"));
    QStringList headers;
    for (int c = 0; c < dialog->TableNew->columnCount(); ++c)
        headers << dialog->TableNew->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, QStringList({"", "Nom", "Type", "Taille", "Nb Dec."}));
    const int row = dialog->AddRow();
    EXPECT_EQ(Text(row, TTFNewTable::colType), QStringLiteral("T Texte"));
    EXPECT_EQ(Text(row, TTFNewTable::colSize), QStringLiteral("80"));
    auto* combo = qobject_cast<QComboBox*>(Edit(row, TTFNewTable::colType));
    ASSERT_NE(combo, nullptr);
    QStringList types;
    for (int i = 0; i < combo->count(); ++i)
        types << combo->itemText(i);
    EXPECT_EQ(types, QStringList({"T Texte", "N Numérique entier", "R Numérique décimal", "W Image", "U URL",
                                  "F Document"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    // Index 2 is the third type, "R Numérique décimal"; the cell is read after the commit has
    // written it.
    combo->setCurrentIndex(2);
    Commit(combo);
    EXPECT_EQ(Text(row, TTFNewTable::colType), QStringLiteral("R Numérique décimal"));
}

struct stDefaultCase {
    const char* name;
    const char* type;
    const char* size;
    int decimals;
};

class NewTableDefaults : public NewTable, public ::testing::WithParamInterface<stDefaultCase> {};

// For "Integer" the emptied size cell opens with 5, Return writes that 5 into the cell, and the
// decimals editor then opens at 2; for "Text" the same steps give 80 and 0.
TEST_P(NewTableDefaults, AnEmptyCellIsEditedWithItsTypesDefault)
{
    const stDefaultCase& c = GetParam();
    const int row = dialog->AddRow();
    dialog->TableNew->item(row, TTFNewTable::colType)->setText(QString::fromUtf8(c.type));
    // AddRow has put 80 there, which would hide the type's default, so the cell is emptied first.
    dialog->TableNew->item(row, TTFNewTable::colSize)->setText(QString());
    auto* size = qobject_cast<QLineEdit*>(Edit(row, TTFNewTable::colSize));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->text(), QString::fromLatin1(c.size));
    Commit(size);
    EXPECT_EQ(Text(row, TTFNewTable::colSize), QString::fromLatin1(c.size));
    auto* decimals = qobject_cast<QSpinBox*>(Edit(row, TTFNewTable::colDecimals));
    ASSERT_NE(decimals, nullptr);
    EXPECT_EQ(decimals->value(), c.decimals);
    EXPECT_EQ(decimals->minimum(), 0);
    EXPECT_EQ(decimals->maximum(), 5);
}

INSTANTIATE_TEST_SUITE_P(Types, NewTableDefaults,
                         ::testing::Values(stDefaultCase{"Text", "T Texte", "80", 0},
                                           stDefaultCase{"Integer", "N Numérique entier", "5", 2},
                                           stDefaultCase{"Decimal", "R Numérique décimal", "5", 2},
                                           stDefaultCase{"Image", "W Image", "80", 0},
                                           stDefaultCase{"Url", "U URL", "80", 0},
                                           stDefaultCase{"Document", "F Document", "80", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NewTable, ASizeThatIsNotANonZeroIntegerIsRefused)
{
    const int row = dialog->AddRow();
    // Zero itself, nothing typed and text that is no number get the same single message, and the
    // cell keeps its 80.
    for (const char* typed : {"0", "", "abc"}) {
        // Cleared at each turn, so the list compared below holds this value's message alone.
        messages.Clear();
        auto* size = qobject_cast<QLineEdit*>(Edit(row, TTFNewTable::colSize));
        ASSERT_NE(size, nullptr);
        size->setText(QString::fromLatin1(typed));
        Commit(size);
        EXPECT_EQ(messages.Texts(), QStringList({"Longueur de champ nulle, corrigez"})) << typed;
        EXPECT_EQ(Text(row, TTFNewTable::colSize), QStringLiteral("80")) << typed;
    }
    messages.Clear();
    auto* size = qobject_cast<QLineEdit*>(Edit(row, TTFNewTable::colSize));
    size->setText(QStringLiteral("12"));
    Commit(size);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Text(row, TTFNewTable::colSize), QStringLiteral("12"));
}

TEST_F(NewTable, DeletingARowAsksAndDeletesOnlyOnYes)
{
    dialog->AddRow();
    dialog->AddRow();
    // The answer is set before the call, because DeleteRow asks and acts on the answer before it
    // returns.
    messages.Answer(platform::mrNo);
    EXPECT_FALSE(dialog->DeleteRow(0));
    EXPECT_EQ(messages.Texts(),
              QStringList({"Vous êtes sur le point de supprimer toute une colonne d'informationConfirmez la suppression"}));
    EXPECT_EQ(dialog->TableNew->rowCount(), 2);
    messages.Answer(platform::mrYes);
    EXPECT_TRUE(dialog->DeleteRow(0));
    EXPECT_EQ(dialog->TableNew->rowCount(), 1);
    // The row left was the second; its number column now reads 1, so rows are renumbered after a
    // deletion.
    EXPECT_EQ(Text(0, TTFNewTable::colRow), QStringLiteral("1"));
}

} // namespace
