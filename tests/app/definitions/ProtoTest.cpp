// ProtoTest.cpp: the definitions editor through its real widgets over the
// real engine: the seed copied on first use, the tree and the layers it
// copies into the document, adding, modifying and deleting definitions with
// their refusals, the file written at each change (and the box when it
// cannot be), the drawing commands a click starts, and the listing of a
// loaded drawing.
#include "tests/app/definitions/ProtoFixture.h"

#include "drawing/wrappers/DataString.h"

#include <QGroupBox>
#include <QMenu>
#include <QTableWidget>

namespace {

using namespace apptest;

// ---- Made with its document, loaded when first shown

TEST_F(ProtoTest, MadeHiddenWithTheDocumentAndLoadsNothingUntilShown)
{
    EXPECT_EQ(V->Proto, FProto);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(editor->windowFlags() & Qt::Tool);
    EXPECT_EQ(editor->objectName(), QStringLiteral("FProto"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Définitions"));
    EXPECT_EQ(editor->size(), QSize(916, 504));
    // An empty name asks for no other file. With nothing loaded yet it answers 0 and Loaded stays
    // 0; the same call after a successful load answers 1 and keeps the tree that is there.
    EXPECT_EQ(editor->LoadPrototypes(QString()), 0);
    EXPECT_EQ(editor->Loaded, 0);
    // No file and no layer of the seed may exist before the first show, because the copy of the
    // seed and the copy of its layers into the document both belong to that show.
    EXPECT_FALSE(QFileInfo::exists(definitionsFile));
    EXPECT_EQ(FindTableObject(V->GetDrawing(), QStringLiteral("Bati_dur"), LC_OBJ_LAYER), 0u);
    // Nothing of the commands acts while nothing is loaded.
    editor->ProtoPlus->trigger();
    editor->ProtoModif->trigger();
    editor->ProtoMoins->trigger();
    QApplication::processEvents();
    // With a file loaded and no node selected, Modifier and Supprimer each show a box. An empty
    // list here proves that the commands leave before they even look at the selection.
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ProtoTest, ControlsAndTheirTexts)
{
    // The buttons carry the actions as their default action, so a test that triggers ProtoPlus,
    // ProtoMoins or ProtoModif takes the same path as a user pressing the button.
    EXPECT_EQ(editor->AdvGlowButton1->defaultAction(), editor->ProtoPlus);
    EXPECT_EQ(editor->AdvGlowButton2->defaultAction(), editor->ProtoMoins);
    EXPECT_EQ(editor->AdvGlowButton3->defaultAction(), editor->ProtoModif);
    EXPECT_EQ(editor->AdvGlowButton4->defaultAction(), editor->ProtoAnnule);
    EXPECT_EQ(editor->AdvGlowButton3->toolButtonStyle(), Qt::ToolButtonTextOnly) << "the only caption shown";
    EXPECT_EQ(editor->ProtoAnnule->text(), QStringLiteral("Annuler"));
    EXPECT_EQ(editor->ProtoAnnule->toolTip(), QStringLiteral("Annule la commande en cours"));
    QStringList menu;
    for (const QAction* action : editor->PopupMenu1->actions())
        menu << action->text();
    // Comparing whole lists fixes the order and the length too: Annuler has a button but must not
    // appear in this menu.
    EXPECT_EQ(menu, (QStringList{QStringLiteral("Ajouter"), QStringLiteral("Supprimer"), QStringLiteral("Modifier")}));
    EXPECT_EQ(editor->aeLayer->placeholderText(), QStringLiteral("libellé du Modèle"));
    EXPECT_EQ(editor->rgType->title(), QStringLiteral("Type"));
    EXPECT_EQ(editor->rgTypeItems->button(0)->text(), QStringLiteral("Surfacique"));
    EXPECT_EQ(editor->rgTypeItems->button(1)->text(), QStringLiteral("Linéaire"));
    EXPECT_EQ(editor->TypeIndex(), 0);
    EXPECT_EQ(editor->bProtoCouleur->text(), QStringLiteral("   Couleur    "));
    EXPECT_EQ(editor->ProtoParam->title(), QStringLiteral("Paramétage du prototype"));
    EXPECT_EQ(editor->AdvToolBarButton2->text(), QStringLiteral("Charger"));
    EXPECT_EQ(editor->AdvToolBarButton1->text(), QStringLiteral("Ouvrir"));
    EXPECT_EQ(editor->InputProto->windowTitle(), QStringLiteral("Ajout d'une définition"));
    EXPECT_EQ(editor->iModifProto->windowTitle(), QStringLiteral("Ajout d'une définition"));
    // The four headings are UTF-8 text and the first one is empty. Only three widths are listed,
    // so the test on c below keeps the index inside the widths array and leaves the last column's
    // width unchecked.
    const char* headers[] = {"", "Objet", "Type", "Proto"};
    const int widths[] = {20, 90, 38};
    ASSERT_EQ(editor->Table->columnCount(), 4);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(editor->Table->horizontalHeaderItem(c)->text(), QString::fromUtf8(headers[c])) << c;
        if (c < 3) {
            EXPECT_EQ(editor->Table->columnWidth(c), widths[c]) << c;
        }
    }
}

TEST_F(ProtoTest, TheColourButtonRunsTheEnginesColourCommandAndShowsTheColour)
{
    // The colour is set before the click because the spy only records the engine's command and no
    // dialog changes the colour. What the label and the icon show afterwards can therefore only
    // come from this text.
    SetCurrentColor(QStringLiteral("0,0,255"));
    {
        WindowCommandSpy spy;
        editor->bProtoCouleur->click();
        ASSERT_EQ(spy.calls.size(), 1u);
        EXPECT_EQ(spy.calls[0].command, 503);
        EXPECT_EQ(spy.calls[0].window, V->GetWindow());
    }
    EXPECT_EQ(editor->bColor->text(), QStringLiteral("    0,0,255"));
    // The icon is turned into an image so that its pixels can be read. The centre pixel is taken
    // because a border drawn round the swatch would not change it.
    const QImage swatch = editor->bProtoCouleur->icon().pixmap(editor->bProtoCouleur->iconSize()).toImage();
    ASSERT_FALSE(swatch.isNull());
    EXPECT_EQ(swatch.width(), 18);
    EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(0, 0, 255));
}

TEST_F(ProtoTest, WithoutTheMakerADocumentHasNoEditor)
{
    // The old main window must go before the maker is cleared and a new one is built, because the
    // editor is made along with its document. From here on the fixture's editor pointer is
    // dangling and must not be used; V is the new window's.
    main.reset();
    EXPECT_EQ(FProto, nullptr) << "the editor went with its owner";
    WindowMakers.DefinitionsEditor = nullptr;
    main = std::make_unique<TMainForm>();
    EXPECT_EQ(V->Proto, nullptr);
    EXPECT_EQ(WorkspaceServices.MakeDefinitionsEditor, nullptr);
}

TEST_F(ProtoTest, FirstShowCopiesTheSeedAndFillsTheTree)
{
    ShowEditor();
    ASSERT_EQ(editor->Loaded, 1);
    EXPECT_EQ(editor->FileName, definitionsFile);
    // The bytes are compared, not just the names, so that a load that rewrote the file on its way
    // would show up here.
    EXPECT_EQ(ReadFile(definitionsFile), ReadFile(SeedFile()));
    // A file copy normally takes over the permissions of its source, and a seed can be read-only.
    // The copy has to be writable because each later change to the definitions is written to it.
    EXPECT_TRUE(QFileInfo(definitionsFile).isWritable());

    // The same data role holds different things by level: a root keeps its number (0, 1, 3 or 4,
    // so not its position in the tree), a plain entry keeps -1, and a definition keeps the handle
    // of its prototype. Code that reads the role must first know which sort of node it has.
    struct stRootSeen {
        const char* text;
        int data;
        int image;
        const char* plain;
    };
    const stRootSeen roots[] = {{"Surfaces", 0, 14, "- Polygone -"},
                                {"Linéaires", 1, 13, "- Polyligne -"},
                                {"Textes", 3, 2, "- Texte -"},
                                {"Cotations", 4, -1, "- Cotation -"}};
    ASSERT_EQ(editor->TV->topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const QTreeWidgetItem* root = editor->TV->topLevelItem(i);
        SCOPED_TRACE(roots[i].text);
        EXPECT_EQ(root->text(0), QString::fromUtf8(roots[i].text));
        EXPECT_EQ(root->data(0, TFProto::kDataRole).toInt(), roots[i].data);
        EXPECT_EQ(root->data(0, TFProto::kImageRole).toInt(), roots[i].image);
        EXPECT_TRUE(root->isExpanded());
        // This has to stop the test when it fails, since child(0) of a root without children is
        // null and the next line would follow it.
        ASSERT_GE(root->childCount(), 1);
        EXPECT_EQ(root->child(0)->text(0), QString::fromUtf8(roots[i].plain));
        EXPECT_EQ(root->child(0)->data(0, TFProto::kDataRole).toLongLong(), -1);
    }
    QStringList surfaces{QStringLiteral("- Polygone -")}, lines{QStringLiteral("- Polyligne -")};
    // The expected lists start with the plain entry and then follow the order of the seed.
    // Surfaces thus ends up with 1 + 3 = 4 children, the count other tests compare with to show
    // that nothing was added or removed.
    for (const stSeedDefinition& d : SeedDefinitions()) {
        (d.surface ? surfaces : lines) << QString::fromUtf8(d.name);
        // Its layer, copied by name into the document's drawing.
        const LcHandle layer = FindTableObject(V->GetDrawing(), QString::fromUtf8(d.name), LC_OBJ_LAYER);
        ASSERT_NE(layer, 0u) << d.name;
        EXPECT_EQ(cLayer(layer).GetColor(), QString::fromUtf8(d.color)) << d.name;
    }
    EXPECT_EQ(Children(QStringLiteral("Surfaces")), surfaces);
    EXPECT_EQ(Children(QStringLiteral("Linéaires")), lines);
    EXPECT_EQ(Children(QStringLiteral("Textes")), QStringList{QStringLiteral("- Texte -")});
    // A definition node holds its prototype, an entity of the definitions drawing.
    const LcHandle prototype =
        LcHandle(Node(QStringLiteral("Surfaces"), QStringLiteral("Bati_dur"))->data(0, TFProto::kDataRole).toLongLong());
    // The layer was copied into the document's drawing, but the prototype was not: its handle
    // belongs to the definitions drawing and is only good while that drawing is loaded.
    EXPECT_EQ(cEnt(prototype).GetDrawing(), editor->Definitions.GetHandle());
    // Names are compared without the spaces around them but with their case, so "  Bati_dur " is
    // taken and "bati_dur" is free.
    EXPECT_TRUE(editor->NameExists(QStringLiteral("  Bati_dur ")));
    EXPECT_FALSE(editor->NameExists(QStringLiteral("bati_dur")));
}

TEST_F(ProtoTest, AnExistingFileIsNeverReplacedAndANewNameLoadsAtOnce)
{
    ShowEditor();
    ASSERT_EQ(editor->Loaded, 1);
    // A second file: the seed with one definition less.
    const QString other = folders.Documents() + QStringLiteral("/other.lcd");
    ASSERT_TRUE(QFile::copy(definitionsFile, other));
    const LcHandle drawing = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(drawing, other, nullptr, 0), 1);
    // Only the prototype entity is erased, and the layer Mur stays in the file. The tree lists
    // entities, not layers, so this is enough to make the node disappear once the file is loaded.
    cEnt(DefinitionEntities(drawing, QStringLiteral("Mur")).at(0)).Erase(1);
    ASSERT_NE(lcDrwSave(drawing, other, 0, 0), 0);
    lcDeleteDrawing(drawing);

