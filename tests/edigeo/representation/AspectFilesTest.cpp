// AspectFilesTest.cpp: the representation window's files: "Sauve Table" to a
// new name and over an existing table in each write mode; the prototype's
// layers and blocks offered and made available in the main drawing, the
// reading that draws the prototype's symbols; "Copier" from the prototype's
// window; "Sauve Proto" as the engine's file, as DXF (read back by ezdxf) and
// as DWG (refused), naming the unnamed line types; "Charger"; the print
// preview and printing to a PDF file.
#include "tests/edigeo/representation/AspectFixture.h"

#include "edigeo/representation/PreviewDialog.h"
#include "tests/engine/FileTestSupport.h"

#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace aspectfixture;

namespace {

class AspectFiles : public AspectTest {
protected:
    QByteArray Bytes(const QString& path) { return filetest::ReadBytes(path); }
    QStringList Lines(const QString& path)
    {
        QStringList lines;
        EXPECT_TRUE(LoadDlxLines(path, lines)) << path.toStdString();
        return lines;
    }
    LcHandle ProtoDrawing() { return W().PrototypeDocument()->GetDrawing(); }
    LcHandle ProtoModel() { return W().PrototypeDocument()->GetModelSpace(); }
    LcHandle ProtoWindow() { return W().PrototypeDocument()->GetWindow(); }
    // The names of the table objects of a kind (the model space left out).
    static QStringList Names(LcHandle drawing, int kind)
    {
        QStringList names;
        const LcHandle model = lcDrwGetFirstObject(drawing, LC_OBJ_BLOCK);
        for (LcHandle o = lcDrwGetFirstObject(drawing, kind); o; o = lcDrwGetNextObject(drawing, o))
            if (kind != LC_OBJ_BLOCK || o != model)
                names << cLayer(o).GetName();
        return names;
    }
    static QStringList Items(const QListWidget* list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }
    // A left click at a drawing point of the prototype's window.
    void ClickPrototype(double x, double y)
    {
        QWidget* canvas = W().twProto->findChild<QWidget*>(QStringLiteral("velcadCanvas"));
        ASSERT_NE(canvas, nullptr);
        int32_t px = -1, py = -1;
        lcWndCoordFromDrw(ProtoWindow(), x, y, &px, &py);
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(px, py));
    }
};

} // namespace

// A new name is written at once, with the extension ".dlx", and said.
TEST_F(AspectFiles, SavingToANewNameWritesTheTableAtOnce)
{
    Read(Edab01());
    Show();
    dialogs.Choose(settings.filePath(QStringLiteral("Nouvelle.DLX")));
    W().Button3->click();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const platform::FileDialogRequest& request = dialogs.Requests()[0];
    EXPECT_EQ(request.kind, platform::FileDialogKind::Save);
    EXPECT_EQ(request.fileName, QStringLiteral("Defaut.dlx"));
    EXPECT_EQ(request.filter, QStringLiteral("Table Structure *.DLX|*.DLX"));
    EXPECT_EQ(request.initialFolder, SettingsFolder);
    EXPECT_TRUE(request.overwritePrompt);
    const QString path = settings.filePath(QStringLiteral("Nouvelle.dlx"));
    EXPECT_EQ(W().TablePath, path);
    EXPECT_FALSE(W().pnFichiers->isVisible());
    EXPECT_FALSE(QFileInfo::exists(settings.filePath(QStringLiteral("Nouvelle.DLX"))));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Table de paramètres ") + path + QStringLiteral(" sauvegardée")});
    EXPECT_EQ(Lines(path), MergeDlxLines(Reader().Classes, {}, DlxSaveMode::Replace));
    EXPECT_EQ(W().Label2->text(), QStringLiteral("Table : Defaut.dlx"));
}

