// DxfPerExchangeTest.cpp: one DXF file per loaded exchange (the eight
// sheets of commune 25354, read from copies of their archives): each file
// holds its sheet's entities only, under prefix names, automatic names and
// the prefix form of an exchange without automatic name; archive exchanges
// are written beside their archive; two exchanges giving one name; a reading
// without entities writes no file. The extents correction gives each file
// the extents of what it holds, whatever the main view shows and whatever
// the locale.
#include "tests/export_other/dxf/DxfFixture.h"

#include "edigeo/NothingExported.h"

#include <QCheckBox>
#include <QProgressBar>
#include <QLocale>

#include <clocale>

using namespace dxffixture;

namespace {

using platform::mrNo;
using platform::mrYes;

// Exports real exchanges to one DXF file each and compares what the readers find in the files with
// what the drawing holds for the same exchange. A test copies its exchanges, reads them into the
// reader, then either drives the window through Export or calls SetBatchParameters, which takes
// folder, prefix and extension as arguments and returns the summary text. Export queues its
// scripted answers before the click, in the order the window asks for them. Confirmation and
// Summary pick boxes by position, so they hold for one export since the messages were last
// cleared.
class DxfPerExchange : public DxfTest {
protected:
    // The per-exchange export through the window: prefix names (the dialog
    // answers name) or, without name, automatic names into folder.
    void Export(const QString& name, const QString& folder, bool corel = false)
    {
        TFormDXF& form = MakeWindow();
        form.ckUnParLot->setChecked(true);
        form.ckCOREL->setChecked(corel);
        // The first box asks about automatic names: Yes leads to a folder choice, No to a file
        // dialog whose name supplies the prefix. An answer queued in another order would go to the
        // wrong box.
        if (name.isEmpty()) {
            messages.Answer(mrYes);
            dialogs.Choose(folder);
        } else {
            messages.Answer(mrNo);
            dialogs.Choose(name, 1);
        }
        // Accepts the list of files about to be created; without it nothing would be written.
        messages.Answer(mrYes);
        form.Button1Click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }

    // The texts of the confirmation and of the summary box.
    QString Confirmation() const { return Texts().value(1); }
    // Text 0 is the question about automatic names, so the confirmation is 1 and the summary 2.
    // value() gives an empty string when a box never came, which fails the comparison instead of
    // reading past the list.
    QString Summary() const { return Texts().value(2); }

    // Zooms the main view in, away from the drawing's extents.
    void ZoomIn()
    {
        for (int i = 0; i < 4; ++i)
            lcWndExeCommand(Window(), LC_CMD_ZOOM_401, 0);
    }

    static QString Saved(const QString& file) { return QStringLiteral("Fichier : ") + file + QStringLiteral(" Sauvegardé\n"); }
};

TEST_F(DxfPerExchange, EightSheetsGiveEightFilesWithTheirOwnEntities)
{
    const QList<RealExchange> sheets = Copies(Sheets25354());
    ASSERT_EQ(sheets.size(), 8);
    Read(sheets);
    ASSERT_EQ(reader->ExchangePaths.size(), 8);
    // The typed name counts up to its first "."; the files go beside the
    // first exchange's archive whatever folder the dialog showed.
    Export(Out(QStringLiteral("P.x.DXF")), QString());
    const QString folder = QFileInfo(sheets.first().archive).path() + u'/';
    // Both sides go through cleanPath because folder ends in a slash and the dialog's folder may
    // not.
    EXPECT_EQ(QDir::cleanPath(dialogs.Requests().at(0).initialFolder), QDir::cleanPath(folder));
    EXPECT_EQ(dialogs.Requests().at(0).title, QStringLiteral("Préfixe des noms de fichiers Dxf/DWG"));
    QStringList files;
    QString listed, summary;
    for (int i = 0; i < 8; ++i) {
        const QString base = QFileInfo(sheets[i].thf).completeBaseName();
        // Prefix, position in the reader's list, then the base name of the THF file: "P.x.DXF" is
        // cut to "P", so sheet 0 gives P-0-E000AB01.DXF. The position keeps the names distinct
        // even if two base names were equal.
        files.append(folder + QStringLiteral("P-%1-").arg(i) + base + QStringLiteral(".DXF"));
        listed += files.back() + u'\n';
        summary += Saved(files.back());
    }
    EXPECT_EQ(QFileInfo(files.first()).fileName(), QStringLiteral("P-0-E000AB01.DXF"));
    EXPECT_EQ(Confirmation(), QStringLiteral("Les fichiers DXF suivant vont être créés\nLes fichiers existants seront remplacés\n") +
                                  listed + QStringLiteral("\nOn continue"));
    EXPECT_EQ(Summary(), QStringLiteral("Fichiers exportés\n") + summary);
    // The folder typed in the dialog must receive nothing, as the files went beside the archive.
    EXPECT_TRUE(FilesIn(output.path()).isEmpty());

    const std::map<QString, DxfRead> reads = ReadDxf(files, {QStringLiteral("--entities")});
    const QSet<QString> parcels = ParcelLayers();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(sheets[i].folder.toStdString());
        const DxfRead& read = reads.at(files[i]);
        ExpectSound(read, files[i]);
        // ExchangeCounts selects exchange i in the drawing that is still loaded and adds the
        // hatches of filled and hatched rings. An entity lost, or one taken from a neighbouring
        // sheet, changes a layer's count.
        EXPECT_EQ(read.PerLayer(), ExchangeCounts(i));
        // ClosedOn reads the entity list, hence the --entities option above. ParcelRings gives -1
        // for a sheet it does not know, so a missing reference fails here instead of passing
        // unseen.
        EXPECT_EQ(ClosedOn(read, parcels), ParcelRings(sheets[i].Column()));
    }
}