    EXPECT_EQ(editor->LoadPrototypes(QString()), 1);
    EXPECT_NE(Node(QStringLiteral("Linéaires"), QStringLiteral("Mur")), nullptr) << "an empty name keeps it";
    EXPECT_EQ(editor->LoadPrototypes(other), 1);
    EXPECT_EQ(Node(QStringLiteral("Linéaires"), QStringLiteral("Mur")), nullptr);
    // A load that fails does not fall back on the previous definitions: Loaded drops to 0,
    // although a good file was loaded just before.
    EXPECT_EQ(editor->LoadPrototypes(QStringLiteral("/nowhere/Definitions.lcd")), 0);
    EXPECT_EQ(editor->Loaded, 0);
    EXPECT_TRUE(messages.Messages().empty()) << "a missing file is silent";

    // The copy is made only when the file is missing.
    const QByteArray before = ReadFile(other);
    // The file put back lacks Mur, so its bytes differ from the seed's. If DefinitionsFile copied
    // the seed over an existing file, the comparison below would catch it.
    ASSERT_TRUE(QFile::remove(definitionsFile));
    ASSERT_TRUE(QFile::copy(other, definitionsFile));
    EXPECT_EQ(DefinitionsFile(), definitionsFile);
    EXPECT_EQ(ReadFile(definitionsFile), before);
}

