// ChainTest.cpp: chains on the page "==>  Enchainement": examining a file
// before it joins the list, opening, saving (with the models generated for
// folder entries, kept inside the models folder), and showing a chain's
// models.
#include "tests/batch/BatchFixture.h"

using namespace batchfixture;
using platform::mrNo;
using platform::mrYes;

using Chain = batchfixture::BatchTest;

namespace {

// LoadChain accepts a file as a chain when this line leads it: the tests below get 0 for a file
// that starts with a Modele line and for one that starts with a model's own Ver line.
const QString kChain = QStringLiteral("VerChaine=QRX1.01");

} // namespace

// The answers sort a file before it joins lbModele: 1 for a chain that can be added, 0 for a file
// that is no chain, 2 for a chain holding a Lire line, 3 for a name already listed, -1 for a file
// that cannot be read.
TEST_F(Chain, LoadChainAnswers)
{
    const QString good = WriteModel(QStringLiteral("Bon.MDC"), {kChain, QStringLiteral("Modele=/m/a.MDL"), QString()});
    const QString modelFirst = WriteModel(QStringLiteral("Modele.MDC"), {QStringLiteral("Modele=/m/a.MDL")});
    // The blanks around the key and its lower case are deliberate: the line must still count as a
    // Lire line and give 2 below.
    const QString withRead = WriteModel(QStringLiteral("Lire.MDC"), {kChain, QStringLiteral("  lire =/d/a.THF")});
    const QString model = WriteModel(QStringLiteral("Un.MDL"), {QStringLiteral("Ver=QRX1.01")});
    EXPECT_EQ(window->LoadChain(good), 1);
    EXPECT_EQ(window->LoadChain(modelFirst), 0);
    EXPECT_EQ(window->LoadChain(model), 0);
    EXPECT_EQ(window->LoadChain(withRead), 2);
    window->lbModele->addItem(good);
    window->lbModele->addItem(withRead);
    EXPECT_EQ(window->LoadChain(good), 3);
    // The same file gave 2 a moment ago. Once listed it gives 3, so the look into the list wins
    // over what the file contains.
    EXPECT_EQ(window->LoadChain(withRead), 3);
    EXPECT_EQ(window->LoadChain(QString(good).replace(QStringLiteral("Bon"), QStringLiteral("bon"))), -1)
        << "listed names are compared exactly; that file does not exist";
    // Seven calls leave one message. The answers 0 and 3 were each given twice, so neither of them
    // shows a box here; the text for a refused format comes with the button, as the next test
    // checks.
    EXPECT_EQ(messages.Texts().size(), 1);
}

// Four files go through the button, one for each of the answers 1, 0, 2 and 3 of LoadChain; the
// last is the first file chosen again.
TEST_F(Chain, OpeningAChainShowsWhyItIsRefused)
{
    const QString good = WriteModel(QStringLiteral("Bon.MDC"), {kChain, QStringLiteral("Modele=/m/a.MDL")});
    const QString modelFirst = WriteModel(QStringLiteral("Modele.MDC"), {QStringLiteral("Modele=/m/a.MDL")});
    const QString withRead = WriteModel(QStringLiteral("Lire.MDC"), {kChain, QStringLiteral("Lire=/d/a.THF")});
    // The choices are queued before the clicks, and each click takes the next one, so the order of
    // this list decides which file meets which state of lbModele.
    for (const QString& file : {good, modelFirst, withRead, good})
        dialogs.Choose(file);
    for (int i = 0; i < 4; ++i)
        window->EncOuvre->click();
    EXPECT_EQ(Entries(window->lbModele), QStringList{good});
    // Two texts for four files: the accepted chain and the repeated one both pass without a word,
    // and the repeated one is not listed a second time.
    EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("Mauvais format"),
                                             QStringLiteral("Une enchainement ne peut contenir une ligne LIRE")}));
    ASSERT_EQ(dialogs.Requests().size(), 4u);
    EXPECT_EQ(dialogs.Requests()[0].initialFolder, ModelsFolder);
    EXPECT_EQ(dialogs.Requests()[0].filter, QStringLiteral("Enchainement Batch Modèle|*.MDC"));
}

