// HeldDataTest.cpp: after a batch run started from the main window, and
// after a reading the user stopped, the caption, the panel "Fichiers
// chargés" and the export commands say what the reader and the drawing hold;
// a stopped reading tells only that it stopped.
#include "tests/app/AppFixture.h"

#include "app/mainwindow/NavBar.h"
#include "batch/BatchWindow.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/DataString.h"
#include "edigeo/JaugeFeedback.h"
#include "edigeo/selection/SelectionDialog.h"
#include "platform/ScriptedFileDialogs.h"

namespace {

using namespace apptest;

const QString kEdab01 = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");
const QString kAb01Sheet =
    QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2");

class HeldData : public MainWindowTest {
protected:
    // The model of these lines in the models folder, run through
    // "Lancer l'éxécution" over the user's own reading of geotools-EDAB01.
    void RunAfterAReading(const QStringList& lines)
    {
        ReadEdab01(*main);
        ASSERT_EQ(main->windowTitle(), QStringLiteral("Velquen Lecture : E000AB01.THF   1/1"));
        main->navBar->SetActivePanel(1);
        const QString model = ModelsFolder + QStringLiteral("/Essai.MDL");
        QStringList text{QStringLiteral("Ver=QRX1.01"), QStringLiteral("Jauge=NON")};
        text << lines;
        ASSERT_TRUE(WriteFile(model, (text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1()));
        platform::ScriptedFileDialogs dialogs;
        dialogs.Choose(model);
        main->MLancerExecute();
    }
    // "Ajoute" with the selection dialog answering this exchange.
    void Ajoute(const QString& thf)
    {
        WithExchangeChosen(*main, thf, [this] { main->FicAjouteExecute(); });
    }
    // A copy of geotools-EDAB01 in folder without the members named absent,
    // its .GEO naming `system`; answers its header's path.
    static QString CopyOfEdab01(const QString& folder, const QStringList& absent, const QByteArray& system = "LAMB2")
    {
        const QDir shared(QFileInfo(kEdab01).path());
        for (const QString& name : shared.entryList(QDir::Files)) {
            if (absent.contains(name))
                continue;
            QFile file(shared.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            QByteArray bytes = file.readAll();
            if (name.endsWith(QLatin1String(".GEO")))
                bytes.replace("RELSA05:LAMB2", "RELSA05:" + system);
            EXPECT_TRUE(WriteFile(QDir(folder).filePath(name), bytes));
        }
        return QDir(folder).filePath(QStringLiteral("E000AB01.THF"));
    }
    QStringList ListedExchanges() const
    {
        QStringList items;
        for (int i = 0; i < main->cbFicTHF->count(); ++i)
            items << main->cbFicTHF->itemText(i);
        return items;
    }
};

} // namespace

// A run that read a sheet of an archive into the drawing: the caption, the
// exchange list and its description name that sheet, not the user's.
TEST_F(HeldData, AfterARunTheWindowNamesTheRunsSheet)
{
    RunAfterAReading({QStringLiteral("Lire=") + kAb01Sheet});
    const QStringList paths = main->Reader->ExchangePaths;
    ASSERT_EQ(paths.size(), 1);
    ASSERT_NE(paths.first(), kEdab01);
    const QString sheet = QFileInfo(paths.first()).fileName();
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Velquen Lecture : ") + sheet + QStringLiteral("   1/1"));
    EXPECT_EQ(ListedExchanges(), (QStringList{QStringLiteral("<Tous les fichiers (1)>"), paths.first()}));
    EXPECT_TRUE(main->Memo2->toPlainText().contains(paths.first())) << main->Memo2->toPlainText().toStdString();
    EXPECT_FALSE(main->Memo2->toPlainText().contains(kEdab01));
    for (QAction* action : {main->tMIFMID, main->tShape, main->tDXF, main->tWKT})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_TRUE(main->clbInfo->count() == 0 && main->Memo1->toPlainText().isEmpty());
}

// A run in a reduced mode draws nothing: afterwards nothing is loaded, the
// caption is the unnamed one and no export is offered.
TEST_F(HeldData, AfterAnExpressRunNothingIsLoaded)
{
    RunAfterAReading({QStringLiteral("Mode=EXPRESS"), QStringLiteral("Lire=") + kEdab01});
    EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty());
    EXPECT_EQ(main->windowTitle(), kProductName + QStringLiteral(" :   Sans Nom  "));
    EXPECT_EQ(ListedExchanges(), QStringList{QStringLiteral("<Tous les fichiers (0)>")});
    for (QAction* action : {main->tMIFMID, main->tShape, main->tDXF, main->tDXFParLot, main->tWKT, main->tKML})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
}

// "Ajoute", then "Annuler" while the sheet is read: the drawing is emptied,
// and the caption no longer names the sheet and its count.
TEST_F(HeldData, AStoppedReadingLeavesTheUnnamedCaption)
{
    ModalWatcher selection([this](QWidget* modal) {
        if (auto* dialog = qobject_cast<TFOuvre*>(modal)) {
            main->Reader->ExchangePaths << kEdab01;
            main->Reader->ExchangeArchives << QString();
            main->Reader->ExchangeStates += u'0';
            static_cast<QDialog*>(dialog)->done(platform::mrOk);
        }
    });
    bool clicked = false;
    QTimer cancel;
    cancel.setInterval(0);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        // Once the vector members are read (the reading's earlier steps
        // start the progress window's counts again, which forgets a click).
        if (!clicked && main->Reader->Progress->isVisible()
            && main->Reader->Progress->Label1->text().startsWith(QStringLiteral("Lecture : "))) {
            clicked = true;
            main->Reader->Progress->Button1->click();
        }
    });
    cancel.start();
    main->FicAjouteExecute();
    cancel.stop();
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(messages.Texts().contains(QStringLiteral("Interruption de la lecture ")))
        << messages.Texts().join(u'|').toStdString();
    EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty());
    EXPECT_EQ(main->windowTitle(), kProductName + QStringLiteral(" :   Sans Nom  "));
}

