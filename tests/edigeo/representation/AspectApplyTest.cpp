// AspectApplyTest.cpp: "Appliquer" on the EDAB01 exchange read with the
// shipped table: layer and fill colours as palette numbers, seen in the main
// window's pixels; "Aucun"; two surface classes each with its own fill; the
// hatch going with TRA 0 as a fresh reading leaves it; point symbols left as
// they are; applying twice; Cancel and the backups; "Charger Table" giving
// the table's look to the classes, and the files it refuses; the fills
// rebuilt after a change of coordinates; two class layers of one name.
#include "tests/edigeo/representation/AspectFixture.h"

#include <QPushButton>

using namespace aspectfixture;

namespace {

const QString kParcels = QStringLiteral("H_11_4_0|4");
const QString kHardBuildings = QStringLiteral("E_2_1_0|4DUR01");
const QString kLightBuildings = QStringLiteral("E_2_1_0|4DUR02");
const QString kBornes = QStringLiteral("I_2_4_0|2");

class AspectApply : public AspectTest {
protected:
    // The model-space entities on a class's layer.
    std::vector<LcHandle> EntitiesOf(const cDefinition& definition)
    {
        cSelect set;
        CountClassEntities(definition, set);
        std::vector<LcHandle> entities;
        for (int32_t i = 0; i < set.Count(); ++i)
            entities.push_back(set.Item(i));
        return entities;
    }
    LcHandle LargestRing(const cDefinition& definition)
    {
        LcHandle best = 0;
        double area = -1;
        for (LcHandle entity : EntitiesOf(definition))
            if (EntType(entity) == LC_ENT_POLYLINE && cPline(entity).GetArea() > area) {
                area = cPline(entity).GetArea();
                best = entity;
            }
        return best;
    }
    // The main window's colour well inside the class's largest surface, the
    // class's layer alone shown.
    QRgb FillPixel(const cDefinition& definition)
    {
        const LcHandle ring = LargestRing(definition);
        EXPECT_NE(ring, 0u);
        ShowOnly({definition.Layer});
        const QImage image = GrabAround(ring);
        const QPointF inside = InsidePoint(ring);
        return image.pixel(PixelOf(inside.x(), inside.y())) & 0xFFFFFF;
    }
    // Whether an edge of the class's largest surface is drawn in that colour.
    bool EdgeDrawnIn(const cDefinition& definition, QRgb color)
    {
        const LcHandle ring = LargestRing(definition);
        ShowOnly({definition.Layer});
        const QImage image = GrabAround(ring);
        const EdigeoChain points = VerticesOf(ring);
        const QPoint at = PixelOf((points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (image.rect().contains(at + QPoint(dx, dy))
                    && (image.pixel(at + QPoint(dx, dy)) & 0xFFFFFF) == (color & 0xFFFFFF))
                    return true;
        return false;
    }
    // Edits a class row's cell and takes the row back, as the user does.
    void Edit(cDefinition& definition, int column, const QString& text)
    {
        if (!window->isVisible())
            Show();
        int row = RowOf(definition);
        if (row < 0) {
            window->tsDef->setCurrentIndex(window->tsDef->currentIndex() == 0 && definition.Kind == 2 ? 3 : 0);
            row = RowOf(definition);
        }
        ASSERT_GE(row, 0) << definition.GetKey().toStdString();
        window->SetCellText(row, column, text);
        window->CommitRow(row);
    }
    // A copy of the shipped table with the line of a class changed.
    QString TableWith(const QString& name, const QString& key, const std::function<void(cDefinition&)>& change)
    {
        clDefinition& classes = Reader().Classes;
        QStringList lines;
        for (const cDefinition* definition : classes.InKeyOrder()) {
            cDefinition row;
            row.CopyFrom(*classes.RowFor(*definition));
            if (definition->GetKey() == key)
                change(row);
            clDefinition::WriteDlxLine(lines, row);
        }
        const QString path = settings.filePath(name);
        EXPECT_TRUE(WriteBytes(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()));
        return path;
    }
    // A new reading of EDAB01 into an emptied drawing, with that table.
    void ReadAgain(const QString& table)
    {
        Reader().Reset();
        Reader().SetMode(1);
        document->NewDrawing(QString());
        window->LoadPrototype(window->PrototypePath);
        ASSERT_GT(Reader().Classes.ReadDlx(table), 0);
        Read(Edab01());
    }
};

} // namespace

// A class colour is a palette number: COU 1 gives the parcel layer the
// packed colour of palette 1 (red), seen on the parcels' edges.
TEST_F(AspectApply, ParcelColourIsAPaletteNumber)
{
    Read(Edab01());
    cDefinition& parcels = Class(kParcels);
    Edit(parcels, TAspect::ColColor, QStringLiteral("1"));
    W().Button2->click();
    const cLayer layer(parcels.Layer);
    EXPECT_EQ(layer.GetColor(), QStringLiteral("1"));
    EXPECT_EQ(layer.GetColorValue(), PaletteToRgb(1));
    EXPECT_EQ(layer.GetInt1127(), 1);
    EXPECT_TRUE(EdgeDrawnIn(parcels, Rgb(PaletteToRgb(1))));
}

// BOR 3 fills the hard buildings with palette 3 (green), after applying and
// after a fresh reading of a table that gives it; the layer takes BOR.
TEST_F(AspectApply, BorderThreeFillsGreen)
{
    Read(Edab01());
    cDefinition& buildings = Class(kHardBuildings);
    ASSERT_EQ(buildings.BOR, 23);
    Show();
    const int row = RowOf(buildings);
    ASSERT_GE(row, 0);
    ClickCell(row, TAspect::ColBorder);
    ASSERT_TRUE(W().pnCouleurBord->isVisible());
    ClickItem(W().lbCouleurBord, 4);
    ClickCell(row, TAspect::ColLibelle);
    ASSERT_EQ(buildings.BOR, 3);
    W().Button2->click();
    EXPECT_EQ(cLayer(buildings.Layer).GetColor(), QStringLiteral("3"));
    for (LcHandle ring : EntitiesOf(buildings)) {
        EXPECT_TRUE(lcPropGetBool(ring, LC_PROP_PLINE_FILLED));
        EXPECT_EQ(cEnt(ring).PropText(LC_PROP_ENT_FILLCOLOR), QStringLiteral("3"));
    }
    const QRgb green = Rgb(PaletteToRgb(3));
    ASSERT_EQ(green, 0x00FF00u);
    EXPECT_EQ(FillPixel(buildings), green);

    const QString table = TableWith(QStringLiteral("bor3.dlx"), kHardBuildings, [](cDefinition& row) { row.BOR = 3; });
    ReadAgain(table);
    cDefinition& again = Class(kHardBuildings);
    ASSERT_EQ(again.BOR, 3);
    for (LcHandle ring : EntitiesOf(again))
        EXPECT_EQ(lcPropGetInt(ring, LC_PROP_ENT_INT_3011), 3);
    EXPECT_EQ(FillPixel(again), green);
}

// "Aucun" of "Bordure" (BOR -1) takes the fill away and colours the layer
// with COU.
TEST_F(AspectApply, NoBorderClearsTheFillAndColoursWithCou)
{
    Read(Edab01());
    cDefinition& buildings = Class(kHardBuildings);
    Show();
    const int row = RowOf(buildings);
    ClickCell(row, TAspect::ColBorder);
    ClickItem(W().lbCouleurBord, 0);
    ClickCell(row, TAspect::ColColor);
    ClickItem(W().lbCouleur, 4);
    ClickCell(row, TAspect::ColLibelle);
    ASSERT_EQ(buildings.BOR, -1);
    ASSERT_EQ(buildings.COU, 5);
    W().Button2->click();
    EXPECT_EQ(cLayer(buildings.Layer).GetColor(), QStringLiteral("5"));
    for (LcHandle ring : EntitiesOf(buildings))
        EXPECT_FALSE(lcPropGetBool(ring, LC_PROP_PLINE_FILLED));
    EXPECT_EQ(FillPixel(buildings), 0xFFFFFFu) << "the background";
}

// Two surface classes applied together keep each its own fill.
TEST_F(AspectApply, EachSurfaceClassKeepsItsOwnFill)
{
    Read(Edab01());
    cDefinition& hard = Class(kHardBuildings);
    cDefinition& light = Class(kLightBuildings);
    Edit(hard, TAspect::ColBorder, QStringLiteral("3"));
    Edit(light, TAspect::ColBorder, QStringLiteral("5"));
    W().Button2->click();
    for (LcHandle ring : EntitiesOf(hard))
        EXPECT_EQ(cEnt(ring).PropText(LC_PROP_ENT_FILLCOLOR), QStringLiteral("3"));
    for (LcHandle ring : EntitiesOf(light))
        EXPECT_EQ(cEnt(ring).PropText(LC_PROP_ENT_FILLCOLOR), QStringLiteral("5"));
    EXPECT_EQ(FillPixel(hard), Rgb(PaletteToRgb(3)));
    EXPECT_EQ(FillPixel(light), Rgb(PaletteToRgb(5)));
}

// TRA 1 hatches the parcels in COU; TRA 0 takes the hatch away again, so
// that the rings are as a fresh reading with the same table makes them.
TEST_F(AspectApply, UntickedHatchLeavesTheRingsAsAFreshReading)
{
    Read(Edab01());
    cDefinition& parcels = Class(kParcels);
    Edit(parcels, TAspect::ColBorder, QStringLiteral("3"));
    Edit(parcels, TAspect::ColFill, QStringLiteral("1"));
    W().Button2->click();
    for (LcHandle ring : EntitiesOf(parcels)) {
        EXPECT_TRUE(lcPropGetBool(ring, LC_PROP_PLINE_FLAG_3311));
        EXPECT_EQ(lcPropGetInt(ring, LC_PROP_ENT_INT_3009), parcels.COU);
    }
    Edit(parcels, TAspect::ColFill, QStringLiteral("0"));
    W().Button2->click();
    int hatched = 0;
    for (LcHandle ring : EntitiesOf(parcels))
        hatched += lcPropGetBool(ring, LC_PROP_PLINE_FLAG_3311) ? 1 : 0;
    EXPECT_EQ(hatched, 0);
    const LcHandle ring = LargestRing(parcels);
    const bool filled = lcPropGetBool(ring, LC_PROP_PLINE_FILLED);
    const QRgb applied = FillPixel(parcels);

    const QString table = TableWith(QStringLiteral("tra0.dlx"), kParcels, [](cDefinition& row) {
        row.TRA = 0;
        row.BOR = 3;
    });
    ReadAgain(table);
    const cDefinition& fresh = Class(kParcels);
    const LcHandle freshRing = LargestRing(fresh);
    EXPECT_FALSE(lcPropGetBool(freshRing, LC_PROP_PLINE_FLAG_3311));
    EXPECT_EQ(lcPropGetBool(freshRing, LC_PROP_PLINE_FILLED), filled);
    EXPECT_EQ(FillPixel(fresh), applied);
    EXPECT_EQ(applied, Rgb(PaletteToRgb(3)));
}

// A point class's block is only completed when empty: applying twice, or
// after "Charger Table", leaves a prototype symbol as it is and gives an
// empty block one point only.
TEST_F(AspectApply, PointSymbolsGainNothingWhenApplied)
{
    Read(Edab01());
    cDefinition& bornes = Class(kBornes);
    ASSERT_EQ(bornes.BLO, QStringLiteral("CERCLE_CROIX"));
    const auto count = [&](const QString& name) {
        cBlock block;
        return block.FindByName(Drawing(), name) ? block.GetEntityCount() : -1;
    };
    ASSERT_EQ(count(QStringLiteral("CERCLE_CROIX")), 3);
    for (int i = 0; i < 2; ++i) {
        bornes.Modified = 1;
        W().ApplyRepresentation();
        EXPECT_EQ(count(QStringLiteral("CERCLE_CROIX")), 3) << i;
    }
    dialogs.Choose(settings.filePath(QStringLiteral("Defaut.dlx")));
    W().Button5->click();
    W().Button2->click();
    EXPECT_EQ(count(QStringLiteral("CERCLE_CROIX")), 3);

    ASSERT_NE(lcDrwAddBlock(Drawing(), QStringLiteral("VIDE"), 0, 0), 0u);
    bornes.BLO = QStringLiteral("VIDE");
    for (int i = 0; i < 2; ++i) {
        bornes.Modified = 1;
        W().ApplyRepresentation();
        EXPECT_EQ(count(QStringLiteral("VIDE")), 1) << i;
    }
}

// Applying twice without an edit changes nothing the second time: no class
// is marked any more.
TEST_F(AspectApply, ApplyingTwiceWithoutEditsChangesNothing)
{
    Read(Edab01());
    dialogs.Choose(settings.filePath(QStringLiteral("Defaut.dlx")));
    W().Button5->click();
    const auto snapshot = [&] {
        QStringList lines;
        for (const cDefinition* definition : Reader().Classes.InKeyOrder()) {
            const cLayer layer(definition->Layer);
            lines << definition->GetKey() + u' ' + layer.GetName() + u' ' + layer.GetColor() + u' '
                         + QString::number(layer.GetVisible()) + u' ' + QString::number(definition->Modified);
            for (LcHandle entity : EntitiesOf(*definition))
                lines << QString::asprintf("%d %d %d ", lcPropGetBool(entity, LC_PROP_PLINE_FLAG_3311),
                                           lcPropGetBool(entity, LC_PROP_PLINE_FILLED),
                                           lcPropGetInt(entity, LC_PROP_ENT_INT_3009))
                             + cEnt(entity).PropText(LC_PROP_ENT_FILLCOLOR);
        }
        return lines;
    };
    W().Button2->click();
    const QStringList first = snapshot();
    for (const cDefinition* definition : Reader().Classes.InKeyOrder())
        EXPECT_EQ(definition->Modified, 0);
    W().Button2->click();
    EXPECT_EQ(snapshot(), first);
}

// Cancel restores the values of the last show; after "Appliquer" the
// backups are gone and Cancel restores nothing until the window is shown
// again.
TEST_F(AspectApply, CancelRestoresTheValuesOfTheLastShow)
{
    Read(Edab01());
    cDefinition& parcels = Class(kParcels);
    Show();
    Edit(parcels, TAspect::ColColor, QStringLiteral("3"));
    W().Button2->click();
    W().BitBtn1->click();
    EXPECT_FALSE(W().isVisible());
    EXPECT_EQ(parcels.COU, 3) << "nothing to restore after Appliquer";
    Show();
    Edit(parcels, TAspect::ColColor, QStringLiteral("5"));
    ASSERT_EQ(parcels.COU, 5);
    W().BitBtn1->click();
    EXPECT_EQ(parcels.COU, 3);
}

// The window is modeless: "Ajoute" can read an exchange while it is open.
// Cancel then puts back only the look the window edits; the objects, the
// layer and the import flag the reading gave the classes stay.
TEST_F(AspectApply, CancelKeepsWhatAReadingMadeWhileTheWindowWasOpen)
{
    Read(Edab01());
    Show();
    cDefinition& parcels = Class(kParcels);
    const int colour = parcels.COU;
    Edit(parcels, TAspect::ColColor, QString::number(colour == 5 ? 6 : 5));
    ASSERT_NE(parcels.COU, colour);
    Read(TestData(QStringLiteral("edigeotogeojson-38004-0B01/E0000B01.THF")));
    struct stRead {
        QString key;
        int objects;
        LcHandle layer;
        int32_t layerId;
        int importFlag;
    };
    std::vector<stRead> read;
    for (const QString& key : {kParcels, kHardBuildings}) {
        const cDefinition& definition = Class(key);
        read.push_back({key, definition.ObjectCount, definition.Layer, definition.LayerId, definition.ImportFlag});
    }
    ASSERT_GT(read[0].objects, 155) << "both exchanges' parcels";
    W().BitBtn1->click();
    EXPECT_EQ(parcels.COU, colour) << "the edit is undone";
    for (const stRead& before : read) {
        SCOPED_TRACE(before.key.toStdString());
        const cDefinition& definition = Class(before.key);
        EXPECT_EQ(definition.ObjectCount, before.objects);
        EXPECT_EQ(definition.Layer, before.layer);
        EXPECT_EQ(definition.LayerId, before.layerId);
        EXPECT_EQ(definition.ImportFlag, before.importFlag);
    }
}

// "Charger Table": the classes take the table's rows (the grid shows them)
// and are all marked, so that "Appliquer" renames and colours the layers.
TEST_F(AspectApply, LoadedTableReachesTheClassesAndTheLayers)
{
    Read(Edab01());
    const QString table = TableWith(QStringLiteral("cadastre.dlx"), kParcels, [](cDefinition& row) {
        row.LAY = QStringLiteral("CADASTRE");
        row.COU = 1;
    });
    Show();
    dialogs.Choose(table);
    W().Button5->click();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].filter, QStringLiteral("Paramètres structure|*.dlx"));
    EXPECT_EQ(dialogs.Requests()[0].initialFolder, SettingsFolder);
    EXPECT_EQ(W().Label2->text(), QStringLiteral("Table : cadastre.dlx"));
    cDefinition& parcels = Class(kParcels);
    EXPECT_EQ(parcels.LAY, QStringLiteral("CADASTRE"));
    EXPECT_EQ(parcels.COU, 1);
    const int row = RowOf(parcels);
    ASSERT_GE(row, 0);
    EXPECT_EQ(W().CellText(row, TAspect::ColLayer), QStringLiteral("CADASTRE"));
    EXPECT_EQ(W().CellText(row, TAspect::ColColor), QStringLiteral("1"));
    for (const cDefinition* definition : Reader().Classes.InKeyOrder())
        EXPECT_EQ(definition->Modified, 1);
    EXPECT_EQ(W().TablePath, DefaultDlxPath()) << "the table path stays";
    W().Button2->click();
    EXPECT_EQ(cLayer(parcels.Layer).GetName(), QStringLiteral("CADASTRE"));
    EXPECT_EQ(cLayer(parcels.Layer).GetColor(), QStringLiteral("1"));
}