// Over an existing table the window asks the mode: "Annuler" writes nothing;
// each mode's OK gives its own result, told apart by a line of a class not
// loaded (kept by the two update modes) and an old line of a loaded class
// (kept by "Ajouter les nouvelles définitions" only).
TEST_F(AspectFiles, SavingOverATableAsksTheMode)
{
    Read(Edab01());
    Show();
    const QString path = settings.filePath(QStringLiteral("Existante.dlx"));
    const QString extra = QStringLiteral("X_9_9_9|4|||AUTRE|||AUTRE|7|0|-1||1|");
    const QString old = QStringLiteral("H_11_4_0|4|||PARCELLE|||ANCIEN|3|0|-1||1|");
    const QStringList existing{kDlxTag, kDlxHeader, old, extra};
    const auto writeExisting = [&] {
        ASSERT_TRUE(WriteBytes(path, (existing.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()));
    };
    writeExisting();
    const QByteArray before = Bytes(path);
    dialogs.Choose(path);
    W().Button3->click();
    ASSERT_TRUE(W().pnFichiers->isVisible());
    EXPECT_TRUE(W().rbModifier->isChecked());
    EXPECT_EQ(Bytes(path), before);
    W().bAnnule->click();
    EXPECT_FALSE(W().pnFichiers->isVisible());
    EXPECT_EQ(Bytes(path), before);
    EXPECT_TRUE(messages.Texts().isEmpty());

    struct {
        QRadioButton* mode;
        bool keepsExtra, keepsOld;
    } cases[] = {{W().rbRemplacer, false, false}, {W().rbModifier, true, false}, {W().rbAjouter, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode->text().toStdString());
        writeExisting();
        messages.Clear();
        dialogs.Choose(path);
        W().Button3->click();
        ASSERT_TRUE(W().pnFichiers->isVisible());
        c.mode->click();
        W().Button6->click();
        EXPECT_FALSE(W().pnFichiers->isVisible());
        const QStringList lines = Lines(path);
        EXPECT_EQ(lines.mid(0, 2), QStringList({kDlxTag, kDlxHeader}));
        EXPECT_EQ(lines.contains(extra), c.keepsExtra);
        EXPECT_EQ(lines.contains(old), c.keepsOld);
        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Table de paramètres ") + path + QStringLiteral(" sauvegardée")});
    }
}

// The prototype's layers (with "0") and blocks are offered in alphabetical
// order, and its blocks are there by name in the main drawing.
TEST_F(AspectFiles, PrototypeLayersAndBlocksAreOffered)
{
    const LcHandle seed = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(seed, SeedFile("proto.lcd"), nullptr, 0), 1);
    QStringList layers = Names(seed, LC_OBJ_LAYER);
    QStringList blocks = Names(seed, LC_OBJ_BLOCK);
    ASSERT_TRUE(layers.contains(QStringLiteral("0")));
    const auto alphabetical = [](QStringList names) {
        std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        return names;
    };
    EXPECT_EQ(Items(W().lbLayer), alphabetical(layers));
    EXPECT_EQ(Items(W().lbBloc), alphabetical(blocks));
    EXPECT_EQ(alphabetical(blocks),
              QStringList({"CARRE", "CERCLE_CROIX", "CROIX", "POINT", "TRIANGLE"}));
    for (const QString& name : blocks) {
        const LcHandle block = lcDrwGetObjectByName(Drawing(), LC_OBJ_BLOCK, name);
        ASSERT_NE(block, 0u) << name.toStdString();
        EXPECT_EQ(cBlock(block).GetEntityCount(),
                  cBlock(lcDrwGetObjectByName(seed, LC_OBJ_BLOCK, name)).GetEntityCount());
    }
    for (const TAspect::stPrototypeLayer& layer : W().TableLayer)
        EXPECT_EQ(layer.Color, lcPropGetInt(lcDrwGetObjectByName(seed, LC_OBJ_LAYER, layer.Name), 1127));
    EXPECT_TRUE(W().ckVoir->isEnabled());
    EXPECT_EQ(W().twProto->Title(), QStringLiteral("Proto :") + ShortPathText(W().PrototypePath));
    lcDeleteDrawing(seed);

    // A prototype without layer "0" still offers it, in colour 7.
    W().TableLayer = {{QStringLiteral("B"), 3}, {QStringLiteral("A"), 5}};
    W().FillLayerList();
    EXPECT_EQ(Items(W().lbLayer), QStringList({"0", "A", "B"}));
    EXPECT_EQ(W().TableLayer.back().Name, QStringLiteral("0"));
    EXPECT_EQ(W().TableLayer.back().Color, 7);
}