TEST_F(DxfPerExchange, AutomaticNamesAndCorrectedExtentsUnderAFrenchLocale)
{
    const FrenchLocale french;
    const QList<RealExchange> sheets = Copies({drawingfixture::ExchangeNamed(QStringLiteral("geotools-EDAB01")),
                                                drawingfixture::ExchangeNamed(QStringLiteral("edigeotogeojson-38004-0B02")),
                                                drawingfixture::ExchangeNamed(QStringLiteral("qgiscadastre-25354-ZD01"))});
    Read(sheets);
    ASSERT_EQ(reader->ExchangePaths.size(), 3);
    ZoomIn();
    // The first export leaves ckCOREL off and so keeps the extents the engine wrote; they are the
    // reference for the corrected files of the second export.
    QTemporaryDir plain;
    Export(QString(), plain.path());
    // Drops the first export's boxes; otherwise Confirmation would still return the text at
    // position 1 from that run.
    messages.Clear();
    // MakeWindow builds the new window before it releases the old one, so the reset keeps two
    // windows from existing together.
    window.reset();
    Export(QString(), output.path(), true);
    QStringList files, plainFiles;
    QString listed;
    for (int i = 0; i < 3; ++i) {
        const QString name = reader->SheetNames.value(i);
        ASSERT_FALSE(name.isEmpty());
        files.append(output.filePath(name + QStringLiteral(".DXF")));
        plainFiles.append(QDir(plain.path()).filePath(name + QStringLiteral(".DXF")));
        // With automatic names the confirmation lists bare file names, while the prefix form lists
        // full paths.
        listed += name + QStringLiteral(".DXF\n");
    }
    EXPECT_EQ(Confirmation(), QStringLiteral("Les fichiers DXF suivant vont être créés\nLes fichiers existants seront remplacés\n") +
                                  listed + QStringLiteral("\nOn continue"));
    const std::map<QString, DxfRead> reads = ReadDxf(files + plainFiles, {}, true);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i].toStdString());
        const DxfRead& read = reads.at(files[i]);
        const DxfRead& engine = reads.at(plainFiles[i]);
        ExpectSound(read, files[i]);
        ASSERT_TRUE(read.hasExtents && engine.hasExtents && read.hasSpan);
        // k is 0 for X and 1 for Y. span holds the two minima, then the two maxima, so for Y the
        // pair is span[1] and span[3]. The tolerance of 1e-3 covers the rounding to three
        // decimals, which moves a value by at most 0.0005.
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(read.extmin[k], engine.extmin[k], 1e-3);
            EXPECT_NEAR(read.extmax[k], engine.extmax[k], 1e-3);
            EXPECT_LE(read.extmin[k], read.span[k] + 1e-3);
            EXPECT_GE(read.extmax[k], read.span[2 + k] - 1e-3);
        }
        EXPECT_EQ(read.PerLayer(), ExchangeCounts(i));
    }
    // Sheets of two communes: each file has its own extents, not those of
    // the whole drawing.
    const auto& a = reads.at(files[0]);
    const auto& b = reads.at(files[1]);
    // Adds the shift in minimum X to the shift in maximum Y. Had both files been given the extents
    // of the whole drawing, the sum would be 0.
    EXPECT_GT(std::fabs(a.extmin[0] - b.extmin[0]) + std::fabs(a.extmax[1] - b.extmax[1]), 1.0);
}

