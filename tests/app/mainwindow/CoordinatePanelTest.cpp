// CoordinatePanelTest.cpp: the panel "Système de Coordonnées" over the real
// conversion library: the exchange's system selected for every EDIGEO code,
// the source-change warning, and the conversion of a whole real drawing
// checked against PROJ's cs2cs, with its messages, its relabelling of the
// reader's system and the entities the library cannot convert.
#include "tests/app/AppFixture.h"
#include "tests/QtPrinters.h"

#include "app/mainwindow/NavBar.h"
#include "batch/BatchWindow.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/Polylines.h"
#include "edigeo/Reader.h"
#include "edigeo/RefSystems.h"
#include "export_gis/mif/FMIFMID.h"
#include "export_gis/sql/FWKT.h"
#include "export_other/kml/FKML.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryFile>
#include <QTextStream>

#include <cmath>
#include <map>

namespace {

using namespace apptest;

// Used by Read() and also written into the batch models, so a batch run reads the same exchange as
// the direct tests.
const QString kEdab01 = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");

// A position in the plane, in the unit of the drawing's current system: metres in the Lambert
// systems, degrees in WGS84. Elevations are not compared.
struct Vertex {
    double x;
    double y;
};

class CoordinatePanel : public MainWindowTest {
protected:
    // Adds one entry to each of the reader's three parallel lists, then sets the mode before
    // reading. The exchange is in LAMB2, which the panel shows as "LT 2", and the tests start from
    // there.
    void Read()
    {
        main->Reader->ExchangePaths << kEdab01;
        main->Reader->ExchangeArchives << QString();
        main->Reader->ExchangeStates += u'0';
        main->Reader->SetMode(1);
        main->Reader->ReadLots(0);
    }
    // Chooses the destination whose system name is name, as the user does.
    void ChooseDestination(const QString& name)
    {
        // Compares the whole trimmed part before the underscore, so an entry such as "LT 93 _
        // Lambert 93" matches "LT 93" and nothing shorter or longer does.
        for (int i = 0; i < main->cbSysDest->count(); ++i)
            if (main->cbSysDest->itemText(i).section(u'_', 0, 0).trimmed() == name) {
                main->cbSysDest->setCurrentIndex(i);
                // Qt sends activated only for a user's choice, not for setCurrentIndex, so it is
                // emitted by hand to run the panel's handler.
                emit main->cbSysDest->activated(i);
                return;
            }
        // Records the failure without ending the test; the checks that follow then run with the
        // destination unchanged.
        ADD_FAILURE() << "no destination " << name.toStdString();
    }
    // The exchange read, panel 2 shown, "LT 93" chosen: the vertices then.
    std::map<LcHandle, std::vector<Vertex>> ReadForLambert93()
    {
        // The exchange is read before panel 2 opens, because opening the panel selects the source
        // from the system the reader holds.
        Read();
        main->navBar->SetActivePanel(2);
        ChooseDestination(QStringLiteral("LT 93"));
        return Vertices();
    }
    static QString SystemOf(const QComboBox* list) { return list->currentText().section(u'_', 0, 0).trimmed(); }