// The Lambert-93 sheet read after the Lambert II one is converted, then
// "Annuler" during the third exchange: what is left to say of the converted
// sheet went with it, and the one box says that the reading stopped.
TEST_F(HeldData, AStoppedReadingSaysOnlyThatItStopped)
{
    ModalWatcher selection([this](QWidget* modal) {
        if (auto* dialog = qobject_cast<TFOuvre*>(modal)) {
            cEDIGEO& reader = *main->Reader;
            reader.ExchangePaths << kEdab01 << QStringLiteral("E000AB01.THF") << kEdab01;
            reader.ExchangeArchives << QString() << kAb01Sheet << QString();
            reader.ExchangeStates += QStringLiteral("000");
            static_cast<QDialog*>(dialog)->done(platform::mrOk);
        }
    });
    bool clicked = false;
    bool converted = false;
    QTimer cancel;
    cancel.setInterval(0);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        cEDIGEO& reader = *main->Reader;
        if (!clicked && reader.ExchangeStates.count(u'1') == 2 && reader.Progress->isVisible()
            && reader.Progress->Label1->text().startsWith(QStringLiteral("Lecture : "))) {
            clicked = true;
            converted = !reader.ProgressFeedback->Warnings.isEmpty();
            reader.Progress->Button1->click();
        }
    });
    cancel.start();
    main->FicAjouteExecute();
    cancel.stop();
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(converted) << "the second sheet was not converted";
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Interruption de la lecture ")});
    EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty());
}