TEST_F(DxfPerExchange, CorrectedExtentsOfOneFileWithoutTextsAreItsBoundingBox)
{
    const FrenchLocale french;
    Read(Copies({drawingfixture::ExchangeNamed(QStringLiteral("qgiscadastre-25354-AB01"))}));
    // Only lines and surfaces stay visible.
    for (cDefinition* definition : reader->Classes.InKeyOrder())
        if (definition->Layer && definition->Kind != 3 && definition->Kind != 4)
            cLayer(definition->Layer).SetVisible(false);
    ZoomIn();
    const QString plain = Out(QStringLiteral("PLAIN.DXF"));
    const QString file = Out(QStringLiteral("X.DXF"));
    dialogs.Choose(plain, 1);
    // ckUnParLot is left alone here, so the export writes one file and asks only for its name.
    MakeWindow().Button1Click();
    window.reset();
    TFormDXF& form = MakeWindow();
    form.ckCOREL->setChecked(true);
    dialogs.Choose(file, 1);
    form.Button1Click();
    const std::map<QString, DxfRead> reads = ReadDxf({file, plain}, {}, true);
    const DxfRead& read = reads.at(file);
    ExpectSound(read, file);
    ASSERT_TRUE(read.hasExtents && read.hasBox && reads.at(plain).hasExtents);
    // The loop below would pass without checking anything if the file held no entities.
    EXPECT_TRUE(read.counts.size() > 0);
    for (const auto& [layer, types] : read.counts)
        EXPECT_EQ(types.count(QStringLiteral("TEXT")) + types.count(QStringLiteral("INSERT")), 0u) << layer.toStdString();
    // Equality with the box is asked for only because texts and inserts are gone. The test on
    // sheets with texts asks instead that the extents enclose the span.
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(read.extmin[k], read.box[k], 1e-3);
        EXPECT_NEAR(read.extmax[k], read.box[2 + k], 1e-3);
        EXPECT_NEAR(read.extmin[k], reads.at(plain).extmin[k], 1e-3);
        EXPECT_NEAR(read.extmax[k], reads.at(plain).extmax[k], 1e-3);
    }
    // The "." whatever the locale: the header holds no ",".
    const QByteArray bytes = ReadBytes(file);
    // The 80 bytes from the name on reach past the coordinates of $EXTMIN, where a decimal comma
    // from the French locale would show.
    const qsizetype at = bytes.indexOf("$EXTMIN");
    EXPECT_FALSE(bytes.mid(at, 80).contains(','));
}

TEST_F(DxfPerExchange, AnExchangeWithoutAutomaticNameTakesThePrefixForm)
{
    const QList<RealExchange> copies =
        Copies({drawingfixture::ExchangeNamed(QStringLiteral("geotools-EDAB01")),
                drawingfixture::ExchangeNamed(QStringLiteral("qgiscadastre-25354-ZD01"))});
    Read(copies);
    ASSERT_EQ(reader->SheetNames.size(), 2);
    // The shared exchanges all have one: the first is made to have none.
    ASSERT_FALSE(reader->SheetNames.value(0).isEmpty());
    // Only the entry is emptied, not removed, so the second exchange keeps its position and its
    // automatic name.
    reader->SheetNames[0].clear();
    Export(QString(), output.path());
    QStringList expected;
    for (int i = 0; i < 2; ++i) {
        const QString sheet = reader->SheetNames.value(i);
        // With no prefix typed, the prefix form starts directly with the dash: "-0-E000AB01.DXF".
        expected.append(sheet.isEmpty() ? QStringLiteral("-%1-").arg(i) + QFileInfo(copies[i].thf).completeBaseName() + QStringLiteral(".DXF")
                                        : sheet + QStringLiteral(".DXF"));
    }
    // FilesIn returns its names sorted, so the expected list has to be in order as well.
    expected.sort();
    EXPECT_EQ(FilesIn(output.path()), expected);
    EXPECT_EQ(expected.filter(QStringLiteral("-0-E000AB01.DXF")).size(), 1);
}

