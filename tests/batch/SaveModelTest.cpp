// SaveModelTest.cpp: the lines SaveModel writes, byte for byte, for a
// reference window state under each of the nine export radios, and the
// rules around them: the output-folder check, the default representation
// table, the parameter files of the MIF MID and SHAPE exports, the filter
// and precoded-index lines, a model without entries.
#include "tests/batch/BatchFixture.h"

#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"

#include <QRegularExpression>
#include <QTest>

using namespace batchfixture;

namespace {

// The active document, its destination system WGS84 (the library's -2).
class WithDocument {
public:
    WithDocument() : document(nullptr)
    {
        document.Conversion.DestIndex = -2;
        previous = V;
        V = &document;
    }
    ~WithDocument() { V = previous; }

private:
    ccVec document;
    ccVec* previous = nullptr;
};

struct ExportCase {
    const char* name;
    const char* radio;
    QStringList block; // the export block, written from the table
    QString ficParam;  // line 20's value; "{S}" stands for the settings folder
};

class SaveModelReference : public batchfixture::BatchTest, public ::testing::WithParamInterface<ExportCase> {
protected:
    // The reference state: standard mode, window shown, three entries, the
    // options, an output folder, a filter, no representation table and no
    // parameter file yet.
    void SetReference()
    {
        window->rbNormal->setChecked(true);
        window->ckInVisible->setChecked(false);
        window->ckJauge->setChecked(true);
        window->AddFile(QStringLiteral("/données/été/E000AB01.THF"));
        window->AddFile(QStringLiteral("Rep :/données/lots"));
        window->AddFile(QStringLiteral("SerieRep :/données/séries/s1"));
        window->ckDepart->setChecked(true);
        window->aeDepart->setText(QStringLiteral("25"));
        window->ckForce->setChecked(true);
        window->ckConcat->setChecked(true);
        window->ckDecompose->setChecked(true);
        window->ckNoplan->setChecked(true);
        window->aeFichier->setText(QStringLiteral("Plan"));
        window->ckFiltre->setChecked(true);
        window->aeFiltre->setText(QStringLiteral("/données/Lot.FIL"));
        window->ckPrecodee->setChecked(true);
        window->cbSysDest->setCurrentIndex(window->cbSysDest->findText(QStringLiteral("LT 93  _ "), Qt::MatchStartsWith));
        window->eFicParam->clear();
        window->FileDLX->blockSignals(true);
        window->FileDLX->clear();
        window->FileDLX->blockSignals(false);
    }
};

const QString kOut = QStringLiteral("/données/sortie");

} // namespace

TEST_P(SaveModelReference, WritesTheLinesOfTheTableInOrder)
{
    WithDocument document;
    SetReference();
    auto* radio = window->findChild<QRadioButton*>(QLatin1String(GetParam().radio));
    ASSERT_NE(radio, nullptr);
    radio->setChecked(true);
    const QString path = Model(QStringLiteral("Reference.MDL"));
    ASSERT_TRUE(window->SaveModel(path, kOut));

    QStringList expected{QStringLiteral("Ver=QRX1.01"),
                         QStringLiteral("Mode=NORMAL"),
                         QStringLiteral("Invisible=NON"),
                         QStringLiteral("Jauge=OUI"),
                         QString(),
                         QStringLiteral("SYS=LT 93"),
                         QStringLiteral("Lire=/données/été/E000AB01.THF"),
                         QStringLiteral("LireRep=/données/lots"),
                         QStringLiteral("LireSerie=/données/séries/s1"),
                         QString()};
    for (const QString& line : GetParam().block)
        expected << QString(line).replace(QStringLiteral("{O}"), kOut);
    expected << QStringLiteral("INSEE=1") << QStringLiteral("DEPART=25") << QStringLiteral("Force=1")
             << QStringLiteral("Souligne=0") << QStringLiteral("Concat=1") << QStringLiteral("COMMUNE=0")
             << QStringLiteral("Decompose=1") << QStringLiteral("NUMERO_PLAN=1") << QStringLiteral("Repertoire=") + kOut
             << QStringLiteral("FileDLX=") + SettingsFolder + QStringLiteral("/Defaut.dlx")
             << QStringLiteral("FicParam=") + QString(GetParam().ficParam).replace(QStringLiteral("{S}"), SettingsFolder)
             << QStringLiteral("FiltreOk=1") << QStringLiteral("Filtre=/données/Lot.FIL") << QStringLiteral("INDEXPRECODE=1");
    EXPECT_EQ(ReadBytes(path), AnsiLines(expected));
    EXPECT_TRUE(messages.Messages().empty()) << messages.Texts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.Requests().empty());
    // The corrections show in the window.
    EXPECT_EQ(window->FileDLX->text(), SettingsFolder + QStringLiteral("/Defaut.dlx"));
}