    // The drawing is in WGS84 and everything takes it so: no question of an
    // undefined source, the panel's and the status bar's source, the
    // cursor's degrees shown as they are, the MIF/MID and SQL formats and
    // KML's source list.
    void ExpectDrawingInWgs84()
    {
        // Callers clear the messages just before they reopen panel 2, so any text found here was
        // raised by that opening.
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
        EXPECT_EQ(SystemOf(main->cbSysSource), QStringLiteral("WGS84"));
        EXPECT_EQ(V->Conversion.GetSourceSystem(), QStringLiteral("WGS84"));
        EXPECT_EQ(main->Reader->DataSystemName(), QStringLiteral("WGS84"));
        main->ckConvert->setChecked(true);
        // setChecked does not emit clicked, so the handler is called directly, here and when the
        // box is cleared again.
        main->ckConvertClick();
        double x = 0, y = 0;
        // The source and the displayed system are both WGS84, a case for which ConvertPoint is
        // expected to answer -2 instead of converting. The point is given as longitude, then
        // latitude.
        EXPECT_EQ(V->Conversion.ConvertPoint(5.8, 49.3, x, y), -2) << "degrees are not converted again";
        main->ckConvert->setChecked(false);
        main->ckConvertClick();
        TFMIFMID mif(*main->Reader);
        mif.InitForm();
        EXPECT_EQ(mif.Edit1->text(), QStringLiteral("WGS84"));
        EXPECT_EQ(mif.CbFormat->currentText(), QStringLiteral("WGS84"));
        TFWKT sql(*main->Reader);
        EXPECT_EQ(sql.CbFormat->currentText(), QStringLiteral("4326 WGS 84"));
        QComboBox kml;
        // The hook is tested before it is called, so a hook that was never installed fails the
        // assertion and is not called through null.
        ASSERT_TRUE(KmlSourceSystems && KmlSourceSystems(&kml));
        EXPECT_EQ(SystemOf(&kml), QStringLiteral("WGS84"));
    }

    // Every polyline vertex of the model space, by polyline.
    std::map<LcHandle, std::vector<Vertex>> Vertices() const
    {
        // Keyed by entity handle and therefore walked in handle order. The tests rely on
        // conversion keeping the handles: they look up the same key before and after, and line up
        // the flattened points with the cs2cs results.
        std::map<LcHandle, std::vector<Vertex>> all;
        const LcHandle model = V->GetModelSpace();
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
            if (lcPropGetInt(e, 3026) != LC_ENT_POLYLINE)
                continue;
            // Makes the entry even if the polyline yields no vertex, so the size of the map is the
            // number of polylines in the model space.
            auto& list = all[e];
            const int count = cPline(e).GetPointCount();
            LcHandle v = lcPlineGetVer(e, 0);
            // Stops at the point count or at a zero handle, whichever comes first.
            for (int k = 0; k < count && v; ++k, v = lcPlineGetNextVer(e, v))
                list.push_back({lcPropGetFloat(v, LC_PROP_VER_X), lcPropGetFloat(v, LC_PROP_VER_Y)});
        }
        return all;
    }
    int FilledPolylines() const
    {
        int filled = 0;
        const LcHandle model = V->GetModelSpace();
        // Counts polylines whose bool property 3312 is set, the fill flag; the Lambert 93 test
        // compares the number before and after conversion.
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
            if (lcPropGetInt(e, 3026) == LC_ENT_POLYLINE && lcPropGetBool(e, 3312))
                ++filled;
        return filled;
    }
};

// What cs2cs makes of the points, in order.
std::vector<Vertex> Cs2cs(const QString& from, const QString& to, const std::vector<Vertex>& points)
{
    QProcess process;
    // Six decimals in both directions keep rounding far below the 1 cm tolerance of the
    // comparison.
    process.start(QStringLiteral("/usr/bin/cs2cs"), {QStringLiteral("-f"), QStringLiteral("%.6f"), from,
                                                      QStringLiteral("+to"), to});
    // Without the tool the result is empty, and the caller's size check fails before any point is
    // compared.
    if (!process.waitForStarted())
        return {};
    QByteArray input;
    for (const Vertex& p : points)
        input += QByteArray::number(p.x, 'f', 6) + ' ' + QByteArray::number(p.y, 'f', 6) + '\n';
    process.write(input);
    // cs2cs reads until its input ends; without closing the channel it would keep waiting and the
    // call below would run into its two-minute limit.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    std::vector<Vertex> result;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        // Output fields are separated by tabs and spaces, which simplified() turns into single
        // spaces. The first two are the converted position; the empty piece after the last newline
        // has fewer than two fields and is skipped.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2)
            result.push_back({fields[0].toDouble(), fields[1].toDouble()});
    }
    return result;
}