TEST_F(ProtoTest, ALayerTheDrawingHasKeepsItsLookAndDataWhenTheTreeIsBuilt)
{
    // A layer of a reading that a definition is named after.
    const LcHandle mur = cLayer().FindOrAdd(V->GetDrawing(), QStringLiteral("Mur"), QStringLiteral("1,2,3"), 0, 7);
    ASSERT_NE(mur, 0u);
    // This gives the layer a data string as well as a colour and a width of 7. All three differ
    // from what the definition would bring (the seed's Mur is 128,64,0), so an overwrite of any of
    // them can be seen.
    lcPropPutStr(mur, LC_PROP_TABLE_DATA, QStringLiteral("COL=1;TABLE=MUR"));
    ShowEditor();
    ASSERT_NE(Node(QStringLiteral("Linéaires"), QStringLiteral("Mur")), nullptr);
    // The same handle must come back. A layer deleted and made again under the same name would
    // pass a test by name but would break the entities that refer to the old one.
    EXPECT_EQ(FindTableObject(V->GetDrawing(), QStringLiteral("Mur"), LC_OBJ_LAYER), mur);
    EXPECT_EQ(cLayer(mur).GetColor(), QStringLiteral("1,2,3"));
    EXPECT_EQ(lcPropGetInt(mur, LC_PROP_LAYER_LINE_WIDTH), 7);
    EXPECT_EQ(GetObjectText(mur), QStringLiteral("COL=1;TABLE=MUR"));
    // The definitions the drawing lacks are still copied.
    const LcHandle cloture = FindTableObject(V->GetDrawing(), QStringLiteral("Cloture"), LC_OBJ_LAYER);
    ASSERT_NE(cloture, 0u);
    EXPECT_EQ(cLayer(cloture).GetColor(), QStringLiteral("0,160,0"));
}

TEST_F(ProtoTest, LoadingAnotherFileFreesTheDrawingOfThePreviousOne)
{
    ShowEditor();
    ASSERT_EQ(editor->Loaded, 1);
    // The handle is kept as a plain number, because after the next load the editor no longer
    // refers to this drawing and only the engine can tell whether it still exists.
    const LcHandle before = editor->Definitions.GetHandle();
    const QString other = folders.Documents() + QStringLiteral("/other.lcd");
    ASSERT_TRUE(QFile::copy(definitionsFile, other));
    ASSERT_EQ(editor->LoadPrototypes(other), 1);
    EXPECT_NE(editor->Definitions.GetHandle(), before);
    EXPECT_NE(Node(QStringLiteral("Linéaires"), QStringLiteral("Mur")), nullptr);
    // Deleting a drawing the engine no longer has answers 0.
    EXPECT_EQ(lcDeleteDrawing(before), 0) << "the previous definitions drawing is still alive";
}

// ---- Adding