// "Ajoute" of an exchange whose dictionary, model and a vector member are
// missing, read alone: nothing is drawn, the box says what was not read and
// that nothing was, nothing is listed and no export is offered.
TEST_F(HeldData, AReadingThatGaveNothingSaysSoAndOffersNoExport)
{
    QTemporaryDir folder;
    const QString thf = CopyOfEdab01(
        folder.path(), {QStringLiteral("EDAB01SE.DIC"), QStringLiteral("EDAB01SE.SCD"), QStringLiteral("EDAB01T1.VEC")});
    Ajoute(thf);
    ASSERT_EQ(messages.Texts().size(), 1) << messages.Texts().join(u'|').toStdString();
    const QString box = messages.Texts().first();
    EXPECT_TRUE(box.startsWith(QStringLiteral("Fichiers non lus de l'échange ") + thf)) << box.toStdString();
    EXPECT_TRUE(box.endsWith(QStringLiteral("\nAucun objet lu : rien n'a été ajouté au dessin"))) << box.toStdString();
    EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty());
    EXPECT_TRUE(main->Reader->Headers.empty());
    EXPECT_EQ(main->windowTitle(), kProductName + QStringLiteral(" :   Sans Nom  "));
    EXPECT_EQ(ListedExchanges(), QStringList{QStringLiteral("<Tous les fichiers (0)>")});
    main->EnableExportCommands();
    for (QAction* action : {main->tMIFMID, main->tShape, main->tDXF, main->tDXFParLot, main->tWKT, main->tKML})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
}

// An exchange refused for its system after a sheet read: the caption's
// count, the panel "Fichiers chargés" and its description name only the
// sheet drawn.
TEST_F(HeldData, AnExchangeRefusedForItsSystemIsNotListed)
{
    ReadEdab01(*main);
    QTemporaryDir folder;
    const QString refused = CopyOfEdab01(folder.path(), {}, "LAMBX");
    Ajoute(refused);
    // The error box, then the reading's own end: it added nothing.
    ASSERT_EQ(messages.Texts().size(), 2) << messages.Texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.Texts().first().startsWith(QStringLiteral("Lecture du Fichier ") + refused));
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("Aucun objet lu : rien n'a été ajouté au dessin"));
    EXPECT_EQ(main->Reader->ExchangePaths, QStringList{kEdab01});
    EXPECT_EQ(main->Reader->Headers.size(), 1u);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Velquen Lecture : E000AB01.THF   1/1"));
    EXPECT_EQ(ListedExchanges(), (QStringList{QStringLiteral("<Tous les fichiers (1)>"), kEdab01}));
    EXPECT_FALSE(main->Memo2->toPlainText().contains(refused)) << main->Memo2->toPlainText().toStdString();
    main->EnableExportCommands();
    for (QAction* action : {main->tMIFMID, main->tShape, main->tDXF, main->tWKT})
        EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
}

namespace {

// The first vertex of the first polyline of the drawing.
QPointF FirstVertex()
{
    const LcHandle model = V->GetModelSpace();
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        if (lcPropGetInt(e, LC_PROP_ENT_TYPE) == LC_ENT_POLYLINE) {
            const LcHandle vertex = lcPlineGetVer(e, 0);
            return {lcPropGetFloat(vertex, LC_PROP_VER_X), lcPropGetFloat(vertex, LC_PROP_VER_Y)};
        }
    return {};
}

// geotools-EDAB01 without its vector members, its .GEO naming LAMB93.
const QStringList kVectorMembers{QStringLiteral("EDAB01S1.VEC"), QStringLiteral("EDAB01T1.VEC"),
                                 QStringLiteral("EDAB01T2.VEC"), QStringLiteral("EDAB01T3.VEC")};

} // namespace

// "Nouveau", "Oui", and in the selection dialog an exchange in Lambert 93
// whose vector members are missing: nothing is drawn. The Lambert II sheet
// then added into the empty drawing keeps its own coordinates: the failed
// exchange left no system behind.
TEST_F(HeldData, AnExchangeThatGaveNothingLeavesNoSystem)
{
    ReadEdab01(*main);
    const QPointF asRead = FirstVertex();
    ASSERT_FALSE(asRead.isNull());
    QTemporaryDir folder;
    const QString broken = CopyOfEdab01(folder.path(), kVectorMembers, "LAMB93");
    messages.Answer(platform::mrYes);
    WithExchangeChosen(*main, broken, [this] { main->FicNewExecute(); });
    ASSERT_FALSE(messages.Texts().isEmpty());
    EXPECT_TRUE(messages.Texts().last().endsWith(QStringLiteral("Aucun objet lu : rien n'a été ajouté au dessin")))
        << messages.Texts().join(u'|').toStdString();
    EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty());
    messages.Clear();
    Ajoute(kEdab01);
    for (const QString& text : messages.Texts())
        EXPECT_FALSE(text.contains(QStringLiteral("converties"))) << text.toStdString();
    EXPECT_EQ(main->Reader->DataSystem, QStringLiteral("LAMB2"));
    EXPECT_EQ(main->Reader->DataSystemName(), QStringLiteral("LT 2"));
    EXPECT_EQ(FirstVertex(), asRead);
}

