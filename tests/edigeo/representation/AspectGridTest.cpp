// AspectGridTest.cpp: the representation window's grid on the EDAB01
// exchange read with the shipped table: the counts of the surface tab
// against OGR (each class counted alone), the split classes under their
// group row, the classes without entities, the columns, colours and editors
// of each tab, rows taken back into their classes, the check boxes, the
// colour swatches and lists, the layer and block choices on a group row, and
// rows whose class is gone after a reset of the reader.
#include "tests/edigeo/representation/AspectFixture.h"

#include "edigeo/Dictionary.h"

#include <QLineEdit>

using namespace aspectfixture;

namespace {

class AspectGrid : public AspectTest {};

const QString kParcels = QStringLiteral("H_11_4_0|4");

// The key of a split class: label, kind, split label and value.
QString SplitKey(const char* label, int kind, const char* latt, const char* attv)
{
    return QString::fromLatin1(label) + u'|' + QString::number(kind) + QString::fromLatin1(latt)
           + QString::fromLatin1(attv);
}

} // namespace

// The window stays on top as the batch, layer and definitions windows do;
// its help topic is 6000, that of the prototype's "Charger" and
// "Sauve Proto" 6020.
TEST_F(AspectGrid, StaysOnTopWithItsHelpTopics)
{
    EXPECT_TRUE(W().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(W().property("HelpContext").toInt(), 6000);
    EXPECT_EQ(W().Button1->text(), QStringLiteral("Charger"));
    EXPECT_EQ(W().Button1->property("HelpContext").toInt(), 6020);
    EXPECT_EQ(W().Button8->text(), QStringLiteral("Sauve Proto"));
    EXPECT_EQ(W().Button8->property("HelpContext").toInt(), 6020);
}

// Every count is the class's own (the set is emptied per class): OGR's rings
// of PARCELLE_id and BATIMENT_id, the buildings split by DUR under one group
// row that sums them.
TEST_F(AspectGrid, SurfaceCountsAreEachClassOwnAsOgrCountsRings)
{
    Read(Edab01());
    Show();
    ASSERT_EQ(W().CurrentKind, 4);
    ASSERT_EQ(W().tsDef->currentIndex(), 0);
    const QString rings = QStringLiteral("SELECT SUM(NumInteriorRings(GEOMETRY) + 1) FROM %1");
    const QStringList parcels = OgrSql(Edab01(), rings.arg(QStringLiteral("PARCELLE_id")));
    const QStringList buildings = OgrSql(Edab01(), rings.arg(QStringLiteral("BATIMENT_id")));
    const QStringList byDur = OgrSql(
        Edab01(), QStringLiteral("SELECT DUR, SUM(NumInteriorRings(GEOMETRY) + 1) FROM BATIMENT_id GROUP BY DUR ORDER BY DUR"));
    ASSERT_EQ(parcels, QStringList{QStringLiteral("155")});
    ASSERT_EQ(buildings, QStringList{QStringLiteral("107")});
    ASSERT_EQ(byDur, QStringList({QStringLiteral("01"), QStringLiteral("77"), QStringLiteral("02"), QStringLiteral("30")}));

    const int parcelRow = RowOf(Class(kParcels));
    ASSERT_GE(parcelRow, 0);
    EXPECT_EQ(W().CellText(parcelRow, TAspect::ColCode), QStringLiteral("H_11_4_0"));
    EXPECT_EQ(W().CellText(parcelRow, TAspect::ColLibelle), Class(kParcels).LIB);
    EXPECT_EQ(W().CellText(parcelRow, TAspect::ColNbre), parcels.first());

    const int group = GroupRowOf(QStringLiteral("E_2_1_0"));
    ASSERT_GE(group, 0);
    EXPECT_EQ(W().CellText(group, TAspect::ColNbre), buildings.first());
    EXPECT_EQ(W().CellText(group, TAspect::ColVisible), QStringLiteral("0"));
    EXPECT_TRUE(W().IsCheckCell(group, TAspect::ColVisible));
    for (int column = TAspect::ColLayer; column <= TAspect::ColBlock; ++column)
        EXPECT_TRUE(W().CellText(group, column).isEmpty()) << column;
    EXPECT_EQ(W().ClassOfRow(group), nullptr);
    const struct {
        const char* attv;
        QString count;
    } members[] = {{"01", byDur[1]}, {"02", byDur[3]}};
    for (int i = 0; i < 2; ++i) {
        const cDefinition& building = Class(SplitKey("E_2_1_0", 4, "DUR", members[i].attv));
        EXPECT_EQ(RowOf(building), group + 1 + i);
        EXPECT_EQ(W().CellText(group + 1 + i, TAspect::ColCode), QStringLiteral(" "));
        EXPECT_EQ(W().CellText(group + 1 + i, TAspect::ColLibelle),
                  QStringLiteral("==>") + building.ATTV + u' ' + building.ATTL);
        EXPECT_EQ(W().CellText(group + 1 + i, TAspect::ColNbre), members[i].count);
    }
    // Member rows in the tooltip colour, group and plain rows in aqua.
    QColor color;
    ASSERT_TRUE(W().TableGetCellColor(group + 1, TAspect::ColCode, color));
    EXPECT_EQ(color, W().palette().color(QPalette::ToolTipBase));
    ASSERT_TRUE(W().TableGetCellColor(group, TAspect::ColVisible, color));
    EXPECT_EQ(color, QColor(0, 255, 255));
}

// "Présents dans transfert" unticked lists the classes without entities,
// with 0; a class without layer always counts 0.
TEST_F(AspectGrid, PresentsUntickedListsClassesWithoutEntities)
{
    Read(Edab01());
    auto empty = std::make_unique<cDefinition>();
    empty->LAB = QStringLiteral("H_11_6_0");
    empty->LIB = QStringLiteral("CHARGE");
    empty->Kind = 4;
    empty->Id = 999999;
    cDefinition* charge = empty.get();
    Reader().Classes.Insert(std::move(empty));
    Show();
    ASSERT_TRUE(W().ckPresents->isChecked());
    const int listed = W().Table->rowCount();
    EXPECT_EQ(RowOf(*charge), -1);
    W().ckPresents->click();
    const int row = RowOf(*charge);
    ASSERT_GE(row, 0);
    EXPECT_EQ(W().CellText(row, TAspect::ColNbre), QStringLiteral("0"));
    EXPECT_EQ(W().Table->rowCount(), listed + 1);
    W().ckPresents->click();
    EXPECT_EQ(RowOf(*charge), -1);
}

struct TabCase {
    const char* name;
    int tab;
    int kind;
    const char* headers[3];     // columns 7, 8, 9
    bool blockColumnShown;
    std::vector<int> silver;    // columns from 5 on
    std::vector<int> editable;  // columns from 4 on
    std::vector<int> emptied;   // class cells left empty
};

void PrintTo(const TabCase& c, std::ostream* out)
{
    *out << c.name;
}

class AspectTabs : public AspectTest, public ::testing::WithParamInterface<TabCase> {};

// The columns of each tab: their headers, which are shown, silver,
// editable, and which a class row leaves empty.
TEST_P(AspectTabs, ColumnsFollowTheKind)
{
    const TabCase& c = GetParam();
    Read(Edab01());
    Show();
    W().tsDef->setCurrentIndex(c.tab);
    EXPECT_EQ(W().CurrentKind, c.kind);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(W().Table->horizontalHeaderItem(TAspect::ColFill + i)->text(), QString::fromUtf8(c.headers[i])) << i;
    EXPECT_EQ(W().Table->isColumnHidden(TAspect::ColBlock), !c.blockColumnShown);
    EXPECT_TRUE(W().Table->isColumnHidden(TAspect::ColClass));
    int classRow = -1;
    for (int row = 0; row < W().Table->rowCount() && classRow < 0; ++row)
        if (cDefinition* definition = W().ClassOfRow(row)) {
            EXPECT_EQ(definition->Kind, c.kind);
            classRow = row;
        }
    if (c.kind != 0) {
        ASSERT_GE(classRow, 0) << "a class of kind " << c.kind;
    }
    for (int column = TAspect::ColLayer; column < TAspect::ColClass; ++column) {
        QColor color;
        const bool silver = std::find(c.silver.begin(), c.silver.end(), column) != c.silver.end();
        EXPECT_EQ(W().TableGetCellColor(std::max(classRow, 0), column, color), silver) << column;
        if (silver) {
            EXPECT_EQ(color, QColor(192, 192, 192));
        }
    }
    for (int column = TAspect::ColVisible; column < TAspect::ColClass; ++column) {
        const bool editable = std::find(c.editable.begin(), c.editable.end(), column) != c.editable.end();
        EXPECT_EQ(W().TableCanEditCell(std::max(classRow, 0), column), editable) << column;
    }
    EXPECT_FALSE(W().TableCanEditCell(0, TAspect::ColCode));
    EXPECT_FALSE(W().TableCanEditCell(0, TAspect::ColNbre));
    if (classRow >= 0) {
        for (int column : c.emptied)
            EXPECT_TRUE(W().CellText(classRow, column).isEmpty()) << column;
    }
    EXPECT_EQ(W().IsCheckCell(std::max(classRow, 0), TAspect::ColFill), c.kind == 4 && classRow >= 0);
}

INSTANTIATE_TEST_SUITE_P(
    Representation, AspectTabs,
    ::testing::Values(TabCase{"Surfaces", 0, 4, {"Tr", "Bord", ""}, false, {9}, {4, 5, 6, 7, 8}, {9}},
                      TabCase{"Lignes", 1, 3, {"", "", ""}, false, {7, 8, 9}, {4, 5, 6}, {7, 8, 9}},
                      TabCase{"Textes", 2, 5, {"", "", ""}, false, {7, 8, 9}, {4, 5, 6}, {7, 8, 9}},
                      TabCase{"Ponctuels", 3, 2, {"", "", "Bloc"}, true, {7, 8}, {4, 5, 6, 9}, {7, 8}},
                      TabCase{"Autre", 4, 0, {"", "", "Bloc"}, true, {}, {4, 5, 6}, {}}),
    [](const ::testing::TestParamInfo<TabCase>& info) { return std::string(info.param.name); });

// A row is taken back into its class when the user leaves it: an empty cell
// or "-" reads 0; a text that is no integer stops with an error box naming
// the column, the fields before it taken.
TEST_F(AspectGrid, LeavingARowTakesItIntoItsClass)
{
    Read(Edab01());
    Show();
    cDefinition& parcels = Class(kParcels);
    const int row = RowOf(parcels);
    ASSERT_GE(row, 0);
    W().SetCellText(row, TAspect::ColLayer, QStringLiteral("CADASTRE"));
    W().SetCellText(row, TAspect::ColColor, QStringLiteral("3"));
    W().SetCellText(row, TAspect::ColFill, QStringLiteral("1"));
    W().SetCellText(row, TAspect::ColBorder, QStringLiteral("-"));
    parcels.Modified = 0;
    ClickCell(row, TAspect::ColLibelle);
    ClickCell(row + 2, TAspect::ColLibelle);
    EXPECT_EQ(parcels.LAY, QStringLiteral("CADASTRE"));
    EXPECT_EQ(parcels.COU, 3);
    EXPECT_EQ(parcels.TRA, 1);
    EXPECT_EQ(parcels.BOR, 0);
    EXPECT_EQ(parcels.Modified, 1);
    EXPECT_TRUE(messages.Texts().isEmpty());

    W().SetCellText(row, TAspect::ColLayer, QStringLiteral("AUTRE"));
    W().SetCellText(row, TAspect::ColColor, QStringLiteral("bleu"));
    W().SetCellText(row, TAspect::ColBorder, QStringLiteral("5"));
    W().CommitRow(row);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Colonne Coul : « bleu » n'est pas un nombre entier.")});
    EXPECT_EQ(parcels.LAY, QStringLiteral("AUTRE"));
    EXPECT_EQ(parcels.COU, 3);
    EXPECT_EQ(parcels.BOR, 0) << "the fields after the bad one are not taken";
}

// A VIS or TRA neither 0 nor 1 shows unticked, as "0", and is taken back as 0.
TEST_F(AspectGrid, OddVisAndTraShowUnticked)
{
    Read(Edab01());
    cDefinition& parcels = Class(kParcels);
    parcels.VIS = 2;
    parcels.TRA = 5;
    Show();
    const int row = RowOf(parcels);
    ASSERT_GE(row, 0);
    EXPECT_EQ(W().CellText(row, TAspect::ColVisible), QStringLiteral("0"));
    EXPECT_EQ(W().CellText(row, TAspect::ColFill), QStringLiteral("0"));
    W().CommitRow(row);
    EXPECT_EQ(parcels.VIS, 0);
    EXPECT_EQ(parcels.TRA, 0);
}

// The V box hides the class layer at once (the class takes it with its
// row), and the application keeps it hidden; "Visibilite" sets every class
// of the tab, then every class layer follows its class.
TEST_F(AspectGrid, VisibilityBoxesActOnTheLayers)
{
    Read(Edab01());
    Show();
    cDefinition& parcels = Class(kParcels);
    const int row = RowOf(parcels);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(cLayer(parcels.Layer).GetVisible());
    ClickCell(row, TAspect::ColVisible);
    EXPECT_EQ(W().CellText(row, TAspect::ColVisible), QStringLiteral("0"));
    EXPECT_FALSE(cLayer(parcels.Layer).GetVisible()) << "at once";
    EXPECT_EQ(parcels.VIS, 0);
    W().Button2->click();
    EXPECT_FALSE(cLayer(parcels.Layer).GetVisible()) << "after applying";

    ASSERT_FALSE(W().ckTous->isChecked());
    W().ckTous->click();
    for (cDefinition* definition : Reader().Classes.InKeyOrder()) {
        if (definition->Kind == 4) {
            EXPECT_EQ(definition->VIS, 1) << definition->GetKey().toStdString();
        }
    }
    EXPECT_TRUE(cLayer(parcels.Layer).GetVisible());
    W().ckTous->click();
    for (cDefinition* definition : Reader().Classes.InKeyOrder()) {
        EXPECT_EQ(definition->VIS, definition->Kind == 4 ? 0 : 1) << definition->GetKey().toStdString();
        if (definition->Layer) {
            EXPECT_EQ(cLayer(definition->Layer).GetVisible(), definition->VIS != 0);
        }
    }
    EXPECT_EQ(W().CellText(RowOf(parcels), TAspect::ColVisible), QStringLiteral("0"));
}

// The colour lists: "Couleur" offers 1 to 254 (item 6 is 7), "Bordure"
// "Aucun" (-1) then 0 to 253; every swatch, in the lists and the grid, is
// the palette colour of the number shown.
TEST_F(AspectGrid, ColourListsAndSwatchesShowPaletteColours)
{
    Read(Edab01());
    Show();
    EXPECT_EQ(W().lbCouleur->count(), 254);
    EXPECT_EQ(W().lbCouleurBord->count(), 255);
    EXPECT_EQ(W().lbCouleurBord->item(0)->text(), QStringLiteral("Aucune"));
    cDefinition& water = Class(QStringLiteral("D_1_0_8|4"));
    const int row = RowOf(water);
    ASSERT_GE(row, 0);
    ASSERT_EQ(water.COU, 5);

    // The grid's swatch of COU 5 and of BOR 151.
    const QImage grid = W().Table->viewport()->grab().toImage();
    EXPECT_EQ(PixelAt(grid, CellCentre(row, TAspect::ColColor)), Rgb(PaletteToRgb(5)));
    EXPECT_EQ(PixelAt(grid, CellCentre(row, TAspect::ColBorder)), Rgb(PaletteToRgb(151)));

    ClickCell(row, TAspect::ColColor);
    ASSERT_TRUE(W().pnCouleur->isVisible());
    EXPECT_EQ(W().lbCouleur->currentRow(), 4) << "COU - 1";
    const QImage list = W().lbCouleur->viewport()->grab().toImage();
    const QRect item = W().lbCouleur->visualItemRect(W().lbCouleur->item(W().lbCouleur->currentRow()));
    EXPECT_EQ(PixelAt(list, QPoint(item.left() + 14, item.center().y())), Rgb(PaletteToRgb(5)));
    ClickItem(W().lbCouleur, 6);
    EXPECT_FALSE(W().pnCouleur->isVisible());
    EXPECT_EQ(W().CellText(row, TAspect::ColColor), QStringLiteral("7"));

    ClickCell(row, TAspect::ColBorder);
    ASSERT_TRUE(W().pnCouleurBord->isVisible());
    EXPECT_EQ(W().lbCouleurBord->currentRow(), 152) << "BOR + 1";
    const QImage borders = W().lbCouleurBord->viewport()->grab().toImage();
    const QRect border = W().lbCouleurBord->visualItemRect(W().lbCouleurBord->item(152));
    EXPECT_EQ(PixelAt(borders, QPoint(border.left() + 14, border.center().y())), Rgb(PaletteToRgb(151)));
    ClickItem(W().lbCouleurBord, 0);
    EXPECT_EQ(W().CellText(row, TAspect::ColBorder), QStringLiteral("-1"));
    // No swatch for -1.
    const QImage after = W().Table->viewport()->grab().toImage();
    EXPECT_NE(PixelAt(after, CellCentre(row, TAspect::ColBorder)), Rgb(PaletteToRgb(151)));
    ClickCell(row, TAspect::ColLibelle);
    EXPECT_EQ(water.COU, 7);
    EXPECT_EQ(water.BOR, -1);
}

// A layer chosen for a group row goes to every member class, with the
// prototype's colour of that layer; on a class row to that class. The
// class layers take the colour as its number.
TEST_F(AspectGrid, LayerChoiceReachesTheMembersOfAGroupRow)
{
    Read(Edab01());
    Show();
    const int group = GroupRowOf(QStringLiteral("E_2_1_0"));
    ASSERT_GE(group, 0);
    RightClickCell(group, TAspect::ColLayer);
    ASSERT_TRUE(W().pnLayer->isVisible());
    const int water = IndexOfText(W().lbLayer, QStringLiteral("TRONFLUV"));
    ASSERT_GE(water, 0);
    ClickItem(W().lbLayer, water);
    EXPECT_FALSE(W().pnLayer->isVisible());
    EXPECT_EQ(W().CellText(group, TAspect::ColLayer), QStringLiteral("TRONFLUV"));
    for (const char* attv : {"01", "02"}) {
        const cDefinition& building = Class(SplitKey("E_2_1_0", 4, "DUR", attv));
        EXPECT_EQ(building.LAY, QStringLiteral("TRONFLUV")) << attv;
        EXPECT_EQ(building.COU, 5) << attv;
        EXPECT_EQ(building.Modified, 1);
        EXPECT_EQ(cLayer(building.Layer).GetColor(), QStringLiteral("5"));
        EXPECT_EQ(W().CellText(RowOf(building), TAspect::ColLayer), QStringLiteral("TRONFLUV"));
        EXPECT_EQ(W().CellText(RowOf(building), TAspect::ColColor), QStringLiteral("5"));
    }

    cDefinition& parcels = Class(kParcels);
    W().TableDblClickCell(RowOf(parcels), TAspect::ColLayer);
    ASSERT_TRUE(W().pnLayer->isVisible());
    EXPECT_EQ(W().lbLayer->currentItem()->text(), parcels.LAY) << "the cell's layer is selected";
    ClickItem(W().lbLayer, IndexOfText(W().lbLayer, QStringLiteral("COMMUNE")));
    EXPECT_EQ(parcels.LAY, QStringLiteral("COMMUNE"));
    EXPECT_EQ(parcels.COU, 1);
    EXPECT_EQ(cLayer(parcels.Layer).GetColor(), QStringLiteral("1"));
}

// A block chosen for a group row goes to every member class.
TEST_F(AspectGrid, BlockChoiceReachesTheMembersOfAGroupRow)
{
    Read(Edab01());
    Show();
    W().tsDef->setCurrentIndex(3);
    const int group = GroupRowOf(QStringLiteral("Z_1_0_1"));
    ASSERT_GE(group, 0);
    RightClickCell(group, TAspect::ColBlock);
    ASSERT_TRUE(W().pnBloc->isVisible());
    ClickItem(W().lbBloc, IndexOfText(W().lbBloc, QStringLiteral("TRIANGLE")));
    EXPECT_FALSE(W().pnBloc->isVisible());
    int members = 0;
    for (int row = group + 1; W().ClassOfRow(row) && W().ClassOfRow(row)->LAB == QLatin1String("Z_1_0_1"); ++row) {
        EXPECT_EQ(W().ClassOfRow(row)->BLO, QStringLiteral("TRIANGLE"));
        EXPECT_EQ(W().CellText(row, TAspect::ColBlock), QStringLiteral("TRIANGLE"));
        ++members;
    }
    EXPECT_GE(members, 2);
}

// A line row takes COU from its cell and BOR 0 from its empty one; applying
// colours the layer with COU: only a surface class is coloured by BOR.
TEST_F(AspectGrid, LineLayerTakesItsColourNotTheEmptyBorder)
{
    Read(Edab01());
    Show();
    W().tsDef->setCurrentIndex(1);
    cDefinition* line = nullptr;
    for (int row = 0; row < W().Table->rowCount() && !line; ++row)
        if (cDefinition* definition = W().ClassOfRow(row); definition && definition->LAB == QLatin1String("Z_1_0_2"))
            line = definition;
    ASSERT_NE(line, nullptr);
    const int row = RowOf(*line);
    ClickCell(row, TAspect::ColColor);
    ASSERT_TRUE(W().pnCouleur->isVisible());
    ClickItem(W().lbCouleur, 2);
    ClickCell(row, TAspect::ColLibelle);
    EXPECT_EQ(line->COU, 3);
    EXPECT_EQ(line->BOR, 0);
    W().Button2->click();
    EXPECT_EQ(cLayer(line->Layer).GetColor(), QStringLiteral("3"));
    EXPECT_EQ(cLayer(line->Layer).GetColorValue(), PaletteToRgb(3));
}

// Rows name their class by its Id: after a reset of the reader (a batch run,
// "Nouveau") a click on a former row changes nothing and the grid is filled
// again from the classes there are now.
TEST_F(AspectGrid, RowsOfClassesGoneByAResetDoNothing)
{
    Read(Edab01());
    Show();
    const int row = RowOf(Class(kParcels));
    ASSERT_GE(row, 0);
    Reader().Reset();
    ClickCell(row, TAspect::ColColor);
    EXPECT_FALSE(W().pnCouleur->isVisible());
    EXPECT_EQ(W().Table->rowCount(), 1);
    EXPECT_EQ(W().ClassOfRow(0), nullptr);
    W().TableRightClickCell(0, TAspect::ColLayer);
    W().lbLayerClick(W().lbLayer->item(0));
    W().CommitRow(0);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// The hints of the column headers.
TEST_F(AspectGrid, HeadersCarryTheirHints)
{
    const char* hints[] = {"Code nomenclature EDIGEO", "Libellé / Attribut", "Nombre d'objets", "Visibilité",
                           "Nom du Layer pour DXF/DWG", "Couleur", "Surface tramée", "Couleur du Contour",
                           "Nom du BLOC"};
    for (int column = 1; column <= 9; ++column)
        EXPECT_EQ(W().Table->horizontalHeaderItem(column)->toolTip(), QString::fromUtf8(hints[column - 1]));
    EXPECT_EQ(W().windowTitle(), QStringLiteral("Représentation graphique"));
    EXPECT_EQ(W().Label2->text(), QStringLiteral("Table : Defaut.dlx"));
    EXPECT_EQ(W().lbCouleur->currentRow(), 6);
    EXPECT_EQ(W().lbCouleurBord->currentRow(), 0);
}

// A pick panel floats over the grid: dragged by its caption, resized by its
// grip, closed by its button.
TEST_F(AspectGrid, PanelsMoveResizeAndClose)
{
    Show();
    cFloatingPanel* panel = W().pnCouleur;
    panel->ShowAt(QPoint(40, 40));
    ASSERT_TRUE(panel->isVisible());
    ASSERT_FALSE(panel->isWindow());
    QWidget* caption = panel->findChild<QWidget*>(QStringLiteral("pnCouleurCaption"));
    ASSERT_NE(caption, nullptr);
    const QPoint start = panel->pos();
    QTest::mousePress(caption, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(caption, QPoint(50, 40));
    QTest::mouseRelease(caption, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    EXPECT_EQ(panel->pos(), start + QPoint(40, 30));

    QWidget* grip = panel->findChild<QWidget*>(QStringLiteral("pnCouleurGrip"));
    ASSERT_NE(grip, nullptr);
    const QSize size = panel->size();
    QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
    QTest::mouseMove(grip, QPoint(36, 26));
    QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, QPoint(36, 26));
    EXPECT_EQ(panel->size(), size + QSize(30, 20));
    EXPECT_EQ(W().window()->size(), W().size()) << "the window keeps its size";

    panel->findChild<QToolButton*>(QStringLiteral("pnCouleurClose"))->click();
    EXPECT_FALSE(panel->isVisible());
}

// The V cell is a check box however often the window is shown: ticked as
// its class's VIS, inverted by one click, never an editor.
TEST_F(AspectGrid, TheVisibilityCellStaysACheckBoxAfterReopening)
{
    Read(Edab01());
    cDefinition& parcels = Class(kParcels);
    for (int showing = 0; showing < 3; ++showing) {
        SCOPED_TRACE(showing);
        Show();
        const int row = RowOf(parcels);
        ASSERT_GE(row, 0);
        EXPECT_TRUE(W().IsCheckCell(row, TAspect::ColVisible));
        EXPECT_EQ(W().CellText(row, TAspect::ColVisible), parcels.VIS == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        const int before = parcels.VIS;
        ClickCell(row, TAspect::ColVisible);
        QApplication::processEvents();
        for (QLineEdit* edit : W().Table->viewport()->findChildren<QLineEdit*>())
            EXPECT_FALSE(edit->isVisible()) << "an editor in the grid: " << edit->objectName().toStdString();
        W().CommitRow(row);
        EXPECT_EQ(parcels.VIS, before == 1 ? 0 : 1);
        // A key typed on the cell is no text for it.
        const QString ticked = W().CellText(row, TAspect::ColVisible);
        W().Table->setCurrentCell(row, TAspect::ColVisible);
        W().Table->setFocus();
        QTest::keyClick(W().Table, Qt::Key_5);
        QApplication::processEvents();
        for (QLineEdit* edit : W().Table->viewport()->findChildren<QLineEdit*>())
            EXPECT_FALSE(edit->isVisible()) << "an editor on the V cell";
        W().CommitRow(row);
        EXPECT_EQ(W().CellText(row, TAspect::ColVisible), ticked);
        EXPECT_EQ(parcels.VIS, before == 1 ? 0 : 1);
        W().BitBtn2->click();
        ASSERT_FALSE(W().isVisible());
    }
}