// A reading after the default representation draws each point object as a
// reference to the prototype's symbol its class's row names.
TEST_F(AspectFiles, ReadingDrawsThePrototypeSymbols)
{
    Read(Edab01());
    const cDefinition& bornes = Class(QStringLiteral("I_2_4_0|2"));
    ASSERT_EQ(bornes.BLO, QStringLiteral("CERCLE_CROIX"));
    const QStringList ogr = OgrSql(Edab01(), QStringLiteral("SELECT COUNT(*) FROM BORNE_id"));
    ASSERT_EQ(ogr, QStringList{QStringLiteral("5")});
    cSelect set;
    ASSERT_EQ(CountClassEntities(bornes, set), 5);
    const LcHandle seed = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(seed, SeedFile("proto.lcd"), nullptr, 0), 1);
    const int32_t symbol = cBlock(lcDrwGetObjectByName(seed, LC_OBJ_BLOCK, bornes.BLO)).GetEntityCount();
    lcDeleteDrawing(seed);
    for (int32_t i = 0; i < set.Count(); ++i) {
        ASSERT_EQ(EntType(set.Item(i)), LC_ENT_BLOCKREF);
        const cBlock block(cBlockRef(set.Item(i)).GetRefBlock());
        EXPECT_EQ(block.GetName(), bornes.BLO);
        EXPECT_EQ(block.GetEntityCount(), symbol);
    }
}

// "Copier" takes what is selected in the prototype's window: on "Surfaces"
// a closed polyline's layer, colour, hatch and fill colour; on "Ponctuels" a
// reference's block; with nothing selected nothing changes.
TEST_F(AspectFiles, CopyTakesTheSelectionOfThePrototype)
{
    Read(Edab01());
    Show();
    W().ckVoir->click();
    ASSERT_TRUE(W().twProto->isVisible());
    const LcHandle layer = lcDrwGetObjectByName(ProtoDrawing(), LC_OBJ_LAYER, QStringLiteral("BATIMENT_DUR 01"));
    ASSERT_NE(layer, 0u);
    const LcHandle ring = lcBlockAddPolyline(ProtoModel(), 0, 1, 0);
    for (const auto& [x, y] : {std::pair{20.0, 0.0}, std::pair{30.0, 0.0}, std::pair{30.0, 10.0}, std::pair{20.0, 10.0}})
        lcPlineAddVer(ring, 0, x, y);
    lcPropPutHandle(ring, LC_PROP_ENT_LAYER, layer);
    lcPropPutBool(ring, LC_PROP_PLINE_FLAG_3311, 1);
    lcPropPutInt(ring, LC_PROP_ENT_INT_3011, 5);
    lcWndExeCommand(ProtoWindow(), 403, 0);
    QApplication::processEvents();

    const cDefinition& light = Class(QStringLiteral("E_2_1_0|4DUR02"));
    const int row = RowOf(light);
    ASSERT_GE(row, 0);
    ClickCell(row, TAspect::ColLibelle);
    const auto cells = [&](int at) {
        QStringList texts;
        for (int column = TAspect::ColLayer; column <= TAspect::ColBlock; ++column)
            texts << W().CellText(at, column);
        return texts;
    };
    const QStringList before = cells(row);
    W().bCopie->click();
    EXPECT_EQ(cells(row), before) << "nothing selected";
    ClickPrototype(25, 0);
    ASSERT_EQ(lcBlockGetFirstSel(ProtoModel()), ring);
    W().bCopie->click();
    EXPECT_EQ(cells(row), QStringList({"BATIMENT_DUR 01", "23", "1", "5", ""}));
    ClickCell(row + 2, TAspect::ColLibelle);
    EXPECT_EQ(light.LAY, QStringLiteral("BATIMENT_DUR 01"));
    EXPECT_EQ(light.BOR, 5);

    W().tsDef->setCurrentIndex(3);
    const cDefinition& bornes = Class(QStringLiteral("I_2_4_0|2"));
    const int point = RowOf(bornes);
    ASSERT_GE(point, 0);
    ClickCell(point, TAspect::ColLibelle);
    lcBlockSelectEnt(ProtoModel(), 0, 0);
    // The bottom edge of the triangle's reference, 6 units right.
    ClickPrototype(6, -0.5 * std::sqrt(3.0) / 3);
    ASSERT_NE(lcBlockGetFirstSel(ProtoModel()), 0u);
    ASSERT_EQ(EntType(lcBlockGetFirstSel(ProtoModel())), LC_ENT_BLOCKREF);
    W().bCopie->click();
    EXPECT_EQ(W().CellText(point, TAspect::ColBlock), QStringLiteral("TRIANGLE"));
}