// Only .DLX files are read; a file of another kind says so; the window is
// shown again in every case (new backups).
TEST_F(AspectApply, LoadRefusesOtherFiles)
{
    Read(Edab01());
    const QString text = settings.filePath(QStringLiteral("table.txt"));
    ASSERT_TRUE(QFile::copy(settings.filePath(QStringLiteral("Defaut.dlx")), text));
    const size_t rows = Reader().Classes.Rows.size();
    dialogs.Choose(text);
    W().Button5->click();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Uniquement fichier de type \".DLX\"")});
    EXPECT_EQ(Reader().Classes.Rows.size(), rows);
    EXPECT_NE(Class(kParcels).Backup, nullptr);

    messages.Clear();
    const QString foreign = settings.filePath(QStringLiteral("AUTRE.DLX"));
    ASSERT_TRUE(WriteBytes(foreign, QByteArray("XYZ\r\nLAB|TYP\r\nH_11_4_0|4|\r\n")));
    dialogs.Choose(foreign);
    W().Button5->click();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Fichier incompatible")});
    EXPECT_TRUE(Reader().Classes.Rows.empty());

    messages.Clear();
    dialogs.Cancel();
    W().Button5->click();
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(W().Label2->text(), QStringLiteral("Table : AUTRE.DLX"));
}