INSTANTIATE_TEST_SUITE_P(
    Radios, SaveModelReference,
    ::testing::Values(
        ExportCase{"Sans", "rbSansExport", {QStringLiteral("Export=Sans")}, QString()},
        ExportCase{"MifMid", "rbMIFMID", {QStringLiteral("Export=MIF-MID")}, QStringLiteral("{S}/ParamMIFMID.MFI")},
        ExportCase{"Shape", "rbShape", {QStringLiteral("Export=SHAPE"), QStringLiteral("Repertoire={O}")},
                   QStringLiteral("{S}/ParamSHAPE.SHI")},
        ExportCase{"Dxf12", "rbDXF12",
                   {QStringLiteral("Export=DXF12"), QStringLiteral("Fichier=Plan"), QStringLiteral("Repertoire={O}")}, QString()},
        ExportCase{"Dxf14", "rbDXF14",
                   {QStringLiteral("Export=DXF14"), QStringLiteral("Fichier=Plan"), QStringLiteral("Repertoire={O}")}, QString()},
        ExportCase{"Dxf2000", "rbDXF2000",
                   {QStringLiteral("Export=DXF2000"), QStringLiteral("Fichier=Plan"), QStringLiteral("Repertoire={O}")},
                   QString()},
        ExportCase{"Dwg12", "rbDWG12", {QStringLiteral("Export=DWG12"), QStringLiteral("Fichier=Plan")}, QString()},
        ExportCase{"Dwg14", "rbDWG14", {QStringLiteral("Export=DWG14"), QStringLiteral("Fichier=Plan")}, QString()},
        ExportCase{"Dwg2000", "rbDWG2000", {QStringLiteral("Export=DWG2000"), QStringLiteral("Fichier=Plan")}, QString()}),
    [](const auto& info) { return std::string(info.param.name); });

using SaveModel = batchfixture::BatchTest;

// The parameter file of a MIF MID or SHAPE model is the window's default
// file of that export (.MFI, .SHI) unless it already names one; the
// legacy names ParamMIFMID.ini and ParamSHAPE.ini are gone after start-up.
TEST_F(SaveModel, ParameterFileCorrectedToTheExportsDefaultFile)
{
    window->eFicParam->setText(QStringLiteral("/p/ParamMIFMID.ini"));
    window->rbMIFMID->setChecked(true);
    EXPECT_EQ(window->eFicParam->text(), SettingsFolder + QStringLiteral("/ParamMIFMID.MFI"));
    window->eFicParam->setText(QStringLiteral("/p/Lot.mfi"));
    ASSERT_TRUE(window->SaveModel(Model(QStringLiteral("a.MDL")), kOut));
    EXPECT_TRUE(ModelLines(Model(QStringLiteral("a.MDL"))).contains(QStringLiteral("FicParam=/p/Lot.mfi")));
    window->eFicParam->setText(QStringLiteral("/p/Lot.MFI"));
    window->rbShape->setChecked(true);
    EXPECT_EQ(window->eFicParam->text(), SettingsFolder + QStringLiteral("/ParamSHAPE.SHI"));
    window->eFicParam->setText(QStringLiteral("/p/ParamSHAPE.ini"));
    ASSERT_TRUE(window->SaveModel(Model(QStringLiteral("b.MDL")), kOut));
    EXPECT_TRUE(ModelLines(Model(QStringLiteral("b.MDL"))).contains(QStringLiteral("FicParam=") + SettingsFolder + QStringLiteral("/ParamSHAPE.SHI")));
}