TEST_F(CoordinatePanel, SelectLotSystemSelectsEachCodesOwnSystem)
{
    QStringList codes{QStringLiteral("LAMB1"), QStringLiteral("LAMB2"), QStringLiteral("LAMB3"),
                      QStringLiteral("LAMB4"), QStringLiteral("LAMBE"), QStringLiteral("LAMB93")};
    // Adds LAMBCC42 to LAMBCC50, nine codes after the six above, so fifteen are checked.
    for (int zone = 42; zone <= 50; ++zone)
        codes << QStringLiteral("LAMBCC%1").arg(zone);
    ASSERT_GT(main->cbSysSource->count(), 1);
    EXPECT_EQ(main->cbSysSource->itemText(0), QStringLiteral("WGS84 _ Longitude Latitude"));
    for (const QString& code : codes) {
        // The code is set directly without reading an exchange, since the selection depends on
        // this value alone.
        main->Reader->DataSystem = code;
        const QString label = ProjectionName(code, 0);
        // With no entry selected the list's text is empty, so an empty label would match a
        // selection that had failed.
        ASSERT_FALSE(label.isEmpty()) << code.toStdString();
        // Clears the choice of the previous round, so that it cannot satisfy the check for this
        // code.
        main->cbSysSource->setCurrentIndex(-1);
        main->SelectLotSystem(main->cbSysSource);
        EXPECT_EQ(SystemOf(main->cbSysSource), label) << code.toStdString();
        EXPECT_EQ(V->Conversion.GetSourceSystem(), label) << code.toStdString();
        EXPECT_EQ(main->cbSysDest->currentIndex(), 0);
    }
}

TEST_F(CoordinatePanel, AnsweringNoToTheSourceWarningRestoresTheExchangesSystem)
{
    Read();
    ASSERT_EQ(main->Reader->DataSystem, QStringLiteral("LAMB2"));
    main->navBar->SetActivePanel(2);
    ASSERT_EQ(SystemOf(main->cbSysSource), QStringLiteral("LT 2"));
    EXPECT_TRUE(messages.Texts().isEmpty());
    for (int i = 0; i < main->cbSysSource->count(); ++i)
        if (main->cbSysSource->itemText(i).startsWith(QStringLiteral("LT 93 "))) {
            main->cbSysSource->setCurrentIndex(i);
            // No answer is queued for the question this raises, and the test counts on that being
            // taken as a no. The handler then puts the list and the conversion back to LT 2, which
            // is checked below.
            emit main->cbSysSource->activated(i);
        }
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("ATTENTION vous changez le Système d'origine des données\n"
                                                           "Voulez vous quand même le modifier ?")});
    EXPECT_EQ(SystemOf(main->cbSysSource), QStringLiteral("LT 2"));
    EXPECT_EQ(V->Conversion.GetSourceSystem(), QStringLiteral("LT 2"));
}