// "Sauve Proto": the engine's own file reloads with an equal dump; a DXF that
// ezdxf finds sound, with the same layers and blocks; DWG refused, no file.
// The unnamed line types of the main drawing are named first.
TEST_F(AspectFiles, PrototypeIsSavedInTheChosenFormat)
{
    QTemporaryDir out;
    QStringList unnamed;
    int named = 0;
    for (LcHandle type = lcDrwGetFirstObject(Drawing(), LC_OBJ_LINETYPE); type && named < 2;
         type = lcDrwGetNextObject(Drawing(), type), ++named)
        lcPropPutStr(type, LC_PROP_TABLE_NAME, named == 0 ? QStringLiteral(" ") : QString());
    ASSERT_EQ(named, 2) << "two line types in a new drawing";

    dialogs.Choose(out.filePath(QStringLiteral("copie.lcd")), 1);
    W().Button8->click();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const platform::FileDialogRequest& request = dialogs.Requests()[0];
    EXPECT_EQ(request.title, QStringLiteral("Sauvegarde du prototype"));
    EXPECT_EQ(request.fileName, W().PrototypePath);
    EXPECT_EQ(request.filter,
              QStringLiteral("Fichier Dessin (*.LCD)|*.LCD|Dessins AUTOCAD (*.DWG)|*.DWG|Fichiers d'échange (*.DXF)|*.DXF"));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
    const QString native = out.filePath(QStringLiteral("copie.lcd"));
    ASSERT_TRUE(QFileInfo::exists(native));
    const LcHandle again = lcCreateDrawing();
    ASSERT_EQ(lcDrwLoad(again, native, nullptr, 0), 1);
    EXPECT_EQ(filetest::FirstDifference(filetest::DrawingDump(ProtoDrawing()).lines(),
                                        filetest::DrawingDump(again).lines()),
              QString());
    lcDeleteDrawing(again);
    QStringList types = Names(Drawing(), LC_OBJ_LINETYPE);
    EXPECT_EQ(types.mid(0, 2), QStringList({"XXX1", "XXX2"}));

    dialogs.Choose(out.filePath(QStringLiteral("copie")), 3);
    W().Button8->click();
    const QString dxf = out.filePath(QStringLiteral("copie.DXF"));
    ASSERT_TRUE(QFileInfo::exists(dxf));
    const QString report = filetest::RunPython(QStringLiteral("import sys, ezdxf\n"
                                                              "doc = ezdxf.readfile(sys.argv[1])\n"
                                                              "auditor = doc.audit()\n"
                                                              "print(len(auditor.errors))\n"
                                                              "print('|'.join(sorted(l.dxf.name for l in doc.layers "
                                                              "if l.dxf.name != 'Defpoints')))\n"
                                                              "print('|'.join(sorted(b.name for b in doc.blocks "
                                                              "if not b.name.startswith('*'))))\n"),
                                               {dxf});
    const QStringList lines = report.split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("0")) << "ezdxf audit errors";
    // ezdxf adds its layer "Defpoints" to what it reads.
    QStringList layers = Names(ProtoDrawing(), LC_OBJ_LAYER);
    QStringList blocks = Names(ProtoDrawing(), LC_OBJ_BLOCK);
    layers.sort();
    blocks.sort();
    EXPECT_EQ(lines[1], layers.join(u'|'));
    EXPECT_EQ(lines[2], blocks.join(u'|'));

    messages.Clear();
    dialogs.Choose(out.filePath(QStringLiteral("copie.lcd")), 2);
    W().Button8->click();
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("Le format DWG n'est pas disponible : aucun fichier n'a été écrit.")});
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("copie.DWG"))));

    messages.Clear();
    const QString nowhere = out.filePath(QStringLiteral("pas/de/dossier/copie.lcd"));
    dialogs.Choose(nowhere, 1);
    W().Button8->click();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Écriture du prototype ") + nowhere + QStringLiteral(" impossible")});
}