TEST_F(DxfPerExchange, TwoExchangesGivingOneNameGetANumber)
{
    const RealExchange sheet = drawingfixture::ExchangeNamed(QStringLiteral("qgiscadastre-25354-ZD01"));
    RealExchange second = sheet;
    // Copies names each target folder after this field. The suffix gives the same sheet two
    // archives, which the reader loads as two exchanges.
    second.folder += QStringLiteral("-bis");
    Read(Copies({sheet, second}));
    ASSERT_EQ(reader->ExchangePaths.size(), 2);
    const QString name = reader->SheetNames.value(0);
    ASSERT_FALSE(name.isEmpty());
    ASSERT_EQ(reader->SheetNames.value(1).toUpper(), name.toUpper());
    QString result;
    TFormDXF batch(*reader);
    // An empty prefix with 0 gives automatic names. The extension is passed in lower case, yet the
    // files are expected with ".DXF".
    batch.SetBatchParameters(output.path(), QString(), result, 0, QStringLiteral(".dxf"));
    const QString first = output.filePath(name + QStringLiteral(".DXF"));
    const QString next = output.filePath(name + QStringLiteral("_2.DXF"));
    EXPECT_EQ(result, QStringLiteral("Fichiers exportés\n") + Saved(first) + Saved(next));
    const std::map<QString, DxfRead> reads = ReadDxf({first, next}, {});
    ExpectSound(reads.at(first), first);
    ExpectSound(reads.at(next), next);
    // Both files come from the same sheet, so equal counts show that the second export was
    // complete and did not just reserve a name.
    EXPECT_EQ(reads.at(first).PerLayer(), reads.at(next).PerLayer());
}

TEST_F(DxfPerExchange, NamesFromDataStayInTheTargetFolder)
{
    Read(Copies({drawingfixture::ExchangeNamed(QStringLiteral("qgiscadastre-25354-ZD01"))}));
    reader->SheetNames[0] = QStringLiteral("../..\\x/../EVIL");
    // Two levels deep so that a name climbing out still lands inside the test's own folder, where
    // it can be seen. If the backslash counts as a separator, the name resolves to the output
    // folder; if it is an ordinary character, it resolves to "a". Both are checked below.
    const QDir target(output.filePath(QStringLiteral("a/b")));
    ASSERT_TRUE(QDir().mkpath(target.path()));
    QString result;
    TFormDXF batch(*reader);
    batch.SetBatchParameters(target.path(), QString(), result, 0, QStringLiteral(".DXF"));
    const QStringList written = FilesIn(target.path());
    ASSERT_EQ(written.size(), 1) << result.toStdString();
    EXPECT_FALSE(written.at(0).contains(u'/'));
    EXPECT_TRUE(written.at(0).endsWith(QLatin1String("EVIL.DXF"))) << written.at(0).toStdString();
    EXPECT_TRUE(FilesIn(output.filePath(QStringLiteral("a"))).isEmpty());
    EXPECT_TRUE(FilesIn(output.path()).isEmpty());
}

TEST_F(DxfPerExchange, ATargetThatCannotBeWrittenIsReportedAndTheOthersGoOn)
{
    const QList<RealExchange> copies = Copies(Sheets25354().mid(0, 2));
    Read(copies);
    const QString blocked = output.filePath(QStringLiteral("P-0-E000AB01.DXF"));
    ASSERT_TRUE(QDir().mkpath(blocked)); // a folder where the file should go
    QString result;
    TFormDXF batch(*reader);
    // With 1 and the prefix "P" the files take the prefix form but go into the folder given here,
    // not beside the archive.
    batch.SetBatchParameters(output.path(), QStringLiteral("P"), result, 1, QStringLiteral(".DXF"));
    const QString next = output.filePath(QStringLiteral("P-1-E000AK01.DXF"));
    EXPECT_EQ(result, QStringLiteral("Fichiers exportés\nFichier : ") + blocked + QStringLiteral(" Erreur à l'écriture\n") +
                          Saved(next));
    // Lists plain files only, so the blocking folder does not appear, and a leftover temporary
    // file would.
    EXPECT_EQ(FilesIn(output.path()), QStringList{QStringLiteral("P-1-E000AK01.DXF")});
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    const DxfRead read = ReadDxf({next}, {})[next];
    ExpectSound(read, next);
    // The index is the exchange's position in the reader, which stays 1 although this is the only
    // file written.
    EXPECT_EQ(read.PerLayer(), ExchangeCounts(1));
}