TEST_F(CoordinatePanel, WholeDrawingGoesToLambert93AsCs2csSays)
{
    Read();
    main->navBar->SetActivePanel(2);
    ASSERT_EQ(main->navBar->ActivePanel(), 2);
    ChooseDestination(QStringLiteral("LT 93"));
    EXPECT_EQ(main->Reader->TargetSystem, QStringLiteral("LT 93"));
    const auto before = Vertices();
    const int filled = FilledPolylines();
    ASSERT_GT(filled, 0);
    // Flattened in map order; the loop further down walks the same map with one running index, so
    // expected[k] belongs to the k-th vertex.
    std::vector<Vertex> flat;
    for (const auto& [entity, list] : before)
        flat.insert(flat.end(), list.begin(), list.end());
    // EPSG:27562 is the Lambert II zone on the old French datum and EPSG:2154 is Lambert 93,
    // matching LT 2 and LT 93, so PROJ gives an independent reference for the conversion.
    const std::vector<Vertex> expected = Cs2cs(QStringLiteral("EPSG:27562"), QStringLiteral("EPSG:2154"), flat);
    ASSERT_EQ(expected.size(), flat.size());

    // Queued before the click, because the question is asked and answered inside it.
    messages.Answer(platform::mrYes);
    main->Button17->click();
    ASSERT_EQ(messages.Texts().size(), 1) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(messages.Texts().front(),
              QStringLiteral("Vous êtes sur le point de changer le système de coordonnées\nLT 2 ==> LT 93\n"
                             "NOTA : Les trames seront supprimées\n Vous êtes sûr de vouloir changer les coordonnées ?"));
    const auto after = Vertices();
    ASSERT_EQ(after.size(), before.size());
    std::size_t k = 0;
    double worst = 0.0;
    for (const auto& [entity, list] : before) {
        const auto found = after.find(entity);
        ASSERT_NE(found, after.end());
        // Equal vertex counts per entity also keep k in step with the reference points; a lost
        // vertex would shift the comparisons after it.
        ASSERT_EQ(found->second.size(), list.size());
        for (const Vertex& moved : found->second) {
            // Keeps the largest error on either axis over the whole drawing, so one check against
            // the tolerance covers each vertex.
            worst = std::max({worst, std::fabs(moved.x - expected[k].x), std::fabs(moved.y - expected[k].y)});
            ++k;
        }
    }
    EXPECT_LT(worst, 0.01) << "every vertex converted once, within 1 cm";
    EXPECT_EQ(FilledPolylines(), filled) << "the fills follow the rings";
    EXPECT_EQ(main->Reader->DataSystem, QStringLiteral("LAMB93"));
    EXPECT_EQ(SystemOf(main->cbSysSource), QStringLiteral("LT 93"));
    EXPECT_EQ(V->Conversion.GetSourceSystem(), QStringLiteral("LT 93"));
    EXPECT_EQ(main->navBar->ActivePanel(), 0);
    EXPECT_FALSE(main->ckConvert->isChecked());
    EXPECT_EQ(V->Conversion.ShowConverted, 0);
    EXPECT_TRUE(main->PanelJauge->isHidden());

    // The same lists again: nothing left to convert.
    messages.Clear();
    // The source list now shows LT 93, the same as the destination still chosen, so the button
    // gives a message and converts nothing.
    main->Button17->click();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Les Systèmes Origine et Destination doivent être différents")});
}

TEST_F(CoordinatePanel, AnEntityTheLibraryRefusesIsCountedAndLeftAsItWas)
{
    ReadForLambert93();
    // A hatch goes, as the question announces.
    const LcHandle hatch = lcBlockAddHatch(V->GetModelSpace(), QStringLiteral("SOLID"), QString(), 1, 0);
    lcHatchBoundStart(hatch);
    for (auto [x, y] : {std::pair{877400.0, 72300.0}, {877410.0, 72300.0}, {877410.0, 72310.0}})
        lcHatchBoundPoint(hatch, x, y);
    lcHatchBoundEnd(hatch);
    cPline far;
    ASSERT_NE(far.Add(V->GetModelSpace(), 0, 0, 0), 0u);
    // Coordinates of 1e12 metres lie far outside what the projection can handle, which makes the
    // library refuse this one polyline.
    far.AddVertex(0, 1e12, 1e12, 0.0);
    far.AddVertex(0, 1e12 + 5, 1e12, 0.0);
    // Taken after the far polyline is added, so that it is part of the count used at the end.
    const auto before = Vertices();
    messages.Answer(platform::mrYes);
    main->Button17->click();
    ASSERT_EQ(messages.Texts().size(), 2);
    EXPECT_EQ(messages.Texts().at(1), QStringLiteral("Conversion incomplète : 1 objet(s) non converti(s)"));
    // The removed hatch is counted apart: it adds to HatchesRemoved and not to the list of
    // unconverted objects, which holds just the far polyline.
    ASSERT_EQ(V->LastConversion.Unconverted.size(), 1u);
    EXPECT_EQ(V->LastConversion.Unconverted.front(), far.Handle());
    EXPECT_EQ(V->LastConversion.HatchesRemoved, 1);
    bool hatchLeft = false;
    for (LcHandle e = lcBlockGetFirstEnt(V->GetModelSpace()); e; e = lcBlockGetNextEnt(V->GetModelSpace(), e))
        hatchLeft |= lcPropGetInt(e, 3026) == LC_ENT_HATCH;
    EXPECT_FALSE(hatchLeft);
    const auto after = Vertices();
    // An exact comparison: a refused entity must keep its coordinates untouched.
    EXPECT_EQ(after.at(far.Handle()).front().x, 1e12);
    int moved = 0;
    for (const auto& [entity, list] : before)
        if (entity != far.Handle() && !list.empty() && list.front().x != after.at(entity).front().x)
            ++moved;
    // All polylines but the far one must have moved, so one refusal does not stop the conversion
    // of the others.
    EXPECT_EQ(moved, int(before.size()) - 1);
}

