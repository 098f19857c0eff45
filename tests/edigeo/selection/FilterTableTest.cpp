// FilterTableTest.cpp: the table of the import filter window: its rows and
// groups for a real exchange (checked against the exchange's own model text),
// the ticks it takes from the filter, the check logic of groups and members,
// "Tous/Aucun", the search edit, and the edge cases of small class lists.
#include "tests/edigeo/selection/SelectionFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>

using namespace selectionfixture;

namespace {

// The object labels of an exchange's model, by model_labels.py: the
// number of object entries, then the distinct labels sorted.
QStringList ModelLabels(const QString& scd, const QString& dic, int* entries)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(VELQUEN_TEST_SOURCE_DIR "/selection/model_labels.py"), scd, dic});
    process.waitForFinished(60000);
    QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return {};
    *entries = lines.takeFirst().toInt();
    return lines;
}

QString GroupKey(const QString& label)
{
    return label.section(u'_', 0, 0);
}

class FilterTable : public DrawnSelectionTest {
protected:
    // geotools-EDAB01 chosen and read, then the window shown.
    void OpenAfterEdab01()
    {
        AddExchange(Reader(), kEdab01);
        ReadChosen();
        window = std::make_unique<TFFiltre>(Reader());
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        DrawnSelectionTest::TearDown();
    }
    QTreeWidgetItem* Group(const QString& key) const
    {
        for (int i = 0; i < window->Table->topLevelItemCount(); ++i) {
            QTreeWidgetItem* group = window->Table->topLevelItem(i);
            if (group->childCount() > 0 && GroupKey(group->child(0)->text(TFFiltre::kLabelColumn)) == key)
                return group;
        }
        return nullptr;
    }

    std::unique_ptr<TFFiltre> window;
};

} // namespace

TEST_F(FilterTable, OneRowPerLabelGroupedBeforeTheFirstUnderscore)
{
    int entries = 0;
    const QString folder = QFileInfo(kEdab01).absolutePath();
    const QStringList labels =
        ModelLabels(folder + QStringLiteral("/EDAB01SE.SCD"), folder + QStringLiteral("/EDAB01SE.DIC"), &entries);
    ASSERT_EQ(entries, 22);
    ASSERT_EQ(labels.size(), 21);
    Reader().Filter = {QStringLiteral("1"), QStringLiteral("E_2_1_0|0"), QStringLiteral("H_11_4_0|0")};
    OpenAfterEdab01();

    EXPECT_TRUE(window->Grouped());
    EXPECT_EQ(RowLabels(*window), labels);
    // Groups in label order, each named by its first member.
    QStringList keys;
    QList<int> sizes;
    for (int i = 0; i < window->Table->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* group = window->Table->topLevelItem(i);
        ASSERT_GT(group->childCount(), 0);
        keys.append(GroupKey(group->child(0)->text(TFFiltre::kLabelColumn)));
        sizes.append(group->childCount());
        EXPECT_EQ(group->text(TFFiltre::kLabelColumn), group->child(0)->text(TFFiltre::kLabelColumn));
        EXPECT_EQ(group->text(TFFiltre::kDescriptionColumn), group->child(0)->text(TFFiltre::kDescriptionColumn));
        EXPECT_FALSE(group->isExpanded());
        for (int k = 0; k < group->childCount(); ++k)
            EXPECT_EQ(GroupKey(group->child(k)->text(TFFiltre::kLabelColumn)), keys.last());
    }
    EXPECT_EQ(keys, QStringList({"A", "D", "E", "H", "I", "Z"}));
    EXPECT_EQ(sizes, QList<int>({2, 1, 2, 9, 3, 4}));

    // Ticks from the filter; a group is ticked only when all its members are.
    for (const QString& label : labels)
        EXPECT_EQ(IsTicked(RowOf(*window, label)), Reader().FilterFlag(label) != 0) << label.toStdString();
    EXPECT_FALSE(IsTicked(Group(QStringLiteral("E"))));
    EXPECT_FALSE(IsTicked(Group(QStringLiteral("H"))));
    EXPECT_TRUE(IsTicked(Group(QStringLiteral("A"))));
    // Parcels were read: their row describes them as the class does.
    const cDefinition* parcels = Reader().Classes.FindByKey(QStringLiteral("H_11_4_0|4"));
    ASSERT_TRUE(parcels);
    EXPECT_EQ(RowOf(*window, QStringLiteral("H_11_4_0"))->text(TFFiltre::kDescriptionColumn), parcels->LIB);
}

TEST_F(FilterTable, GroupAndMemberChecks)
{
    OpenAfterEdab01();
    QTreeWidgetItem* group = Group(QStringLiteral("H"));
    ASSERT_TRUE(group);
    ASSERT_TRUE(IsTicked(group));

    // Unticking a group unticks every member, ticking ticks them again.
    Tick(group, false);
    for (int k = 0; k < group->childCount(); ++k)
        EXPECT_FALSE(IsTicked(group->child(k)));
    EXPECT_TRUE(IsTicked(RowOf(*window, QStringLiteral("I_1_0_0"))));
    Tick(group, true);
    for (int k = 0; k < group->childCount(); ++k)
        EXPECT_TRUE(IsTicked(group->child(k)));

    // A member changes alone; its group shows whether all are ticked.
    Tick(RowOf(*window, QStringLiteral("H_11_4_0")), false);
    EXPECT_FALSE(IsTicked(group));
    EXPECT_TRUE(IsTicked(RowOf(*window, QStringLiteral("H_11_5_0"))));
    Tick(RowOf(*window, QStringLiteral("H_11_4_0")), true);
    EXPECT_TRUE(IsTicked(group));
    // The ticks change nothing in the reader until a save.
    EXPECT_TRUE(Reader().Filter.isEmpty());
}

