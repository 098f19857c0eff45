// WindowTest.cpp: the batch window through its real widgets, offscreen: its
// pages and captions, the file list and its buttons, the descriptions of
// the selected entry, the export page's handlers and dialogs, saving and
// opening models, closing, and the hidden "MIF MID" button that edits the
// batch's MIF/MID parameters.
#include "tests/batch/BatchFixture.h"
#include "tests/edigeo/ExchangeFixture.h"

#include "export_gis/mif/FMIFMID.h"

#include <QMap>
#include <QToolButton>

using namespace batchfixture;
using platform::mrNo;
using platform::mrYes;

using Window = batchfixture::BatchTest;

// Checks the state the fixture's window starts in, before the test touches a control. The later
// tests lean on these defaults.
TEST_F(Window, PagesCaptionsAndDesignState)
{
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Enregistrement de modèles"));
    ASSERT_EQ(window->PageControl1->count(), 4);
    EXPECT_EQ(window->PageControl1->tabText(0), QStringLiteral("Mode"));
    EXPECT_EQ(window->PageControl1->tabText(1), QStringLiteral("Fichiers"));
    EXPECT_EQ(window->PageControl1->tabText(2), QStringLiteral("Export"));
    // The fourth caption is padded: 39 spaces, then the arrow text. The comparison is exact, so a
    // trimmed caption fails.
    EXPECT_EQ(window->PageControl1->tabText(3), QString(39, u' ') + QStringLiteral("==>  Enchainement"));
    EXPECT_EQ(window->PageControl1->currentIndex(), 1);
    // These two defaults are what a model saved from an untouched window carries as
    // "Invisible=OUI" and "Jauge=OUI".
    EXPECT_TRUE(window->ckInVisible->isChecked());
    EXPECT_TRUE(window->ckJauge->isChecked());
    EXPECT_TRUE(window->rbNormal->isChecked());
    EXPECT_FALSE(window->RadioGroup1->isVisibleTo(window.get()));
    EXPECT_FALSE(window->Button4->isVisibleTo(window.get()));
    EXPECT_TRUE(window->rbSansExport->isChecked());
    EXPECT_FALSE(window->aeDepart->isEnabled());
    // Two characters at most, so the largest whole number that can be typed is 99.
    EXPECT_EQ(window->aeDepart->maxLength(), 2);
    EXPECT_FALSE(window->aeFiltre->isEnabled());
    EXPECT_EQ(window->aeFiltre->toolTip(), QStringLiteral("Fichier filtre (*.FIL) ou rien si charge tout"));
    EXPECT_EQ(window->aeFichier->text(), QStringLiteral("FichierDxx"));
    // The output folder starts as the documents folder, the same one SaveModel falls back to when
    // it is given none.
    EXPECT_EQ(window->Label2->text(), documents);
    EXPECT_EQ(window->cbSysDest->currentText(), QStringLiteral("Non défini"));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Aucun Fichier sélectionné"));
    EXPECT_FALSE(window->bSupprime->isEnabled());
    EXPECT_EQ(window->FileDLXDialog.initialFolder, SettingsFolder);
    EXPECT_EQ(window->FileDLXDialog.filter, QStringLiteral("Table de représentation *.DLX|*.DLX"));
    EXPECT_EQ(window->aeFiltreDialog.filter, QStringLiteral("Filtres lecture EDIGEO (*.FIL)|*.FIL"));
    // Every control is found by its name.
    for (const char* name : {"ckDepart", "ckForce", "ckSouligne", "ckConcat", "ckCommune", "ckDecompose", "ckPrecodee",
                             "ckNoplan", "lbFic", "Memo1", "Button1", "Button8", "Button10", "Button2", "GroupBox1",
                             "rbDWG2000", "Repert", "Label4", "lbModele", "Label3", "Memo2", "Button6", "Button9",
                             "Button7", "Button3", "bSauve", "Button5", "EncOuvre", "EncEnr"})
        EXPECT_NE(window->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
}

TEST_F(Window, ChainPageButtonsSwapWithThePage)
{
    // isVisible() is false for any child of a hidden window, so the window has to be shown before
    // the buttons can be compared.
    window->show();
    EXPECT_TRUE(window->Button3->isVisible());
    EXPECT_TRUE(window->bSauve->isVisible());
    EXPECT_FALSE(window->EncOuvre->isVisible());
    EXPECT_FALSE(window->EncEnr->isVisible());
    // Index 3 is the "Enchainement" page, which has its own open and save buttons in place of the
    // model's.
    window->PageControl1->setCurrentIndex(3);
    EXPECT_FALSE(window->Button3->isVisible());
    EXPECT_FALSE(window->bSauve->isVisible());
    EXPECT_TRUE(window->EncOuvre->isVisible());
    EXPECT_TRUE(window->EncEnr->isVisible());
    // Goes to page 2 and not back to the starting page 1, so the swap has to depend on leaving
    // page 3 and not on returning to the start.
    window->PageControl1->setCurrentIndex(2);
    EXPECT_TRUE(window->Button3->isVisible());
    EXPECT_FALSE(window->EncEnr->isVisible());
}

TEST_F(Window, ClosingOnlyHides)
{
    window->show();
    // A folder unlike InitialFolder, so that the reset done on closing can be seen.
    window->FileDLXDialog.initialFolder = QStringLiteral("/ailleurs");
    // close() returns false when the window ignores the close event: it hides itself instead, and
    // the same object can be shown again below.
    EXPECT_FALSE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->FileDLXDialog.initialFolder, window->InitialFolder);
    window->show();
    // The window's own button has to end in the same hidden state as close().
    window->Button5->click();
    EXPECT_FALSE(window->isVisible());
    window->show();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(Window, AddingFilesKeepsOneEntryPerPath)
{
    const QString a = Home(QStringLiteral("a/E000AB01.THF"));
    const QString b = Home(QStringLiteral("b/feuille.tar.bz2"));
    // Answers are queued before the click, because the dialog is asked for inside the button's
    // handler.
    dialogs.Choose({a, b});
    window->Button1->click();
    // The second choice repeats a path already listed. Three paths are picked in all, but the list
    // and its caption must stay at two.
    dialogs.Choose({a});
    window->Button1->click();
    EXPECT_EQ(Entries(window->lbFic), (QStringList{a, b}));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("2 Fichier(s) Sélectionnés"));
    EXPECT_TRUE(window->bSupprime->isEnabled());
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_TRUE(dialogs.Requests()[0].multiSelect);
    // The filter alternates labels and patterns between bars, here three pairs. The last pair
    // joins both patterns with a semicolon.
    EXPECT_EQ(dialogs.Requests()[0].filter,
              QStringLiteral("Fichiers EDIGEO |*.THF|Archives TAR.BZ2|*.BZ2|Archives, fichiers THF|*.THF;*.BZ2"));
    // The sheets of the shared data, "*.tar.bz2", pass the "*.BZ2" filter.
    EXPECT_TRUE(platform::QtNameFilters(dialogs.Requests()[0].filter).join(u' ').contains(QStringLiteral("*.bz2")));
}