TEST_F(CoordinatePanel, AConicZoneComesBackAndWgs84StaysTheSource)
{
    Read();
    main->navBar->SetActivePanel(2);
    ChooseDestination(QStringLiteral("CC45"));
    messages.Answer(platform::mrYes);
    main->Button17->click();
    // After the conversion the reader holds the exchange code of the new system, which lets the
    // panel select CC45 as the source when it is opened again.
    EXPECT_EQ(main->Reader->DataSystem, QStringLiteral("LAMBCC45"));
    messages.Clear();
    main->navBar->SetActivePanel(2);
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(SystemOf(main->cbSysSource), QStringLiteral("CC45"));

    main->cbSysDest->setCurrentIndex(0);
    // Entry 0 is WGS84, as the source list shows once the conversion is done.
    emit main->cbSysDest->activated(0);
    messages.Answer(platform::mrYes);
    main->Button17->click();
    // WGS84 leaves the reader without a system code. The checks at the end make sure that this
    // empty code is not taken for an undefined source.
    EXPECT_EQ(main->Reader->DataSystem, QString());
    EXPECT_EQ(SystemOf(main->cbSysSource), QStringLiteral("WGS84"));
    // Leaving for panel 1 and coming back runs the opening of panel 2 again, where a question
    // about the source would appear; the messages are cleared in between to catch only that one.
    main->navBar->SetActivePanel(1);
    messages.Clear();
    main->navBar->SetActivePanel(2);
    ExpectDrawingInWgs84();
}

// After a batch run that converted the drawing to WGS84, every place that
// names or uses the drawing's system takes WGS84: the panel's source, the
// status bar, the export windows' formats and KML's source.
TEST_F(CoordinatePanel, ABatchRunToWgs84LeavesTheDrawingLabelledWgs84)
{
    Read();
    main->navBar->SetActivePanel(2);
    EXPECT_EQ(SystemOf(main->cbSysSource), QStringLiteral("LT 2"));
    const QString model = ModelsFolder + QStringLiteral("/Wgs.MDL");
    QFile file(model);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A small model with CRLF line ends: convert to WGS84, read the exchange and export nothing.
    file.write(QStringLiteral("Ver=QRX1.01\r\nMode=NORMAL\r\nSYS=WGS84\r\nLire=%1\r\nExport=Sans\r\n").arg(kEdab01).toLatin1());
    // Closed before the run, so that the text is on disk when the batch window reads the model.
    file.close();
    auto* batch = dynamic_cast<TFRecord*>(main->Reader->BatchWindow.get());
    ASSERT_NE(batch, nullptr);
    batch->RunBatch({model});
    const auto vertices = Vertices();
    ASSERT_FALSE(vertices.empty());
    // Degrees stay below 180, while the Lambert coordinates of this exchange are far larger, so
    // one value is enough to show that the conversion took place.
    EXPECT_LT(std::fabs(vertices.begin()->second.front().x), 180.0) << "degrees";
    main->navBar->SetActivePanel(1);
    messages.Clear();
    main->navBar->SetActivePanel(2);
    ExpectDrawingInWgs84();
}