// "Tous/Aucun": every row and every class's visibility follow it; its grey
// state changes nothing.
TEST_F(FilterTable, AllOrNone)
{
    OpenAfterEdab01();
    Tick(RowOf(*window, QStringLiteral("E_2_1_0")), false);
    window->CheckBox1->setCheckState(Qt::PartiallyChecked);
    EXPECT_FALSE(IsTicked(RowOf(*window, QStringLiteral("E_2_1_0"))));
    EXPECT_TRUE(IsTicked(RowOf(*window, QStringLiteral("H_11_4_0"))));
    for (const cDefinition* definition : Reader().Classes.InKeyOrder())
        EXPECT_EQ(definition->VIS, 1);

    window->CheckBox1->setCheckState(Qt::Unchecked);
    for (const QTreeWidgetItem* row : window->LabelRows())
        EXPECT_FALSE(IsTicked(row));
    for (const cDefinition* definition : Reader().Classes.InKeyOrder())
        EXPECT_EQ(definition->VIS, 0) << definition->GetKey().toStdString();
    window->CheckBox1->setCheckState(Qt::Checked);
    for (const QTreeWidgetItem* row : window->LabelRows())
        EXPECT_TRUE(IsTicked(row));
    for (int i = 0; i < window->Table->topLevelItemCount(); ++i)
        EXPECT_TRUE(IsTicked(window->Table->topLevelItem(i)));
    for (const cDefinition* definition : Reader().Classes.InKeyOrder())
        EXPECT_EQ(definition->VIS, 1);
}

// The window reads the models with a header of its own: the last exchange
// read keeps its entities.
TEST_F(FilterTable, ModelsReadWithoutTouchingTheCurrentHeader)
{
    AddExchange(Reader(), kEdab01);
    ReadChosen();
    cTHF* current = Reader().CurrentHeader;
    ASSERT_TRUE(current);
    const int32_t entities = current->Entities.Count();
    ASSERT_GT(entities, 0);
    TFFiltre window(Reader());
    window.show();
    EXPECT_EQ(Reader().CurrentHeader, current);
    EXPECT_EQ(current->Entities.Count(), entities);
    EXPECT_EQ(current->Path, kEdab01);
    window.close();
}

namespace {

// The search edit, in its two steps: with every group closed, the first
// row whose label is not below the text opens; from the row after it, the
// first row whose description is not below the text becomes current. In
// geotools-EDAB01 every description is its label.
struct LabelSearchCase {
    const char* name;
    const char* typed;
    const char* group;   // the label of the group row opened, "" for none
    const char* current; // the label of the current row, "" for none
};

void PrintTo(const LabelSearchCase& c, std::ostream* out)
{
    *out << '"' << c.typed << '"';
}

class FilterSearch : public FilterTable, public ::testing::WithParamInterface<LabelSearchCase> {};

} // namespace

TEST_P(FilterSearch, OpensAndPointsAsTheTwoStepsSay)
{
    const LabelSearchCase& c = GetParam();
    OpenAfterEdab01();
    window->Table->topLevelItem(0)->setExpanded(true);
    window->Edit1->setText(QString::fromUtf8(c.typed));
    QStringList open;
    for (int i = 0; i < window->Table->topLevelItemCount(); ++i)
        if (window->Table->topLevelItem(i)->isExpanded())
            open.append(window->Table->topLevelItem(i)->text(TFFiltre::kLabelColumn));
    EXPECT_EQ(open, *c.group ? QStringList{QString::fromUtf8(c.group)} : QStringList{});
    const QTreeWidgetItem* current = window->Table->currentItem();
    EXPECT_EQ(current ? current->text(TFFiltre::kLabelColumn) : QString(), QString::fromUtf8(c.current));
    if (*c.current) {
        EXPECT_TRUE(current->parent()) << "a label row, not its group";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FilterSearch,
    ::testing::Values(LabelSearchCase{"GroupByItsFirstLabel", "E", "E_2_1_0", "E_2_1_0"},
                      LabelSearchCase{"LowerCaseTyped", "e_2", "E_2_1_0", "E_2_1_0"},
                      LabelSearchCase{"LaterLabelOpensTheNextGroup", "E_9", "H_11_1_0", "H_11_1_0"},
                      LabelSearchCase{"InsideAGroup", "H_11_4", "I_1_0_0", "I_1_0_0"},
                      LabelSearchCase{"LastGroup", "Z", "Z_1_0_1", "Z_1_0_1"},
                      LabelSearchCase{"BeyondEveryLabel", "Z_2", "", ""}),
    [](const ::testing::TestParamInfo<LabelSearchCase>& info) { return std::string(info.param.name); });

// One group open at a time; a click on a label searches it.
TEST_F(FilterTable, OneGroupOpenAndClickSearches)
{
    OpenAfterEdab01();
    QTreeWidgetItem* a = Group(QStringLiteral("A"));
    QTreeWidgetItem* h = Group(QStringLiteral("H"));
    a->setExpanded(true);
    h->setExpanded(true);
    EXPECT_FALSE(a->isExpanded());
    EXPECT_TRUE(h->isExpanded());

    QTreeWidgetItem* e = Group(QStringLiteral("E"));
    emit window->Table->itemClicked(e, TFFiltre::kLabelColumn);
    EXPECT_EQ(window->Edit1->text(), QStringLiteral("E_2_1_0"));
    EXPECT_TRUE(e->isExpanded());
    EXPECT_FALSE(h->isExpanded());
    // A click on a check box ticks; it is no search.
    emit window->Table->itemClicked(h, TFFiltre::kCheckColumn);
    EXPECT_EQ(window->Edit1->text(), QStringLiteral("E_2_1_0"));
}