TEST_F(ProtoTest, AddingALineWritesTheFile)
{
    ShowEditor();
    // A new definition takes the document's current colour, so it is set before the dialog opens.
    // The name and the kind come from the dialog itself; kind 1 is the Linéaire button.
    SetCurrentColor(QStringLiteral("255,0,0"));
    const stDialogSeen seen = RunDialog(editor->ProtoPlus, QStringLiteral("HAIE"), 1);
    EXPECT_EQ(seen.dialog, QStringLiteral("InputProto"));
    EXPECT_EQ(seen.title, QStringLiteral("Ajout d'une définition"));
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join(u'\n').toStdString();
    EXPECT_NE(Node(QStringLiteral("Linéaires"), QStringLiteral("HAIE")), nullptr);
    EXPECT_EQ(editor->bColor->text(), QStringLiteral("    255,0,0"));
    // An addition also reaches the document's drawing at once: the layer must be there, with its
    // colour, without the tree being loaded again.
    const LcHandle copied = FindTableObject(V->GetDrawing(), QStringLiteral("HAIE"), LC_OBJ_LAYER);
    ASSERT_NE(copied, 0u);
    EXPECT_EQ(cLayer(copied).GetColor(), QStringLiteral("255,0,0"));

    // Read back into a fresh drawing.
    const LcHandle drawing = ReloadFile();
    const LcHandle layer = FindTableObject(drawing, QStringLiteral("HAIE"), LC_OBJ_LAYER);
    ASSERT_NE(layer, 0u);
    EXPECT_EQ(cLayer(layer).GetColor(), QStringLiteral("255,0,0"));
    const std::vector<LcHandle> made = DefinitionEntities(drawing, QStringLiteral("HAIE"));
    ASSERT_EQ(made.size(), 1u);
    cPline pline(made[0]);
    // The prototype is read from the file, not from the editor's memory, so these checks cover the
    // writing too. The colour 255,0,0 is held twice, on the layer and on the entity itself.
    EXPECT_EQ(pline.GetType(), LC_ENT_POLYLINE);
    EXPECT_EQ(pline.IsClosed(), 0);
    EXPECT_EQ(pline.PropInt(3022), 20);
    EXPECT_EQ(pline.PropText(3004), QStringLiteral("255,0,0"));
    ASSERT_EQ(pline.GetPointCount(), 3);
    // The prototype of a line is a fixed open shape of three vertices: (0,0), (10,10), (10,0).
    // Only x and y are compared; z and the flag are read because GetVertex needs somewhere to put
    // them.
    const double expected[3][2] = {{0, 0}, {10, 10}, {10, 0}};
    for (int i = 0; i < 3; ++i) {
        double x = 0, y = 0, z = 0;
        int32_t flag = 0;
        pline.GetVertex(i, x, y, z, flag);
        EXPECT_DOUBLE_EQ(x, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(y, expected[i][1]) << i;
    }
    EXPECT_EQ(DefinitionEntities(drawing, QStringLiteral("Bati_dur")).size(), 1u) << "the others stay";
}

TEST_F(ProtoTest, ASurfaceIsClosedAndFilled)
{
    ShowEditor();
    SetCurrentColor(QStringLiteral("0,0,255"));
    RunDialog(editor->ProtoPlus, QStringLiteral("JARDIN"), 0);
    EXPECT_NE(Node(QStringLiteral("Surfaces"), QStringLiteral("JARDIN")), nullptr);
    // ReloadFile keeps its drawing in the fixture's list until TearDown, so the handles found here
    // stay valid although the drawing's own handle is not kept.
    const std::vector<LcHandle> made = DefinitionEntities(ReloadFile(), QStringLiteral("JARDIN"));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(cPline(made[0]).IsClosed(), 1);
    EXPECT_EQ(cPline(made[0]).GetGeomClass(), 1);
}

TEST_F(ProtoTest, WithByLayerTheLayerTakesTheCurrentLayersColour)
{
    ShowEditor();
    // The test relies on FindOrAdd leaving VERT as the current layer, as no other line makes it
    // current. ByLayer on the document then stands for VERT's colour.
    cLayer current;
    current.FindOrAdd(V->GetDrawing(), QStringLiteral("VERT"), QStringLiteral("0,255,0"), 0, 0);
    SetCurrentColor(QStringLiteral("ByLayer"));
    RunDialog(editor->ProtoPlus, QStringLiteral("HAIE"), 1);
    const LcHandle layer = FindTableObject(editor->Definitions.GetHandle(), QStringLiteral("HAIE"), LC_OBJ_LAYER);
    ASSERT_NE(layer, 0u);
    // A layer cannot take its colour from itself, so ByLayer is resolved when the definition is
    // made: HAIE gets VERT's 0,255,0, while the label goes on showing the document's own text.
    EXPECT_EQ(cLayer(layer).GetColor(), QStringLiteral("0,255,0"));
    EXPECT_EQ(editor->bColor->text(), QStringLiteral("    ByLayer"));
}

TEST_F(ProtoTest, AddingATakenNameIsRefused)
{
    ShowEditor();
    RunDialog(editor->ProtoPlus, QStringLiteral("HAIE"), 1);
    const QByteArray written = ReadFile(definitionsFile);
    // HAIE was added as a line and is tried again as a surface, so a name is unique across both
    // kinds. The spaced form shows that the spaces are dropped before the comparison, and Bati_dur
    // that the seed's names count as well.
    for (const QString& name : {QStringLiteral("HAIE"), QStringLiteral(" HAIE "), QStringLiteral("Bati_dur")}) {
        messages.Clear();
        RunDialog(editor->ProtoPlus, name, 0);
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Ce nom est déjà donné, changez de nom")})
            << name.toStdString();
    }
    EXPECT_EQ(DefinitionEntities(editor->Definitions.GetHandle(), QStringLiteral("HAIE")).size(), 1u);
    // The bytes are unchanged after three refusals: the name is checked before anything is added
    // or written.
    EXPECT_EQ(ReadFile(definitionsFile), written);
    // Cancel adds nothing.
    RunDialog(editor->ProtoPlus, QStringLiteral("AUTRE"), 0, false);
    EXPECT_FALSE(editor->NameExists(QStringLiteral("AUTRE")));
}

TEST_F(ProtoTest, ALayerTheEngineRefusesIsRefused)
{
    ShowEditor();
    // The empty name is not a duplicate, so it passes the first check and is refused later, when
    // its layer cannot be made. That is why this box has another text than the one for a taken
    // name.
    RunDialog(editor->ProtoPlus, QString(), 0);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Impossible de créer cette définition, changez le nom")});
    EXPECT_EQ(Root(QStringLiteral("Surfaces"))->childCount(), 4);
}

// ---- Modifying and deleting

TEST_F(ProtoTest, ModifyingRenamesAndRecolours)
{
    ShowEditor();
    ClickNode(Node(QStringLiteral("Linéaires"), QStringLiteral("Mur")));
    // Three colours keep the steps apart: 1,2,3 is the document's before the dialog, 128,64,0 is
    // Mur's and must be current while the dialog is open, and 10,20,30 is the choice made in it.
    // Were two of them equal, a missing step would go unnoticed.
    SetCurrentColor(QStringLiteral("1,2,3"));
    // The dialog opens with the definition's name, kind and colour; the
    // document's current colour becomes the definition's.
    stDialogSeen seen;
    {
        // RunDialog is not used here because the document's colour must be read and changed while
        // the dialog is open. The watcher must be alive before the trigger, which does not return
        // until the dialog is closed.
        ModalWatcher watcher([&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!dialog)
                return ModalWatcher::Close(modal);
            seen.dialog = dialog->objectName();
            seen.name = editor->aeLayer->text();
            seen.type = editor->TypeIndex();
            // The title field of the record is borrowed for the document's colour text here; it
            // does not hold the dialog's caption in this test.
            seen.title = cDrw(V->GetDrawing()).GetName();
            editor->aeLayer->setText(QStringLiteral("Muret"));
            cDrw(V->GetDrawing()).SetName(QStringLiteral("10,20,30"));
            dialog->accept();
        });
        editor->ProtoModif->trigger();
        QApplication::processEvents();
    }
    EXPECT_EQ(seen.dialog, QStringLiteral("iModifProto"));
    EXPECT_EQ(seen.name, QStringLiteral("Mur"));
    EXPECT_EQ(seen.type, 1);
    EXPECT_EQ(seen.title, QStringLiteral("128,64,0")) << "501 := the definition's colour";
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join(u'\n').toStdString();
    EXPECT_EQ(Node(QStringLiteral("Linéaires"), QStringLiteral("Mur")), nullptr);
    ASSERT_NE(Node(QStringLiteral("Linéaires"), QStringLiteral("Muret")), nullptr);
    const std::vector<LcHandle> made = DefinitionEntities(ReloadFile(), QStringLiteral("Muret"));
    ASSERT_EQ(made.size(), 1u);
    // The colour accepted in the dialog has to reach both the layer and the prototype entity,
    // since each holds its own copy.
    EXPECT_EQ(cLayer(cEnt(made[0]).GetLayer()).GetColor(), QStringLiteral("10,20,30"));
    EXPECT_EQ(cEnt(made[0]).PropText(3004), QStringLiteral("10,20,30"));
    EXPECT_EQ(cEnt(made[0]).PropInt(3022), 20);
    EXPECT_EQ(cPline(made[0]).IsClosed(), 0) << "the kind is not applied";
}