namespace {

struct stBatchReadingCase {
    const char* name;
    bool withSheet;  // geotools-EDAB01 read after the broken exchange
};
void PrintTo(const stBatchReadingCase& c, std::ostream* os)
{
    *os << c.name;
}

class BatchReadingHeld : public HeldData, public ::testing::WithParamInterface<stBatchReadingCase> {};

} // namespace

// "Lancer l'éxécution" of a model that reads an exchange whose vector
// members are missing (then, in one case, a sheet), without export: only
// what was read is listed, with its own header and exchange number; a phase
// that read nothing says so in its report, and the main window then holds
// no exchange and offers no export.
TEST_P(BatchReadingHeld, ListsOnlyWhatItRead)
{
    QTemporaryDir folder;
    const QString broken = CopyOfEdab01(folder.path(), kVectorMembers, "LAMB2");
    QStringList lines{QStringLiteral("Lire=") + broken};
    if (GetParam().withSheet)
        lines << QStringLiteral("Lire=") + kEdab01;
    lines << QStringLiteral("Export=SANS");
    RunAfterAReading(lines);
    const QString report = QString::fromLatin1(ReadFile(TempFolder + QStringLiteral("/Rapport-Essai.TXT")));
    if (!GetParam().withSheet) {
        EXPECT_TRUE(main->Reader->ExchangePaths.isEmpty()) << main->Reader->ExchangePaths.join(u'|').toStdString();
        EXPECT_TRUE(main->Reader->Headers.empty());
        EXPECT_EQ(main->windowTitle(), kProductName + QStringLiteral(" :   Sans Nom  "));
        EXPECT_EQ(ListedExchanges(), QStringList{QStringLiteral("<Tous les fichiers (0)>")});
        for (QAction* action : {main->tMIFMID, main->tShape, main->tDXF, main->tDXFParLot, main->tWKT, main->tVEC})
            EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("Aucun objet lu : rien n'a ")))
            << report.toStdString();
        return;
    }
    EXPECT_EQ(main->Reader->ExchangePaths, QStringList{kEdab01});
    EXPECT_EQ(main->Reader->ExchangeStates, QStringLiteral("1"));
    ASSERT_EQ(main->Reader->Headers.size(), 1u);
    EXPECT_EQ(main->Reader->Headers[0]->Path, kEdab01);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Velquen Lecture : E000AB01.THF   1/1"));
    EXPECT_EQ(ListedExchanges(), (QStringList{QStringLiteral("<Tous les fichiers (1)>"), kEdab01}));
    // The sheet's entities are exchange 0's, the one the list names.
    const LcHandle first = lcBlockGetFirstEnt(V->GetModelSpace());
    ASSERT_NE(first, 0u);
    EXPECT_EQ(EntGetXData(first, QStringLiteral("LOT")), QStringLiteral("0"));
    EXPECT_FALSE(report.contains(QStringLiteral("Aucun objet lu"))) << report.toStdString();
}

const stBatchReadingCase kBatchReadings[] = {{"TheBrokenExchangeAlone", false}, {"TheBrokenExchangeThenASheet", true}};
INSTANTIATE_TEST_SUITE_P(Models, BatchReadingHeld, ::testing::ValuesIn(kBatchReadings),
                         [](const ::testing::TestParamInfo<stBatchReadingCase>& info) { return std::string(info.param.name); });