TEST_F(Chain, SavingModelEntriesWritesOneLineEach)
{
    window->lbModele->addItem(QStringLiteral("/m/a.MDL"));
    // A chain may name another chain, and a blank inside a path is written as it stands, without
    // quotes.
    window->lbModele->addItem(QStringLiteral("/m/b b.MDC"));
    window->ModelPath = Model(QStringLiteral("Dernier.MDL"));
    // The name is chosen without an extension; the file is expected as Chaine.MDC.
    dialogs.Choose(Model(QStringLiteral("Chaine")));
    window->EncEnr->click();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].filter, QStringLiteral("Enchainement batch Modele|*.MDC"));
    // The dialog proposes the path held in ModelPath, even though that is a model (.MDL) and the
    // filter asks for chains.
    EXPECT_EQ(dialogs.Requests()[0].fileName, Model(QStringLiteral("Dernier.MDL")));
    EXPECT_TRUE(dialogs.Requests()[0].overwritePrompt);
    const QString file = Model(QStringLiteral("Chaine.MDC"));
    // Comparing bytes rather than lines also fixes the CR LF after the last line and the
    // Windows-1252 encoding.
    EXPECT_EQ(ReadBytes(file), AnsiLines({kChain, QStringLiteral("Modele=/m/a.MDL"), QStringLiteral("Modele=/m/b b.MDC")}));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Enchainement ") + file + QStringLiteral(" enregistré")});
    // An answer of 1 shows that the saved file reads back as a chain, and also that saving did not
    // put it in lbModele, which would give 3.
    EXPECT_EQ(window->LoadChain(file), 1);

    // A cancelled dialog writes nothing.
    messages.Clear();
    dialogs.Cancel();
    window->SauveChaineClick();
    EXPECT_TRUE(messages.Messages().empty());
}

// A chain line can name a file but not a folder, so saving turns a "Rep :" entry into a model of
// its own, built from the window's present settings, and writes a Modele line pointing to it.
TEST_F(Chain, AFolderEntryWritesItsGeneratedModel)
{
    window->ckForce->setChecked(true);
    window->rbShape->setChecked(true);
    window->Label2->setText(QStringLiteral("/o/shape"));
    window->lbModele->addItem(QStringLiteral("/m/a.MDL"));
    // The equals sign in the folder name checks that a line is split at its first one:
    // "LireRep=/données/lots=2020" must give back the whole path when it is read at the end.
    window->lbModele->addItem(QStringLiteral("Rep :/données/lots=2020"));
    dialogs.Choose(Model(QStringLiteral("C.MDC")));
    window->SauveChaineClick();
    const QString generated = Model(QStringLiteral("lots=2020.MDL"));
    EXPECT_EQ(ModelLines(Model(QStringLiteral("C.MDC"))),
              (QStringList{kChain, QStringLiteral("Modele=/m/a.MDL"), QStringLiteral("Modele=") + generated}));
    const QStringList lines = ModelLines(generated);
    EXPECT_TRUE(lines.contains(QStringLiteral("LireRep=/données/lots=2020")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Export=SHAPE")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Force=1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Repertoire=/o/shape")));
    // Generating the model leaves its trace in the window: lbFic, empty until now, holds the
    // folder entry after the save.
    EXPECT_EQ(Entries(window->lbFic), QStringList{QStringLiteral("Rep :/données/lots=2020")});
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Enchainement ") + Model(QStringLiteral("C.MDC")) + QStringLiteral(" enregistré")});

    // Read back, the generated model gives the folder entry again.
    cEDIGEO freshReader;
    // A second reader and window make sure that nothing comes from the state of the window that
    // saved. The window refers to the reader, so the reader is declared first and destroyed last.
    TFRecord fresh(freshReader);
    EXPECT_EQ(fresh.LoadModel(generated), 0);
    EXPECT_EQ(Entries(fresh.lbFic), QStringList{QStringLiteral("Rep :/données/lots=2020")});
}