TEST_F(ProtoTest, ModifyingToAnotherDefinitionsNameIsRefusedToItsOwnAccepted)
{
    ShowEditor();
    ClickNode(Node(QStringLiteral("Surfaces"), QStringLiteral("Bassin")));
    const QByteArray before = ReadFile(definitionsFile);
    // Mur is a line and Bassin a surface, so renaming follows the same rule as adding: a name
    // taken under the other root is refused too. The -1 leaves the kind as the dialog shows it.
    RunDialog(editor->ProtoModif, QStringLiteral("Mur"), -1);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Cette définition existe déja")});
    EXPECT_NE(Node(QStringLiteral("Surfaces"), QStringLiteral("Bassin")), nullptr);
    EXPECT_EQ(ReadFile(definitionsFile), before);
    messages.Clear();
    // The node is looked up again instead of being kept from before, so this step also holds if
    // the tree has been filled anew and its old items deleted.
    ClickNode(Node(QStringLiteral("Surfaces"), QStringLiteral("Bassin")));
    // The definition being modified must not count as a duplicate of itself; otherwise its colour
    // could not be changed without also renaming it.
    RunDialog(editor->ProtoModif, QStringLiteral("Bassin"), -1);
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join(u'\n').toStdString();
    EXPECT_NE(Node(QStringLiteral("Surfaces"), QStringLiteral("Bassin")), nullptr);
}

TEST_F(ProtoTest, DeletingAsksAndKeepsTheLayer)
{
    ShowEditor();
    RunDialog(editor->ProtoPlus, QStringLiteral("HAIE"), 1);
    ClickNode(Node(QStringLiteral("Linéaires"), QStringLiteral("HAIE")));
    // The answer has to be ready before the trigger, because the question is asked and answered
    // inside it.
    messages.Answer(platform::mrNo);
    editor->ProtoMoins->trigger();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("On supprime la définition 'HAIE' ?")});
    EXPECT_NE(Node(QStringLiteral("Linéaires"), QStringLiteral("HAIE")), nullptr);
    messages.Clear();
    ClickNode(Node(QStringLiteral("Linéaires"), QStringLiteral("HAIE")));
    messages.Answer(platform::mrYes);
    editor->ProtoMoins->trigger();
    EXPECT_EQ(Node(QStringLiteral("Linéaires"), QStringLiteral("HAIE")), nullptr);
    const LcHandle drawing = ReloadFile();
    // The prototype must be gone from the written file, not only from the tree, or the definition
    // would come back with the next load.
    EXPECT_TRUE(DefinitionEntities(drawing, QStringLiteral("HAIE")).empty());
    EXPECT_NE(FindTableObject(drawing, QStringLiteral("HAIE"), LC_OBJ_LAYER), 0u) << "the layer stays";
}

// One refused command: the selection it starts from, the action triggered and the box expected.
// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct stRefusalRow {
    const char* name;
    const char* action;  // "modif" or "moins"
    const char* root;    // null: no node selected
    bool plain;          // the root's plain entry rather than the root
    const char* message;
};

class ProtoRefusals : public ProtoTest, public ::testing::WithParamInterface<stRefusalRow> {};

TEST_P(ProtoRefusals, ShowTheirBoxAndChangeNothing)
{
    const stRefusalRow& row = GetParam();
    ShowEditor();
    QTreeWidgetItem* node = nullptr;
    if (row.root) {
        node = Root(QString::fromUtf8(row.root));
        if (row.plain)
            node = node->child(0);
    }
    {
        // The spy covers the click alone, since clicking a plain entry would otherwise start an
        // engine command. It is gone before the action is triggered, so the command under test
        // runs with the real entry points.
        WindowCommandSpy spy; // the click starts nothing here
        ClickNode(node);
    }
    const QByteArray before = ReadFile(definitionsFile);
    const int modalsBefore = 0;
    // Closing whatever dialog comes up keeps a failure from blocking the test for good; the count
    // of dialogs seen then reports it.
    ModalWatcher watcher(&ModalWatcher::Close);
    (QString::fromLatin1(row.action) == QLatin1String("modif") ? editor->ProtoModif : editor->ProtoMoins)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(watcher.seen, modalsBefore) << "no dialog opens";
    EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8(row.message)});
    EXPECT_EQ(ReadFile(definitionsFile), before);
    EXPECT_EQ(Root(QStringLiteral("Surfaces"))->childCount(), 4);
}

// The rows cross the two actions with the three selections they refuse: nothing, a root and a
// plain entry. The roots vary on purpose, so that the refusals are not tied to one kind.
INSTANTIATE_TEST_SUITE_P(
    Editor, ProtoRefusals,
    ::testing::Values(
        stRefusalRow{"ModifNothing", "modif", nullptr, false, "Aucune définition sélectionnée"},
        stRefusalRow{"ModifRoot", "modif", "Surfaces", false, "Modification de type Impossible"},
        stRefusalRow{"ModifPlain", "modif", "Linéaires", true, "Modification d'une définition de base impossible"},
        stRefusalRow{"DeleteNothing", "moins", nullptr, false, "Aucune définition sélectionnée"},
        stRefusalRow{"DeleteRoot", "moins", "Cotations", false, "Impossible de supprimer un type de donnée"},
        stRefusalRow{"DeletePlain", "moins", "Textes", true, "Impossible de supprimer une définition de base"}),
    [](const ::testing::TestParamInfo<stRefusalRow>& info) { return std::string(info.param.name); });