TEST_F(Window, DeletingEntriesAsksFirst)
{
    // AddFile fills the list directly, so no dialog answer is needed here.
    for (const char* path : {"/d/a.THF", "/d/b.THF", "/d/c.THF"})
        window->AddFile(QString::fromLatin1(path));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("3 Fichier(s) Sélectionnés"));
    window->Button2->click();
    EXPECT_TRUE(messages.Messages().empty()) << "nothing selected, nothing asked";
    // Row 1 is the middle entry, so a deletion that took the first or last row would show in the
    // remaining list.
    window->lbFic->setCurrentRow(1);
    // Refusing must leave all three entries. The same row is still selected for the second click,
    // which is answered yes.
    messages.Answer(mrNo);
    window->Button2->click();
    EXPECT_EQ(window->lbFic->count(), 3);
    messages.Answer(mrYes);
    window->Button2->click();
    EXPECT_EQ(Entries(window->lbFic), (QStringList{QStringLiteral("/d/a.THF"), QStringLiteral("/d/c.THF")}));
    // The question names the selected path. It was asked twice, once for each answer, and the
    // first text is enough to check.
    EXPECT_EQ(messages.Texts().first(), QStringLiteral("On supprime le fichier /d/b.THF de la liste ?"));

    // Drops the questions already recorded, so the exact comparison below sees only the one about
    // the whole list.
    messages.Clear();
    messages.Answer(mrNo);
    window->bSupprime->click();
    EXPECT_EQ(window->lbFic->count(), 2);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("On supprime tous les fichiers de la liste ?")});
    messages.Answer(mrYes);
    window->bSupprime->click();
    EXPECT_EQ(window->lbFic->count(), 0);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Aucun Fichier sélectionné"));
    // The delete-all button follows the list: on once entries are added, off again when the last
    // one goes.
    EXPECT_FALSE(window->bSupprime->isEnabled());
}