// After the whole drawing is converted to another system, the surfaces of
// every surface class get their fills again and the class layers their
// visibility.
TEST_F(AspectApply, SurfaceFillsAreRebuiltAfterAConversion)
{
    Read(Edab01());
    document->Conversion.SetSourceSystem(QStringLiteral("LT 2"));
    document->Conversion.SetDestSystem(QStringLiteral("LT 93"));
    ASSERT_GE(document->Conversion.SourceIndex, 0) << "the conversion library and france.txt";
    cDefinition& parcels = Class(kParcels);
    parcels.VIS = 0;
    const int converted = document->ConvertDrawing();
    ASSERT_GT(converted, 0);
    W().RebuildSurfaceFills();
    for (const cDefinition* definition : Reader().Classes.InKeyOrder()) {
        if (definition->Kind != 4 || !definition->Layer)
            continue;
        EXPECT_EQ(cLayer(definition->Layer).GetVisible(), definition->VIS != 0) << definition->GetKey().toStdString();
        for (LcHandle entity : EntitiesOf(*definition)) {
            EXPECT_TRUE(lcPropGetBool(entity, LC_PROP_ENT_BOOL_3019));
            if (definition->BOR >= 0) {
                EXPECT_EQ(cEnt(entity).PropText(LC_PROP_ENT_FILLCOLOR), ColorNumberText(definition->BOR));
            }
        }
    }
    EXPECT_FALSE(cLayer(parcels.Layer).GetVisible());
    EXPECT_EQ(FillPixel(Class(kHardBuildings)), Rgb(PaletteToRgb(23)));
}

// Two class layers given one name keep both; a look-up by the name finds the
// first of them in table order.
TEST_F(AspectApply, OneNameForTwoLayersFindsTheFirst)
{
    Read(Edab01());
    cDefinition& hard = Class(kHardBuildings);
    cDefinition& light = Class(kLightBuildings);
    Edit(hard, TAspect::ColLayer, QStringLiteral("BATI"));
    Edit(light, TAspect::ColLayer, QStringLiteral("BATI"));
    W().Button2->click();
    EXPECT_EQ(cLayer(hard.Layer).GetName(), QStringLiteral("BATI"));
    EXPECT_EQ(cLayer(light.Layer).GetName(), QStringLiteral("BATI"));
    LcHandle first = 0;
    for (LcHandle layer = lcDrwGetFirstObject(Drawing(), LC_OBJ_LAYER); layer && !first;
         layer = lcDrwGetNextObject(Drawing(), layer))
        if (layer == hard.Layer || layer == light.Layer)
            first = layer;
    EXPECT_EQ(lcDrwGetObjectByName(Drawing(), LC_OBJ_LAYER, QStringLiteral("BATI")), first);
}