// ---- A file that cannot be written

TEST_F(ProtoTest, AFailedWriteIsReportedAndTheChangeKeptInMemory)
{
    // The editor is shown while the folder is still whole, so the seed has been copied and loaded.
    // The only step that can fail later is the writing of the addition.
    ShowEditor();
    // The definitions folder replaced by a regular file: nothing can be
    // written under it, even by root.
    const QString folder = QFileInfo(definitionsFile).path();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(WriteFile(folder, QByteArray("not a folder")));
    RunDialog(editor->ProtoPlus, QStringLiteral("HAIE"), 1);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(messages.Messages()[0].text, QStringLiteral("Erreur à l'écriture de :") + definitionsFile);
    // The addition is not undone when the write fails: the node and the name stay, and a second
    // HAIE would be refused as taken.
    EXPECT_NE(Node(QStringLiteral("Linéaires"), QStringLiteral("HAIE")), nullptr);
    EXPECT_TRUE(editor->NameExists(QStringLiteral("HAIE")));
    EXPECT_EQ(editor->FileName, definitionsFile);
}

// ---- Starting the drawing commands

// The strip's prompt while the engine's polyline command (205) waits for its first point.
const QString kPolylinePrompt = QStringLiteral("Polyligne : premier point ou (A)bandon");

TEST_F(ProtoTest, ASurfaceDefinitionStartsContour)
{
    ShowEditor();
    // The engine's command is started first so that the click has something to replace. The check
    // of the prompt below confirms this; without a command waiting, the test would not cover that
    // case.
    lcWndExeCommand(V->GetWindow(), 205, 0);
    QApplication::processEvents();
    ASSERT_EQ(Prompt(), kPolylinePrompt) << "the engine's polyline command runs";
    ccCmd* contour = Command(30010);
    ASSERT_NE(contour, nullptr);
    QTreeWidgetItem* node = Node(QStringLiteral("Surfaces"), QStringLiteral("Bati_dur"));
    ClickNode(node);
    EXPECT_EQ(Running(), contour->Handle) << "still running after the 1003";
    // The handle stored in the node is what the command receives: the click passes the prototype
    // itself and its name, and the prompt is then built from that name.
    EXPECT_EQ(contour->Prototype, LcHandle(node->data(0, TFProto::kDataRole).toLongLong()));
    EXPECT_EQ(contour->PromptText, QStringLiteral("Bati_dur"));
    EXPECT_EQ(contour->TargetBlock, lcPropGetHandle(cDrw(V->GetDrawing()).GetCurrentView(), 1355));
    EXPECT_EQ(Prompt(), QStringLiteral("Bati_dur  : Saisissez le premier point ou No (A)bandon"));
}

TEST_F(ProtoTest, ALinearDefinitionStartsLigneAndATextOneNothing)
{
    ShowEditor();
    ClickNode(Node(QStringLiteral("Linéaires"), QStringLiteral("Mur")));
    ccCmd* ligne = Command(30009);
    ASSERT_NE(ligne, nullptr);
    EXPECT_EQ(Running(), ligne->Handle);
    EXPECT_EQ(Prompt(), QStringLiteral("Mur  : Saisissez le premier point ou No (A)bandon"));

    // A text definition of the definitions drawing.
    const LcHandle drawing = editor->Definitions.GetHandle();
    cLayer layer;
    layer.FindOrAdd(drawing, QStringLiteral("LIEUDIT"), QStringLiteral("0,0,0"), 0, 0);
    // The node is named after the entity's layer and not after its content: this text reads
    // "Lieu", but it appears under Textes as LIEUDIT once its layer is set.
    const LcHandle text = lcBlockAddText2(editor->Definitions.GetBlock539(), QStringLiteral("Lieu"), 0, 0, 1, 1, 1, 0, 0);
    ASSERT_NE(text, 0u);
    cEnt(text).SetLayer(layer.GetHandle());
    // The entity was added straight into the definitions drawing, past the editor's own commands,
    // so the tree has to be filled by hand to show it.
    editor->FillTree();
    ASSERT_NE(Node(QStringLiteral("Textes"), QStringLiteral("LIEUDIT")), nullptr);
    WindowCommandSpy spy;
    ClickNode(Node(QStringLiteral("Textes"), QStringLiteral("LIEUDIT")));
    std::vector<int32_t> commands;
    for (const auto& call : spy.calls)
        commands.push_back(call.command);
    // The braces make a list of one element, 1003, and not 1003 elements. For a text definition
    // that call must be the only one, with no drawing command after it.
    EXPECT_EQ(commands, std::vector<int32_t>{1003});
}

struct stPlainRow {
    const char* name;
    const char* root;
    int32_t command;
};

class ProtoPlainEntries : public ProtoTest, public ::testing::WithParamInterface<stPlainRow> {};

TEST_P(ProtoPlainEntries, MakeLayerZeroCurrentAndRunTheEnginesCommand)
{
    const stPlainRow& row = GetParam();
    ShowEditor();
    cLayer other;
    other.FindOrAdd(V->GetDrawing(), QStringLiteral("AUTRE"), QStringLiteral("7"), 0, 0);
    // Layer 0 must not be current yet, or the checks after the click would pass without the click
    // doing anything. AUTRE, just added, is the current layer at this point.
    ASSERT_NE(cDrw(V->GetDrawing()).GetCurrentLayer(), cDrw(V->GetDrawing()).GetHandle531());
    WindowCommandSpy spy;
    ClickNode(Root(QString::fromUtf8(row.root))->child(0));
    EXPECT_EQ(cDrw(V->GetDrawing()).GetCurrentLayer(), cDrw(V->GetDrawing()).GetHandle531());
    EXPECT_EQ(cLayer(cDrw(V->GetDrawing()).GetCurrentLayer()).GetName(), QStringLiteral("0"));
    // Exactly one call is expected. A click on a definition also sends 1003, which must not happen
    // here because it would come after the engine's command that has just been started.
    ASSERT_EQ(spy.calls.size(), 1u) << "no 1003 after it";
    EXPECT_EQ(spy.calls[0].command, row.command);
    EXPECT_EQ(spy.calls[0].window, V->GetWindow());
}