// One folder entry and the model file it must produce. The name becomes the suffix of the test, so
// it has to be unique and made of letters, digits or underscores.
struct FolderNameCase {
    const char* name;
    QString entry;
    QString model; // file name in the models folder
};

class ChainFolderNames : public batchfixture::BatchTest, public ::testing::WithParamInterface<FolderNameCase> {};

TEST_P(ChainFolderNames, GeneratedModelsStayInTheModelsFolder)
{
    window->lbModele->addItem(GetParam().entry);
    dialogs.Choose(Model(QStringLiteral("C.MDC")));
    window->SauveChaineClick();
    const QString expected = Model(GetParam().model);
    EXPECT_TRUE(QFileInfo::exists(expected)) << expected.toStdString();
    EXPECT_EQ(ModelLines(Model(QStringLiteral("C.MDC"))).value(1), QStringLiteral("Modele=") + expected);
    // The home's root holds folders alone. A file found here would mean that a name such as ".."
    // had led the model out of the models folder.
    const QStringList everything = QDir(folders.home.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    EXPECT_TRUE(everything.isEmpty()) << everything.join(u' ').toStdString();
    // Two files: the chain and its generated model. QDir::Files leaves out hidden files, so a
    // model saved under a name with a leading dot would not be counted.
    EXPECT_EQ(QDir(ModelsFolder).entryList(QDir::Files).size(), 2);
}

// The model takes the last part of the path. A trailing slash is ignored, a leading dot is
// dropped, and ".." alone falls back to Repertoire. A colon or backslash becomes an underscore: in
// "C:\lots\..\a" the colon and first backslash give "C__", the other two one underscore each,
// hence "C__lots_.._a".
INSTANTIATE_TEST_SUITE_P(
    Names, ChainFolderNames,
    ::testing::Values(FolderNameCase{"Plain", QStringLiteral("Rep :/d/lots"), QStringLiteral("lots.MDL")},
                      FolderNameCase{"TrailingSlash", QStringLiteral("Rep :/d/lots/"), QStringLiteral("lots.MDL")},
                      FolderNameCase{"ParentFolder", QStringLiteral("Rep :/d/.."), QStringLiteral("Repertoire.MDL")},
                      FolderNameCase{"BackslashesAndDrive", QStringLiteral("Rep :C:\\lots\\..\\a"),
                                     QStringLiteral("C__lots_.._a.MDL")},
                      FolderNameCase{"HiddenName", QStringLiteral("Rep :/d/.cache"), QStringLiteral("cache.MDL")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Chain, AnExistingModelIsReplacedOnlyOnYes)
{
    const QString existing = WriteModel(QStringLiteral("lots.MDL"), {QStringLiteral("Ver=QRX1.01"), QStringLiteral("Lire=/d/ancien.THF")});
    const QByteArray before = ReadBytes(existing);
    window->lbModele->addItem(QStringLiteral("Rep :/d/lots"));
    // Both entries end in "lots", so both lead to lots.MDL, the file that already exists.
    window->lbModele->addItem(QStringLiteral("Rep :/autre/lots"));
    messages.Answer(mrNo);
    dialogs.Choose(Model(QStringLiteral("C.MDC")));
    window->SauveChaineClick();
    EXPECT_EQ(ReadBytes(existing), before);
    // No gives up the whole save, not just the one model: the chain is not written either, and the
    // question stays the single message.
    EXPECT_FALSE(QFileInfo::exists(Model(QStringLiteral("C.MDC"))));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].kind, platform::MessageKind::Question);

    // Yes: asked once; the second entry of the same name is this save's own
    // model, which the last folder entry writes.
    messages.Clear();
    messages.Answer(mrYes);
    dialogs.Choose(Model(QStringLiteral("C.MDC")));
    window->SauveChaineClick();
    // One question and the note that the chain was saved; a second question for the second entry
    // would make three.
    EXPECT_EQ(messages.Messages().size(), 2u);
    EXPECT_TRUE(ModelLines(existing).contains(QStringLiteral("LireRep=/autre/lots")));
    EXPECT_EQ(ModelLines(Model(QStringLiteral("C.MDC"))),
              (QStringList{kChain, QStringLiteral("Modele=") + existing, QStringLiteral("Modele=") + existing}));
}

TEST_F(Chain, ClickingAnEntryShowsTheModelsOfAChain)
{
    // The second line has a lower-case key and blanks around the equals sign; its path must still
    // appear, without the blanks.
    const QString chain = WriteModel(QStringLiteral("C.MDC"), {kChain, QStringLiteral("Modele=/m/a.MDL"), QStringLiteral("modele = /m/b.MDL")});
    const QString model = WriteModel(QStringLiteral("M.MDL"), {QStringLiteral("Ver=QRX1.01"), QStringLiteral("Lire=/d/a.THF")});
    window->lbModele->addItem(chain);
    window->lbModele->addItem(model);
    window->lbModele->addItem(QStringLiteral("Rep :/d/lots"));
    window->lbModeleClick();
    EXPECT_TRUE(messages.Messages().empty()) << "nothing selected, nothing done";
    window->lbModele->setCurrentRow(0);
    window->lbModeleClick();
    EXPECT_EQ(window->Memo2->toPlainText(), QStringLiteral("/m/a.MDL\n/m/b.MDL"));
    window->lbModele->setCurrentRow(1);
    window->lbModeleClick();
    // A model has no Modele lines, so the memo ends up empty instead of keeping the chain's two
    // paths from the click before.
    EXPECT_EQ(window->Memo2->toPlainText(), QString());
    window->lbModele->setCurrentRow(2);
    window->lbModeleClick();
    // The entry's text is taken as a file path as it stands, "Rep :" included, and cannot be
    // opened. That this is the sole message shows that the two clicks before it were silent.
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Impossible de lire le fichier Rep :/d/lots")});
}

TEST_F(Chain, ChainPageButtons)
{
    // No a.MDL is written in this test: the button lists the chosen path without requiring the
    // file to exist.
    dialogs.Choose(Model(QStringLiteral("a.MDL")));
    window->Button6->click();
    dialogs.Choose(Home(QStringLiteral("lots")));
    window->Button9->click();
    EXPECT_EQ(Entries(window->lbModele), (QStringList{Model(QStringLiteral("a.MDL")), QStringLiteral("Rep :") + Home(QStringLiteral("lots"))}));
    EXPECT_EQ(dialogs.Requests()[0].initialFolder, ModelsFolder);
    EXPECT_EQ(dialogs.Requests()[0].filter, QStringLiteral("Traitement Batch Modèle|*.MDL"));
    EXPECT_EQ(dialogs.Requests()[1].kind, platform::FileDialogKind::Folder);
    EXPECT_EQ(dialogs.Requests()[1].title, QStringLiteral("Répertoire des données"));
    window->lbModele->setCurrentRow(0);
    messages.Answer(mrNo);
    window->Button7->click();
    // Removal waits for the answer: No keeps both entries, and Yes then takes out the current row,
    // leaving the folder entry.
    EXPECT_EQ(window->lbModele->count(), 2);
    messages.Answer(mrYes);
    window->Button7->click();
    EXPECT_EQ(Entries(window->lbModele), QStringList{QStringLiteral("Rep :") + Home(QStringLiteral("lots"))});
    EXPECT_EQ(messages.Texts().first(),
              QStringLiteral("On supprime le fichier ") + Model(QStringLiteral("a.MDL")) + QStringLiteral(" de la liste ?"));
}