// Before any reading the reader has no header: a fresh one describes the
// selected entry, and the reader's state stays as it was.
TEST_F(Window, TheSelectedEntryIsDescribed)
{
    const QString thf = SharedExchange(QStringLiteral("geotools-EDAB01/E000AB01.THF"));
    window->AddFile(thf);
    window->AddFile(QStringLiteral("/d/absent.THF"));
    // Precondition of the case tested: with a header already present, the description would not
    // have to make a fresh one.
    ASSERT_EQ(reader->CurrentHeader, nullptr);
    // A marker value. Describing an entry must leave it at 1, which is checked after the click
    // handler has run.
    reader->ShowProgress = 1;
    window->lbFic->setCurrentRow(0);
    // setCurrentRow moves the selection without a mouse click, so the click handler is called by
    // hand.
    window->lbFicClick();
    const QStringList lines = window->Memo1->toPlainText().split(u'\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], thf);
    // Exactly one author line is expected, so a description written twice would fail here.
    EXPECT_TRUE(lines.filter(QStringLiteral("Auteur  : ")).size() == 1) << lines.join(u'|').toStdString();
    EXPECT_EQ(reader->ShowProgress, 1);
    window->lbFic->setCurrentRow(1);
    window->lbFicClick();
    // An absent file gives its path and one line. The whole text is compared, so nothing of the
    // first entry's description may remain.
    EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("/d/absent.THF\nFichier inconnu"));
    // UpdateFileCount ends with the description of the selection.
    window->Memo1->clear();
    window->UpdateFileCount();
    EXPECT_EQ(window->Memo1->toPlainText(), QStringLiteral("/d/absent.THF\nFichier inconnu"));
}

TEST_F(Window, FolderAndSeriesButtons)
{
    const QString root = Home(QStringLiteral("commune"));
    // Made out of order and with a hidden folder: the series button below must list a before b and
    // leave out .cache.
    for (const char* sub : {"b", "a", ".cache"})
        ASSERT_TRUE(QDir().mkpath(root + u'/' + QLatin1String(sub)));
    // An earlier entry shows what the folder button does to the list: a cancelled dialog keeps it,
    // a chosen folder replaces it.
    window->AddFile(QStringLiteral("/d/a.THF"));
    dialogs.Cancel();
    window->Button8->click();
    EXPECT_EQ(window->lbFic->count(), 1);
    dialogs.Choose(root);
    window->Button8->click();
    EXPECT_EQ(Entries(window->lbFic), QStringList{QStringLiteral("Rep :") + root});
    dialogs.Choose(root);
    // Unlike the folder button, this one adds to the list: the "Rep :" entry stays and each
    // visible subfolder gives one "SerieRep :" entry.
    window->Button10->click();
    EXPECT_EQ(Entries(window->lbFic), (QStringList{QStringLiteral("Rep :") + root, QStringLiteral("SerieRep :") + root + QStringLiteral("/a"),
                                                   QStringLiteral("SerieRep :") + root + QStringLiteral("/b")}));
    // Folder entries count like files in the caption: one "Rep :" and two "SerieRep :" make 3.
    EXPECT_EQ(window->Label1->text(), QStringLiteral("3 Fichier(s) Sélectionnés"));
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Répertoire des données"));
}