// Polygone and Polyligne both run 205: with a plain entry the root makes no difference to the
// engine's command, whereas definitions under these two roots start different ones.
INSTANTIATE_TEST_SUITE_P(Editor, ProtoPlainEntries,
                         ::testing::Values(stPlainRow{"Polygone", "Surfaces", 205},
                                           stPlainRow{"Polyligne", "Linéaires", 205},
                                           stPlainRow{"Texte", "Textes", 211},
                                           stPlainRow{"Cotation", "Cotations", 232}),
                         [](const ::testing::TestParamInfo<stPlainRow>& info) { return std::string(info.param.name); });

TEST_F(ProtoTest, PolygoneLeavesTheEnginesPolylineCommandRunning)
{
    ShowEditor();
    ClickNode(Node(QStringLiteral("Surfaces"), QStringLiteral("- Polygone -")));
    EXPECT_EQ(Prompt(), kPolylinePrompt);
    // Running only knows the program's own commands, so it answers 0 although the engine is
    // waiting for a point; the prompt is what shows the engine's command. Annuler must end that
    // one too.
    EXPECT_EQ(Running(), 0u) << "none of the program's commands";
    editor->ProtoAnnule->trigger();
    QApplication::processEvents();
    EXPECT_NE(Prompt(), kPolylinePrompt) << "\"Annuler\" ends it";
}

TEST_F(ProtoTest, ASurfaceDrawnEndToEndTakesTheDefinitionsLayer)
{
    ShowEditor();
    ClickNode(Node(QStringLiteral("Surfaces"), QStringLiteral("Bassin")));
    const int32_t before = ModelCount();
    for (const QPointF& p : {QPointF(10, 10), QPointF(40, 10), QPointF(40, 30)})
        Click(ToPixels(p.x(), p.y()));
    Type(QStringLiteral("F"));
    EXPECT_EQ(Running(), 0u);
    ASSERT_EQ(ModelCount(), before + 1);
    LcHandle made = 0;
    // New entities go to the end of the block, so the last one met on this walk is the surface
    // just drawn.
    for (LcHandle e = lcBlockGetFirstEnt(V->GetModelSpace()); e != 0; e = lcBlockGetNextEnt(V->GetModelSpace(), e))
        made = e;
    cPline pline(made);
    // Three clicks give three vertices and a closed flag: the outline is closed by the flag,
    // without a fourth vertex repeating the first.
    EXPECT_EQ(pline.IsClosed(), 1);
    EXPECT_EQ(pline.GetPointCount(), 3);
    const cLayer layer(pline.GetLayer());
    EXPECT_EQ(layer.GetName(), QStringLiteral("Bassin"));
    EXPECT_EQ(layer.GetColor(), QStringLiteral("0,128,255"));
    // The entity must refer to the document's copy of the layer. One of the same name also exists
    // in the definitions drawing, and a handle from there would be wrong here.
    EXPECT_EQ(layer.GetDrawing(), V->GetDrawing());
}

// ---- "Charger" and the listing