TEST_F(DxfPerExchange, TheStatusBarNamesEachStep)
{
    Read(Copies({drawingfixture::ExchangeNamed(QStringLiteral("qgiscadastre-25354-ZD01"))}));
    Export(Out(QStringLiteral("P.DXF")), QString());
    const QString file = QFileInfo(reader->ExchangeArchives.at(0)).path() + QStringLiteral("/P-0-E000ZD01.DXF");
    // With a single exchange the sequence appears once, in order. Some steps recur, such as "Purge
    // des Layers", so a step added, dropped or moved in the export must be changed here too.
    EXPECT_EQ(window->StepTexts,
              (QStringList{QStringLiteral("Purge des Layers"), QStringLiteral("Vérif Type ligne"),
                           QStringLiteral("Purge des Données"), QStringLiteral("Purge des Layers"),
                           QStringLiteral("Regénération"), QStringLiteral("Sauvegarde de :") + file,
                           QStringLiteral("Création nouveau dessin"), QStringLiteral("Copie des données"),
                           QStringLiteral("Transfert des données"), QStringLiteral("Regénération"),
                           QStringLiteral("Sauvegarde"), QStringLiteral("Dé-sélectionne"),
                           QStringLiteral("Supprime dessin temporaire")}));
    EXPECT_FALSE(window->Circ->isVisible());
    EXPECT_FALSE(window->Progress->isVisible());
}

TEST_F(DxfPerExchange, TheOneFileNameOfAnArchiveExchangeLiesBesideItsArchive)
{
    const QList<RealExchange> copies = Copies({drawingfixture::ExchangeNamed(QStringLiteral("qgiscadastre-25354-ZD01"))});
    Read(copies);
    TFormDXF& form = MakeWindow();
    // Cancelling ends the export at the dialog; only the name it proposes matters here. That name
    // joins the archive's folder to the THF base name and has no extension.
    dialogs.Cancel();
    form.Button1Click();
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests().at(0).fileName, QFileInfo(copies.at(0).archive).path() + QStringLiteral("/E000ZD01"));
    EXPECT_EQ(dialogs.Requests().at(0).filterIndex, 1);
}

TEST_F(DxfPerExchange, NothingToWriteGivesNoFile)
{
    // Every layer hidden: no class ticked, and the entry point says so.
    Read(Copies({drawingfixture::ExchangeNamed(QStringLiteral("qgiscadastre-25354-ZD01"))}));
    TFormDXF& form = MakeWindow();
    // Ticked first because Qt signals a check box only when its state changes: unticking a box
    // that is already clear would leave the layers as they were.
    form.CheckBox1->setChecked(true);
    form.CheckBox1->setChecked(false);
    QString result;
    form.SetBatchParameters(output.path(), QStringLiteral("P"), result, 0, QStringLiteral(".DXF"));
    // The message replaces the whole summary, unlike an exchange without entities, which gets its
    // own line in it.
    EXPECT_EQ(result, kNoClassSelected);
    EXPECT_TRUE(FilesIn(output.path()).isEmpty());
}

TEST_F(DxfPerExchange, AReducedReadingGivesNoFile)
{
    reader->SetMode(2);
    const QList<RealExchange> copies = Copies(Sheets25354().mid(0, 2));
    Read(copies);
    // Mode 2 must leave the model space empty, otherwise the export would have something to write
    // and the test would prove nothing.
    ASSERT_EQ(lcBlockGetFirstEnt(Model()), 0);
    Export(Out(QStringLiteral("P.DXF")), QString());
    QString expected = QStringLiteral("Fichiers exportés\n");
    const QString folder = QFileInfo(copies.first().archive).path() + u'/';
    // Every exchange gets its line even though no file is made. Both paths use the first archive's
    // folder, the target of the prefix form.
    for (int i = 0; i < 2; ++i)
        expected += QStringLiteral("Fichier : ") + folder + QStringLiteral("P-%1-").arg(i) +
                    QFileInfo(copies[i].thf).completeBaseName() + QStringLiteral(".DXF non créé : aucune entité à exporter\n");
    EXPECT_EQ(Summary(), expected);
    // The archive copy lies in this folder too, so only DXF names are looked for.
    EXPECT_TRUE(FilesIn(folder).filter(QStringLiteral(".DXF")).isEmpty());
}

} // namespace