// "Charger": a drawing file becomes the prototype; a DWG is refused and
// nothing is read.
TEST_F(AspectFiles, LoadingAPrototype)
{
    QTemporaryDir out;
    const QString dxf = out.filePath(QStringLiteral("autre.dxf"));
    ASSERT_NE(lcDrwSave(ProtoDrawing(), dxf, 0, 0), 0);
    const QString before = W().PrototypePath;
    dialogs.Choose(out.filePath(QStringLiteral("plan.DWG")));
    W().Button1->click();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Le format DWG n'est pas disponible : le fichier n'a pas été lu.")});
    EXPECT_EQ(W().PrototypePath, before);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    const platform::FileDialogRequest& request = dialogs.Requests()[0];
    EXPECT_EQ(request.title, QStringLiteral("Chargement d'un Prototype"));
    EXPECT_EQ(request.filterIndex, 4);
    EXPECT_TRUE(request.fileMustExist);
    EXPECT_EQ(request.initialFolder, SettingsFolder);
    EXPECT_EQ(request.filter, QStringLiteral("Fichier Dessin    (*.LCD)|*.LCD|Dessins AUTOCAD   (*.DWG)|*.DWG|Fichiers "
                                             "d'échange  (*DXF)|*.DXF|Tous les Formats reconnus|*.DXF;*.DWG;*.VEC"));

    messages.Clear();
    dialogs.Choose(dxf);
    W().Button1->click();
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(W().PrototypePath, dxf);
    EXPECT_EQ(W().twProto->Title(), QStringLiteral("Proto :") + ShortPathText(dxf));
    EXPECT_EQ(Items(W().lbBloc), QStringList({"CARRE", "CERCLE_CROIX", "CROIX", "POINT", "TRIANGLE"}));
}

// "Imprimer": the preview shows the grid on its pages and walks them;
// "Imprimer" of the preview prints them, here into a PDF file.
TEST_F(AspectFiles, PrintPreviewShowsAndPrintsTheGrid)
{
    Read(Edab01());
    Show();
    W().ckPresents->click();
    W().FillGrid(-1);
    ASSERT_GT(W().Table->rowCount(), 20);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("grille.pdf"));
    QString title;
    QSize size;
    int pages = 0, afterNext = 0, afterPrevious = 0, inked = 0;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<cPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        title = preview->windowTitle();
        size = preview->size();
        preview->Printer().setPageSize(QPageSize(QPageSize::A6));
        preview->Preview()->updatePreview();
        pages = preview->PageCount();
        preview->findChild<QPushButton*>(QStringLiteral("bSuivant"))->click();
        afterNext = preview->CurrentPage();
        preview->findChild<QPushButton*>(QStringLiteral("bPrecedent"))->click();
        afterPrevious = preview->CurrentPage();
        const QImage image = preview->Preview()->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qGray(image.pixel(x, y)) < 60 ? 1 : 0;
        preview->Printer().setOutputFormat(QPrinter::PdfFormat);
        preview->Printer().setOutputFileName(pdf);
        preview->findChild<QPushButton*>(QStringLiteral("bImprimer"))->click();
    });
    W().Button7->click();
    EXPECT_EQ(title, QStringLiteral("Pré visualisation"));
    EXPECT_EQ(size, QSize(600, 600));
    EXPECT_GE(pages, 2);
    EXPECT_EQ(afterNext, 2);
    EXPECT_EQ(afterPrevious, 1);
    EXPECT_GT(inked, 100) << "the grid's lines and texts";
    EXPECT_TRUE(Bytes(pdf).startsWith("%PDF"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "closed after printing";
}