TEST_F(ProtoTest, ChargerListsTheLoadedDrawingByTypeAndKeepsTheTitle)
{
    // A drawing of two polylines, a text with a definition code and a line.
    const QString file = folders.Documents() + QStringLiteral("/listing.lcd");
    {
        const LcHandle drawing = lcCreateDrawing();
        ASSERT_NE(lcDrwNew(drawing, QStringLiteral("listing"), 0), 0);
        const LcHandle model = lcDrwGetFirstObject(drawing, LC_OBJ_BLOCK);
        cPline a;
        a.Add(model, 0, 0, 0);
        a.AddVertex(0, 0, 0, 0);
        a.AddVertex(0, 5, 5, 0);
        const LcHandle text = lcBlockAddText2(model, QStringLiteral("Lieu"), 0, 0, 1, 1, 1, 0, 0);
        // Only this entity gets a code, T12; the three others are expected to be listed with 0. It
        // also sits between the two polylines, so the listing has to gather a type whose entities
        // are not next to each other.
        EntSetXData(text, QStringLiteral("PRO"), QStringLiteral("T12"));
        cPline b;
        b.Add(model, 0, 1, 0);
        b.AddVertex(0, 0, 0, 0);
        b.AddVertex(0, 5, 0, 0);
        b.AddVertex(0, 5, 5, 0);
        lcBlockAddLine(model, 0, 0, 1, 1);
        ASSERT_NE(lcDrwSave(drawing, file, 0, 0), 0);
        lcDeleteDrawing(drawing);
    }
    // The replacement below is a plain function pointer and cannot capture, so what it needs is
    // static. A static is initialised only once, hence the separate assignment, and it keeps the
    // characters handed to the engine alive during the call.
    static QString chosen;
    chosen = file;
    using LoadFn = int32_t (*)(LcHandle, LcText, LcSysWindow, LcHandle);
    static LoadFn original = nullptr;
    // The first load asked (the representation window's default table is
    // loaded again after the drawing is replaced).
    static QString asked;
    asked.clear();
    // The plus sign turns the lambda into a function pointer. The name "<Dialog>" would make the
    // engine ask the user for a file, so it is exchanged for the chosen path; other names pass
    // through unchanged.
    EntryPointSwap<LoadFn> swap("lcDrwLoad", +[](LcHandle drawing, LcText name, LcSysWindow owner, LcHandle window) {
        const QString given = QString::fromUtf16(reinterpret_cast<const char16_t*>(name));
        if (asked.isEmpty())
            asked = given;
        return original(drawing, given == QLatin1String("<Dialog>") ? reinterpret_cast<LcText>(chosen.utf16()) : name, owner, window);
    });
    original = swap.Original();
    // The fixture's frame goes with the drawing replaced.
    messages.Answer(platform::mrYes);
    editor->AdvToolBarButton2->click();
    QApplication::processEvents();
    EXPECT_EQ(asked, QStringLiteral("<Dialog>"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Définitions")) << "the window says what it is, not the file";
    EXPECT_EQ(V->GetFileName(), file);

    // Heading rows by type, then the type's entities in drawing order.
    QStringList seen;
    std::vector<LcHandle> handles;
    for (int r = 0; r < editor->Table->rowCount(); ++r) {
        const QTableWidgetItem* object = editor->Table->item(r, TFProto::kObjectColumn);
        const QTableWidgetItem* code = editor->Table->item(r, TFProto::kCodeColumn);
        if (!object) {
            seen << QStringLiteral("<empty>");
            continue;
        }
        // A heading is recognised by its object cell spanning several columns. Only the other rows
        // carry an entity handle, so headings are skipped before the handle is read.
        if (editor->Table->columnSpan(r, TFProto::kObjectColumn) > 1) {
            seen << QStringLiteral("# ") + object->text();
            continue;
        }
        seen << object->text() + QStringLiteral(" | ") + (code ? code->text() : QString());
        handles.push_back(LcHandle(object->data(TFProto::kEntityRole).toLongLong()));
    }
    const QString polyline = EntTypeName(LC_ENT_POLYLINE);
    const QString text = EntTypeName(LC_ENT_TEXT);
    // The line was the last entity added, so the last one of the model space gives its type, and
    // the name is asked of the program instead of being written out here.
    LcHandle last = 0;
    for (LcHandle e = lcBlockGetFirstEnt(V->GetModelSpace()); e != 0; e = lcBlockGetNextEnt(V->GetModelSpace(), e))
        last = e;
    const QString line = EntTypeName(EntType(last));
    std::vector<std::pair<QString, QStringList>> groups{
        {polyline, {polyline + QStringLiteral(" | 0"), polyline + QStringLiteral(" | 0")}},
        {text, {text + QStringLiteral(" | T12")}},
        {line, {line + QStringLiteral(" | 0")}}};
    // Pairs compare by their first member, so the groups come in text order of the type names.
    // This is not numeric order: a name starting with "10 " would come before one starting with "2
    // ".
    std::sort(groups.begin(), groups.end());
    QStringList expected;
    for (const auto& [name, rows] : groups)
        expected << QStringLiteral("# ") + name << rows;
    // One empty row closes the table, which makes eight in all: three headings, four entities and
    // this one.
    expected << QStringLiteral("<empty>");
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(polyline.startsWith(QStringLiteral("2 "))) << polyline.toStdString();
    ASSERT_EQ(handles.size(), 4u);
    for (LcHandle h : handles)
        EXPECT_EQ(cEnt(h).GetBlock(), V->GetModelSpace());
}

// Over a sheet read: "Charger" asks first, as the CAD view window's file
// commands do. No keeps the sheet; Yes loads the drawing, after which the
// reader, the caption and the exports no longer hold the sheet.
TEST_F(ProtoTest, ChargerOverAReadingAsksAndThenClearsTheReadings)
{
    const QString file = folders.Documents() + QStringLiteral("/ligne.lcd");
    {
        const LcHandle drawing = lcCreateDrawing();
        ASSERT_NE(lcDrwNew(drawing, QStringLiteral("ligne"), 0), 0);
        lcBlockAddLine(lcDrwGetFirstObject(drawing, LC_OBJ_BLOCK), 0, 0, 1, 1);
        ASSERT_NE(lcDrwSave(drawing, file, 0, 0), 0);
        lcDeleteDrawing(drawing);
    }
    ReadEdab01(*main);
    // The exports are enabled by hand so that the last check of the test, which finds one
    // disabled, shows a change and not the state it started in.
    main->EnableExportCommands();
    const int sheet = cBlock(V->GetModelSpace()).GetEntityCount();
    // The sheet needs more than one entity, because the file loaded later holds exactly one. With
    // equal counts, the test could not tell the sheet kept from the drawing loaded.
    ASSERT_GT(sheet, 1);
    static QString chosen;
    chosen = file;
    using LoadFn = int32_t (*)(LcHandle, LcText, LcSysWindow, LcHandle);
    static LoadFn original = nullptr;
    static int dialogs = 0;
    dialogs = 0;
    EntryPointSwap<LoadFn> swap("lcDrwLoad", +[](LcHandle drawing, LcText name, LcSysWindow owner, LcHandle window) {
        // Only requests for the file dialog are counted. Other loads go straight to the engine and
        // would otherwise blur the count.
        if (QString::fromUtf16(reinterpret_cast<const char16_t*>(name)) != QLatin1String("<Dialog>"))
            return original(drawing, name, owner, window);
        ++dialogs;
        return original(drawing, reinterpret_cast<LcText>(chosen.utf16()), owner, window);
    });
    original = swap.Original();

    messages.Answer(platform::mrNo);
    editor->AdvToolBarButton2->click();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("On efface les données en cours ?")});
    EXPECT_EQ(cBlock(V->GetModelSpace()).GetEntityCount(), sheet);
    EXPECT_FALSE(main->Reader->ExchangePaths.isEmpty());
    // After No, the load is never asked for: the question comes before the file dialog, so nothing
    // has been touched and the reader keeps its paths.
    EXPECT_EQ(dialogs, 0);

    messages.Clear();
    messages.Answer(platform::mrYes);
    editor->AdvToolBarButton2->click();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("On efface les données en cours ?")});
    EXPECT_EQ(dialogs, 1);
    // One entity is the single line of the file, so the sheet has been replaced and not added to.
    // The checks after it make sure that the reader, the caption and the exports follow the
    // drawing.
    EXPECT_EQ(cBlock(V->GetModelSpace()).GetEntityCount(), 1);
    EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty());
    EXPECT_EQ(main->windowTitle(), kProductName + QStringLiteral(" :   Sans Nom  "));
    EXPECT_FALSE(main->tShape->isEnabled());
}

} // namespace