// cbSysDest lists "Non défini" and the program's systems. A new model shows
// "Non défini", whatever destination the active drawing displays, until the
// user chooses one or a model is loaded; a model saves what the window
// shows; a model without SYS shows "Non défini" and leaves the reader
// without destination.
TEST_F(SaveModel, ANewModelShowsNoDestinationAModelItsOwn)
{
    WithDocument document; // its destination WGS84
    ASSERT_GT(window->cbSysDest->count(), 2);
    EXPECT_EQ(window->cbSysDest->itemText(0), QStringLiteral("Non défini"));
    EXPECT_EQ(window->cbSysDest->itemText(1), QStringLiteral("WGS84 _ Longitude Latitude"));
    EXPECT_NE(window->cbSysDest->findText(QStringLiteral("LT 2+  _ "), Qt::MatchStartsWith), -1);
    const QString path = Model(QStringLiteral("Sys.MDL"));
    const auto savedSystem = [&] {
        EXPECT_TRUE(window->SaveModel(path, kOut));
        return ModelLines(path).filter(QRegularExpression(QStringLiteral("^SYS="))).join(u'|');
    };
    window->show();
    EXPECT_EQ(window->cbSysDest->currentText(), QStringLiteral("Non défini"));
    EXPECT_EQ(savedSystem(), QStringLiteral("SYS="));
    window->hide();
    V->Conversion.SetDestSystem(QStringLiteral("LT 2"));
    window->show();
    EXPECT_EQ(window->ShownSystem(), QString());

    // The user's choice stays from one showing to the next.
    window->cbSysDest->setCurrentIndex(window->cbSysDest->findText(QStringLiteral("LT 2  _ "), Qt::MatchStartsWith));
    window->hide();
    window->show();
    EXPECT_EQ(window->ShownSystem(), QStringLiteral("LT 2"));
    QTest::keyClick(window->cbSysDest, Qt::Key_Home);
    EXPECT_EQ(window->cbSysDest->currentText(), QStringLiteral("Non défini"));
    window->hide();
    window->show();
    EXPECT_EQ(window->cbSysDest->currentText(), QStringLiteral("Non défini"));
    EXPECT_EQ(savedSystem(), QStringLiteral("SYS="));

    // A model shows its own system, that very one ("LT 2+" also holds
    // "LT 2"), and saves it again.
    ASSERT_EQ(window->LoadModel(WriteModel(QStringLiteral("Deux.MDL"), {QStringLiteral("Ver=QRX1.01"), QStringLiteral("SYS=LT 2")})), 0);
    EXPECT_EQ(window->ShownSystem(), QStringLiteral("LT 2"));
    EXPECT_EQ(reader->TargetSystem, QStringLiteral("LT 2"));
    EXPECT_EQ(savedSystem(), QStringLiteral("SYS=LT 2"));

    // Without SYS: none, neither shown nor kept by the reader.
    ASSERT_EQ(window->LoadModel(WriteModel(QStringLiteral("Sans.MDL"), {QStringLiteral("Ver=QRX1.01")})), 0);
    EXPECT_EQ(window->cbSysDest->currentText(), QStringLiteral("Non défini"));
    EXPECT_TRUE(reader->TargetSystem.isEmpty());
    EXPECT_EQ(savedSystem(), QStringLiteral("SYS="));
    window->hide();
    window->show();
    EXPECT_EQ(window->cbSysDest->currentText(), QStringLiteral("Non défini")) << "a loaded model is no new model";
}