TEST_F(Window, OutputFolderButton)
{
    // The dialog must open on this entry's folder: the leading "|>" and the file name are both
    // taken off, which leaves /d/lots.
    window->AddFile(QStringLiteral("|>/d/lots/E000AB01.THF"));
    window->CurrentFolder = QStringLiteral("/o/avant");
    // The caption and CurrentFolder differ on purpose. After a cancelled dialog the caption is set
    // back from CurrentFolder, so /o/autre gives way to /o/avant.
    window->Label2->setText(QStringLiteral("/o/autre"));
    dialogs.Cancel();
    window->Repert->click();
    EXPECT_EQ(window->Label2->text(), QStringLiteral("/o/avant"));
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Répertoire de sortie"));
    EXPECT_EQ(dialogs.Requests()[0].initialFolder, QStringLiteral("/d/lots"));
    dialogs.Choose(QStringLiteral("/o/choisi"));
    window->Repert->click();
    EXPECT_EQ(window->CurrentFolder, QStringLiteral("/o/choisi"));
    EXPECT_EQ(window->Label2->text(), QStringLiteral("/o/choisi"));
}

// The file name is only used by the DXF and DWG exports, whose models have a "Fichier=" line. MIF
// MID and SHAPE models have none, so their radios turn the field off.
TEST_F(Window, ExportRadiosEnableTheFileName)
{
    window->rbDXF14->setChecked(true);
    EXPECT_TRUE(window->aeFichier->isEnabled());
    window->rbMIFMID->setChecked(true);
    EXPECT_FALSE(window->aeFichier->isEnabled());
    window->rbSansExport->setChecked(true);
    EXPECT_FALSE(window->aeFichier->isEnabled()) << "\"Pas d'export\" leaves it as it was";
    window->rbDWG2000->setChecked(true);
    EXPECT_TRUE(window->aeFichier->isEnabled());
    window->rbShape->setChecked(true);
    EXPECT_FALSE(window->aeFichier->isEnabled());
    window->rbSansExport->setChecked(true);
    EXPECT_FALSE(window->aeFichier->isEnabled());
    window->ckDepart->click();
    EXPECT_TRUE(window->aeDepart->isEnabled());
    // The filter box starts unchecked, so the first click turns its field on and the second turns
    // it off.
    window->ckFiltre->click();
    EXPECT_TRUE(window->aeFiltre->isEnabled());
    window->ckFiltre->click();
    EXPECT_FALSE(window->aeFiltre->isEnabled());
}

TEST_F(Window, RepresentationTableNeedsTheDlxExtension)
{
    // The lower-case extension raises no message: the check ignores case.
    window->FileDLX->setText(QStringLiteral("/t/Table.dlx"));
    EXPECT_TRUE(messages.Messages().empty());
    // The check runs on every change of the text, and an empty text has no extension, so clearing
    // the field warns as well.
    window->FileDLX->clear();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Le fichier doit avoir l'extension '.DLX'")});
    window->FileDLX->setText(QStringLiteral("/t/Table.txt"));
    EXPECT_EQ(messages.Texts().size(), 2);
    // The warning does not undo the change: the refused text stays in the field.
    EXPECT_EQ(window->FileDLX->text(), QStringLiteral("/t/Table.txt"));
    // Chosen through its button.
    dialogs.Choose(QStringLiteral("/t/Autre"));
    window->FileDLXButton->click();
    // A name chosen without an extension gets ".DLX" added, so it passes the check.
    EXPECT_EQ(window->FileDLX->text(), QStringLiteral("/t/Autre.DLX"));
    EXPECT_EQ(dialogs.Requests()[0].initialFolder, SettingsFolder);
}