// The status bar's display of WGS84 coordinates is no choice of a system for
// the data: a new batch model shows "Non défini", saves no system, and its
// run leaves the drawing in its own.
TEST_F(CoordinatePanel, TheDisplayedSystemIsNoDestinationOfAModel)
{
    Read();
    main->navBar->SetActivePanel(2);
    main->ckConvert->setChecked(true);
    main->ckConvertClick();
    // Confirms the setup: showing converted coordinates does set WGS84 as the conversion's
    // destination, the very value a new model must not pick up.
    ASSERT_EQ(V->Conversion.GetDestSystem(), QStringLiteral("WGS84"));
    ASSERT_EQ(V->Conversion.ShowConverted, 1);
    auto* batch = dynamic_cast<TFRecord*>(main->Reader->BatchWindow.get());
    ASSERT_NE(batch, nullptr);
    batch->show();
    EXPECT_EQ(batch->cbSysDest->currentText(), QStringLiteral("Non défini"));
    batch->hide();
    const QString model = ModelsFolder + QStringLiteral("/Nouveau.MDL");
    batch->lbFic->addItem(kEdab01);
    batch->rbNormal->setChecked(true);
    batch->rbSansExport->setChecked(true);
    ASSERT_TRUE(batch->SaveModel(model, ModelsFolder));
    QFile file(model);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The line ends on both sides make the match exact: a system name after the equals sign would
    // break it.
    EXPECT_TRUE(file.readAll().contains("\r\nSYS=\r\n"));
    file.close();
    batch->RunBatch({model});
    const auto after = Vertices();
    ASSERT_FALSE(after.empty());
    // A WGS84 longitude could not pass 180, so a value above 1000 shows that the run left the
    // drawing in metres.
    EXPECT_GT(after.begin()->second.front().x, 1000.0) << "metres, as read";
    EXPECT_EQ(main->Reader->DataSystem, QStringLiteral("LAMB2"));
}

TEST_F(CoordinatePanel, AnsweringNoChangesNothing)
{
    const auto before = ReadForLambert93();
    messages.Answer(platform::mrNo);
    main->Button17->click();
    EXPECT_EQ(messages.Texts().size(), 1);
    const auto after = Vertices();
    // Compared exactly, since answering no must leave the coordinates as they were read.
    EXPECT_EQ(after.begin()->second.front().x, before.begin()->second.front().x);
    EXPECT_EQ(main->Reader->DataSystem, QStringLiteral("LAMB2"));
}

// The conversion tests' stand-in library (systems "A" and "B", no NTF grid)
// in a program folder of the test's own, without "gr3df97a.txt".
class CoordinatePanelWithoutGrid : public CoordinatePanel {
protected:
    void BeforeMainWindow() override
    {
        program = std::make_unique<ProgramFolderCopy>(QStringList{QStringLiteral("libvelconv.so")});
        QFile::link(QStringLiteral(VELQUEN_TEST_CONV_STUB), program->File(QStringLiteral("libvelconv.so")));
    }
    void TearDown() override
    {
        // The main window goes first and the program folder it was started from afterwards.
        CoordinatePanel::TearDown();
        program.reset();
    }
    std::unique_ptr<ProgramFolderCopy> program;
};

TEST_F(CoordinatePanelWithoutGrid, ALambert93DestinationWarnsThenGoesOn)
{
    ASSERT_EQ(V->Conversion.GetSystemName(0), QStringLiteral("A")) << "the stand-in is loaded";
    ASSERT_EQ(main->cbSysSource->count(), 3);
    main->cbSysSource->setCurrentIndex(1);
    main->cbSysDest->setCurrentIndex(2);
    main->Reader->TargetSystem = QStringLiteral("LT 93");
    messages.Answer(platform::mrNo);
    main->Button17->click();
    // The order matters: the warning comes first and does not stop the command, which still asks
    // its usual question.
    EXPECT_EQ(messages.Texts(),
              (QStringList{QStringLiteral("Fichier grille 'gr3df97a.txt' non trouvé\n"
                                          "La précision de la transformation n'est pas assurée (>1m)\n"
                                          "Vous pouvez télécharger ce fichier sur le site de l'IGN"),
                           QStringLiteral("Vous êtes sur le point de changer le système de coordonnées\nA ==> B\n"
                                          "NOTA : Les trames seront supprimées\n Vous êtes sûr de vouloir changer "
                                          "les coordonnées ?")}));

    // Another destination text: no warning.
    messages.Clear();
    main->Reader->TargetSystem = QStringLiteral("B");
    messages.Answer(platform::mrNo);
    main->Button17->click();
    EXPECT_EQ(messages.Texts().size(), 1);
}

} // namespace