// Without a filter box no "Filtre" line, without the precoded box no
// INDEXPRECODE line; with no entries the two empty lines follow each other,
// and the model reads back with an empty file list.
TEST_F(SaveModel, OptionalLinesAndNoEntries)
{
    window->aeFiltre->setText(QStringLiteral("/f/Lot.FIL"));
    window->FileDLX->setText(QStringLiteral("/r/Table.DLX"));
    messages.Clear();
    const QString path = Model(QStringLiteral("Vide.MDL"));
    ASSERT_TRUE(window->SaveModel(path, kOut));
    const QStringList lines = ModelLines(path);
    EXPECT_EQ(lines.mid(0, 8), (QStringList{QStringLiteral("Ver=QRX1.01"), QStringLiteral("Mode=NORMAL"),
                                            QStringLiteral("Invisible=OUI"), QStringLiteral("Jauge=OUI"), QString(),
                                            QStringLiteral("SYS="), QString(), QStringLiteral("Export=Sans")}));
    EXPECT_EQ(lines.last(), QStringLiteral("FiltreOk=0"));
    EXPECT_TRUE(lines.filter(QStringLiteral("Filtre=")).isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("INDEXPRECODE")).isEmpty());
    EXPECT_TRUE(lines.contains(QStringLiteral("FileDLX=/r/Table.DLX")));

    window->AddFile(QStringLiteral("/d/E000AB01.THF"));
    EXPECT_EQ(window->LoadModel(path), 0);
    EXPECT_EQ(window->lbFic->count(), 0);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Aucun Fichier sélectionné"));
}

// An export with an empty output folder opens the output-folder dialog;
// still without a folder, the documents folder is written after the warning,
// and the window keeps its empty caption. "Pas d'export" checks nothing.
TEST_F(SaveModel, OutputFolderCheck)
{
    window->rbSansExport->setChecked(true);
    ASSERT_TRUE(window->SaveModel(Model(QStringLiteral("s.MDL")), QString()));
    EXPECT_TRUE(dialogs.Requests().empty());
    EXPECT_TRUE(ModelLines(Model(QStringLiteral("s.MDL"))).contains(QStringLiteral("Repertoire=")));

    window->rbDXF12->setChecked(true);
    window->Label2->clear();
    dialogs.Cancel();
    ASSERT_TRUE(window->SaveModel(Model(QStringLiteral("d.MDL")), QString()));
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].title, QStringLiteral("Répertoire de sortie"));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text,
              QStringLiteral("ATTENTION : le repertoire de sortie n'est pas défini, export dans ") + documents);
    EXPECT_EQ(messages.Messages()[0].caption, QStringLiteral("Modèles"));
    EXPECT_EQ(ModelLines(Model(QStringLiteral("d.MDL"))).filter(QStringLiteral("Repertoire=")),
              (QStringList{QStringLiteral("Repertoire=") + documents, QStringLiteral("Repertoire=") + documents}));
    EXPECT_EQ(window->Label2->text(), QString());

    // A folder chosen in the dialog is written and shown.
    messages.Clear();
    dialogs.Choose(Home(QStringLiteral("sortie")));
    ASSERT_TRUE(window->SaveModel(Model(QStringLiteral("e.MDL")), QString()));
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_TRUE(ModelLines(Model(QStringLiteral("e.MDL"))).contains(QStringLiteral("Repertoire=") + Home(QStringLiteral("sortie"))));
    EXPECT_EQ(window->Label2->text(), Home(QStringLiteral("sortie")));
    EXPECT_EQ(window->CurrentFolder, Home(QStringLiteral("sortie")));
}

// A model that cannot be written gives the error box and no file.
TEST_F(SaveModel, AFileThatCannotBeWrittenIsReported)
{
    const QString path = Home(QStringLiteral("no/such/folder/a.MDL"));
    EXPECT_FALSE(window->SaveModel(path, kOut));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Impossible d'écrire le fichier ") + path});
    EXPECT_FALSE(QFileInfo::exists(path));
}