TEST_F(Window, ParameterFileDialogFilterFollowsTheExport)
{
    // Kept before any radio is touched, since the first request must still carry this filter.
    const QString before = window->eFicParamDialog.filter;
    dialogs.Cancel();
    window->eFicParamButton->click();
    window->rbMIFMID->setChecked(true);
    dialogs.Cancel();
    window->eFicParamButton->click();
    window->rbShape->setChecked(true);
    dialogs.Choose(QStringLiteral("/p/Lot.SHI"));
    window->eFicParamButton->click();
    // A DXF export sets no filter of its own, so the fourth request still has the SHAPE one.
    window->rbDXF12->setChecked(true);
    dialogs.Cancel();
    window->eFicParamButton->click();
    ASSERT_EQ(dialogs.Requests().size(), 4u);
    EXPECT_EQ(dialogs.Requests()[0].filter, before);
    EXPECT_EQ(dialogs.Requests()[1].filter, QStringLiteral("Paramètres MIF/MID (*.MFI)|*.MFI"));
    EXPECT_EQ(dialogs.Requests()[2].filter, QStringLiteral("Paramètres SHAPE FILE (*.SHI)|*.SHI"));
    EXPECT_EQ(dialogs.Requests()[3].filter, QStringLiteral("Paramètres SHAPE FILE (*.SHI)|*.SHI"));
    // Only the third dialog was answered with a file. Neither the DXF radio nor the cancelled
    // dialog after it changes the field.
    EXPECT_EQ(window->eFicParam->text(), QStringLiteral("/p/Lot.SHI"));
}

// The MIF MID and SHAPE radios correct the parameter file the exports
// read, not only the field that shows it.
TEST_F(Window, ExportRadiosCorrectTheParameterFileTheExportsRead)
{
    window->ParamFile = QStringLiteral("/p/Lot.MFI");
    window->eFicParam->setText(window->ParamFile);
    // The file ends in .MFI, which does not suit SHAPE, so the default .SHI file replaces it.
    // Going back to MIF MID below replaces that one in the same way.
    window->rbShape->click();
    EXPECT_EQ(window->eFicParam->text(), SettingsFolder + QStringLiteral("/ParamSHAPE.SHI"));
    EXPECT_EQ(window->ParamFile, window->eFicParam->text());
    window->rbMIFMID->click();
    EXPECT_EQ(window->ParamFile, SettingsFolder + QStringLiteral("/ParamMIFMID.MFI"));
    EXPECT_EQ(window->ParamFile, window->eFicParam->text());
}

TEST_F(Window, SavingWithoutOutputFolderAsksForOneFirst)
{
    window->rbMIFMID->setChecked(true);
    window->Label2->clear();
    window->ModelPath = Model(QStringLiteral("Ouvert.MDL"));
    // The two answers are used in order: the first names the model to save, the second cancels the
    // output-folder dialog that follows.
    dialogs.Choose(Model(QStringLiteral("Lot")));
    dialogs.Cancel();
    window->bSauve->click();
    ASSERT_EQ(dialogs.Requests().size(), 2u);
    EXPECT_EQ(dialogs.Requests()[0].kind, platform::FileDialogKind::Save);
    EXPECT_EQ(dialogs.Requests()[0].filter, QStringLiteral("Traitement batch Modele|*.MDL"));
    EXPECT_EQ(dialogs.Requests()[0].initialFolder, ModelsFolder);
    EXPECT_EQ(dialogs.Requests()[0].fileName, Model(QStringLiteral("Ouvert.MDL")));
    EXPECT_TRUE(dialogs.Requests()[0].overwritePrompt);
    EXPECT_EQ(dialogs.Requests()[1].title, QStringLiteral("Répertoire de sortie"));
    const QString file = Model(QStringLiteral("Lot.MDL"));
    // Cancelling the folder does not stop the save: the warning gives the documents folder, then
    // the confirmation names the file, with ".MDL" added to "Lot".
    EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("ATTENTION : le repertoire de sortie n'est pas défini, export dans ") + documents,
                                             QStringLiteral("Modèle ") + file + QStringLiteral(" enregistré")}));
    EXPECT_TRUE(ModelLines(file).contains(QStringLiteral("Export=MIF-MID")));

    // A cancelled save dialog does nothing.
    messages.Clear();
    dialogs.Cancel();
    window->bSauve->click();
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(Window, OpeningAModel)
{
    const QString path = WriteModel(QStringLiteral("Ouvrir.MDL"), {QStringLiteral("Ver=QRX1.01"), QStringLiteral("Lire=/d/a.THF"),
                                                                  QStringLiteral("Export=DXF14")});
    dialogs.Choose(path);
    window->Button3->click();
    // Opening records the path, which the save dialog takes as its proposed name further down.
    EXPECT_EQ(window->ModelPath, path);
    EXPECT_EQ(Entries(window->lbFic), QStringList{QStringLiteral("/d/a.THF")});
    EXPECT_TRUE(window->rbDXF14->isChecked());
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].initialFolder, ModelsFolder);
    EXPECT_EQ(dialogs.Requests()[0].filter, QStringLiteral("Traitement Batch Modèle|*.MDL"));
    // The model opened is the save dialogs' proposal.
    dialogs.Cancel();
    // The save is cancelled, as only the file name proposed in the latest request matters here.
    window->bSauve->click();
    EXPECT_EQ(dialogs.Requests().back().fileName, path);
}

// "MIF MID" edits the batch's own MIF/MID parameters: the readings wait
// while its window is up and take place again once it is closed.
TEST_F(Window, ModelMifMidButtonValidatesOnlyUntilItsWindowCloses)
{
    // QFile::copy does not overwrite and returns false if the target exists, so the settings
    // folder must not hold this file yet.
    ASSERT_TRUE(QFile::copy(QStringLiteral(VELQUEN_TEST_PROGRAM_DIR "/general/FormatMIF.dat"),
                            QDir(SettingsFolder).filePath(QStringLiteral("FormatMIF.dat"))));
    // The window is made by the first click, not along with the batch window.
    EXPECT_EQ(window->BatchMifMidInstance, nullptr);
    window->Button4->click();
    TFMIFMID* mif = window->BatchMifMidInstance;
    ASSERT_NE(mif, nullptr);
    EXPECT_TRUE(mif->isVisible());
    // While this is 10 the reader refuses to read: the call below returns 1, where a full reading
    // returns 0.
    EXPECT_EQ(reader->ValidateOnly, 10);
    EXPECT_EQ(mif->TransMIFMID->text(), QStringLiteral("Valider"));
    const QString thf = SharedExchange(QStringLiteral("geotools-EDAB01/E000AB01.THF"));
    EXPECT_EQ(exchangefixture::Read(*reader, thf), 1) << "nothing is read while a model is edited";
    mif->close();
    EXPECT_EQ(reader->ValidateOnly, 0);
    // The same window again.
    window->Button4->click();
    EXPECT_EQ(window->BatchMifMidInstance, mif);
    EXPECT_EQ(reader->ValidateOnly, 10);
    // Closed with close() the first time and hidden with hide() this time: either way the reader
    // must be released.
    mif->hide();
    EXPECT_EQ(reader->ValidateOnly, 0);

    // The exchange reads again, whole.
    exchangefixture::Feedback feedback;
    reader->Feedback = &feedback;
    QMap<QString, int> counts;
    // Runs during the reading and counts the stored features by the RID of their model, passing
    // over those that have none.
    feedback.OnStore = [&](cTHF&, clVEC& store) {
        for (const auto& [key, record] : store.Features)
            if (record->Model)
                ++counts[record->Model->RID];
    };
    ASSERT_EQ(exchangefixture::Read(*reader, thf), 0);
    // The feedback object is local to this test, so the reader must not keep its address after the
    // reading.
    reader->Feedback = nullptr;
    const auto reference = exchangefixture::OgrLayerCounts();
    // With an empty reference the loop would skip every kind and compare nothing.
    ASSERT_FALSE(reference.isEmpty());
    int compared = 0;
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        // Kinds the reference does not list have no count to compare with.
        if (!reference.contains(it.key()))
            continue;
        EXPECT_EQ(it.value(), reference[it.key()].value(QStringLiteral("EDAB01"))) << it.key().toStdString();
        ++compared;
    }
    // At least six kinds must have been compared, so the loop cannot pass by skipping nearly
    // everything.
    EXPECT_GT(compared, 5);
}
