// Batch runs that draw: what the drawing and the output files hold, read
// back by GDAL and ezdxf: the change of coordinate system against cs2cs,
// the objects of each entry and of each series folder against OGR's own
// reading, the shapefile and DXF exports, and what an unattended run shows.
#include "BatchDrawingFixture.h"

#include "tests/RecentFiles.h"
#include "tests/edigeo/ExchangeFixture.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/DataString.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Attributes.h"
#include "edigeo/JaugeFeedback.h"
#include "edigeo/NothingExported.h"
#include "edigeo/ObjectClasses.h"
#include "export_gis/shape/FSHP.h"

#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

#include <clocale>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

using namespace batchfixture;

namespace {

const QString kParcels = QStringLiteral("H_11_4_0");

// The OGR layers of each class file the exports write (its dictionary
// label): SYMBLIM and TPOINT share theirs.
const std::map<QString, QStringList> kLayersOfLabel = {
    {QStringLiteral("H_11_4_0"), {QStringLiteral("PARCELLE_id")}},
    {QStringLiteral("E_2_1_0"), {QStringLiteral("BATIMENT_id")}},
    {QStringLiteral("I_2_4_0"), {QStringLiteral("BORNE_id")}},
    {QStringLiteral("Z_1_0_1"), {QStringLiteral("SYMBLIM_id"), QStringLiteral("TPOINT_id")}},
    {QStringLiteral("A_1_0_5"), {QStringLiteral("ZONCOMMUNI_id")}},
    {QStringLiteral("Z_1_0_2"), {QStringLiteral("TLINE_id")}},
    {QStringLiteral("H_1_6_0"), {QStringLiteral("COMMUNE_id")}},
    {QStringLiteral("H_1_7_0"), {QStringLiteral("LIEUDIT_id")}},
    {QStringLiteral("H_11_1_0"), {QStringLiteral("SECTION_id")}},
    {QStringLiteral("H_11_2_0"), {QStringLiteral("SUBDSECT_id")}},
    {QStringLiteral("H_11_5_0"), {QStringLiteral("SUBDFISC_id")}},
    {QStringLiteral("D_1_0_8"), {QStringLiteral("TRONFLUV_id")}},
    {QStringLiteral("A_1_0_0"), {QStringLiteral("TRONROUTE_id")}},
    {QStringLiteral("Z_1_0_3"), {QStringLiteral("TSURF_id")}},
    {QStringLiteral("H_11_8_0"), {QStringLiteral("NUMVOIE_id")}},
    {QStringLiteral("I_1_0_0"), {QStringLiteral("PTCANV_id")}},
};

// OGR's objects per label for an exchange column of ogr-reference.md
// (labels without objects left out).
std::map<QString, int> OgrObjectsPerLabel(const QString& column)
{
    const auto counts = exchangefixture::OgrLayerCounts();
    std::map<QString, int> result;
    for (const auto& [label, layers] : kLayersOfLabel) {
        int n = 0;
        for (const QString& layer : layers)
            n += counts.value(layer).value(column);
        if (n > 0)
            result[label] = n;
    }
    return result;
}

// The features of each class file of an output folder, by label.
std::map<QString, int> FeaturesPerLabel(const OutputRead& read, const QString& extension)
{
    std::map<QString, int> result;
    for (auto it = read.files.begin(); it != read.files.end(); ++it)
        if (it.key().endsWith(extension, Qt::CaseInsensitive) && kLayersOfLabel.count(QFileInfo(it.key()).completeBaseName()))
            result[QFileInfo(it.key()).completeBaseName()] = it->count;
    return result;
}

void ExpectSilent(const OutputRead& read)
{
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    ASSERT_FALSE(read.files.isEmpty());
    for (auto it = read.files.begin(); it != read.files.end(); ++it)
        EXPECT_TRUE(it->messages.isEmpty()) << it.key().toStdString() << ": " << it->messages.join(u'\n').toStdString();
}

using Points = std::vector<std::pair<double, double>>;

// The vertices of the parcels' outlines in the active document, in drawing
// order; with an exchange number, those of that exchange ("LOT") only.
Points ParcelVertices(const cEDIGEO& reader, int exchange = -1)
{
    Points points;
    const LcHandle model = V->GetModelSpace();
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
        if (EntType(e) != LC_ENT_POLYLINE || reader.ClassCodeOf(e) != kParcels)
            continue;
        if (exchange >= 0 && EntGetXData(e, QStringLiteral("LOT")) != QString::number(exchange))
            continue;
        cPline pline(e);
        for (int32_t i = 0; i < pline.GetPointCount(); ++i)
            points.emplace_back(pline.GetVertexX(i), pline.GetVertexY(i));
    }
    return points;
}


// The names of the windows shown while a run goes (sampled on every pass
// through the event loop).
class ShownWindows {
public:
    ShownWindows()
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            ++passes;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    names.insert(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                           : w->objectName());
        });
        timer.start();
    }
    // The names but the progress window's, which a run may show.
    QStringList Others() const
    {
        QStringList others;
        for (const QString& name : names)
            if (name != QLatin1String("TJauge") && name != QLatin1String("QWidget"))
                others.append(name);
        return others;
    }
    QTimer timer;
    QSet<QString> names;
    int passes = 0;
};

class RunBatchDrawing : public BatchDrawingTest {
protected:
    // A stopped run asks nothing and says it stopped.
    void ExpectStopTold()
    {
        ASSERT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(messages.Messages().front().kind, platform::MessageKind::Information);
        EXPECT_TRUE(messages.Messages().front().text.startsWith(QStringLiteral("Transfert interrompu par l'utilisateur\n")))
            << messages.Messages().front().text.toStdString();
    }
    // The MIF-MID models of these tests count and read objects: their
    // parameter file sends no texts.
    QString Model(const QString& name, const QStringList& lines)
    {
        QStringList model = QStringList{kVer} + lines;
        if (lines.contains(QStringLiteral("Export=MIF-MID")) && lines.filter(QStringLiteral("FicParam=")).isEmpty())
            model << NoTextsLine();
        return WriteModel(name, model);
    }
};

} // namespace

// A NORMAL model with "SYS=LT 93" over a Lambert II exchange: every vertex
// of the drawing lies within 1 mm of cs2cs's answer for the vertex as read,
// and the pairs written declare Lambert-93.
TEST_F(RunBatchDrawing, ChangeOfSystemAgreesWithCs2csWithinAMillimetre)
{
    const QString asRead = Model(QStringLiteral("Lu.MDL"), {QStringLiteral("Lire=") + Edab01()});
    Run({asRead});
    const Points before = ParcelVertices(*reader);
    ASSERT_GT(before.size(), 1000u);
    EXPECT_FALSE(Joined(ReportLines(QStringLiteral("Rapport-Lu.TXT"))).contains(QStringLiteral("Changement")));

    const QString out = Home(QStringLiteral("l93"));
    const QString converted = Model(QStringLiteral("L93.MDL"), {QStringLiteral("Lire=") + Edab01(), QStringLiteral("SYS=LT 93"),
                                                                QStringLiteral("Export=MIF-MID"),
                                                                QStringLiteral("Repertoire=") + out});
    Run({converted});
    const QStringList report = ReportLines(QStringLiteral("Rapport-L93.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("Sys Coord Source =LT 2  Sys Coord Destination =LT 93")));
    EXPECT_TRUE(report.contains(QStringLiteral("Changement de système de coordonnées de LT 2 vers LT 93")))
        << Joined(report).toStdString();
    EXPECT_TRUE(report.filter(QStringLiteral("non converties")).isEmpty());
    EXPECT_EQ(reader->DataSystem, QStringLiteral("LAMB93"));

    const Points after = ParcelVertices(*reader);
    const Points expected = ThroughCs2cs(before, QStringLiteral("EPSG:27562"), QStringLiteral("EPSG:2154"));
    ASSERT_EQ(after.size(), before.size());
    ASSERT_EQ(expected.size(), before.size()) << "cs2cs answered every point";
    EXPECT_LT(WorstDistance(after, expected), 0.001) << "metres";

    const OutputRead read = ReadOutput(out);
    ExpectSilent(read);
    for (auto it = read.files.begin(); it != read.files.end(); ++it)
        EXPECT_TRUE(it->wkt.contains(QStringLiteral("ID[\"EPSG\",2154]"))) << it.key().toStdString();
}

// The data converted by an entry are in the destination system from then
// on: a second change of system in the same entry finds them there and
// converts nothing again.
TEST_F(RunBatchDrawing, ASecondChangeOfSystemInTheEntryConvertsNothingAgain)
{
    Run({Model(QStringLiteral("L93.MDL"), {QStringLiteral("Lire=") + Edab01(), QStringLiteral("SYS=LT 93")})});
    ASSERT_EQ(reader->DataSystem, QStringLiteral("LAMB93"));
    const Points once = ParcelVertices(*reader);
    ASSERT_GT(once.size(), 1000u);

    reader->TargetSystem = QStringLiteral("LT 93");
    ASSERT_TRUE(window->StartReport(ReportPath(QStringLiteral("Encore.TXT"))));
    window->ChangeCoordSystem();
    window->EndReport();
    EXPECT_EQ(ReportLines(QStringLiteral("Encore.TXT")),
              QStringList{QStringLiteral("Sys Coord Source =LT 93  Sys Coord Destination =LT 93")});
    EXPECT_EQ(ParcelVertices(*reader), once);
    EXPECT_EQ(reader->DataSystem, QStringLiteral("LAMB93"));
}

// A chain of two models, a loose exchange then an archive: each entry's
// pairs hold exactly its exchange's objects, as OGR counts them.
TEST_F(RunBatchDrawing, EachEntryWritesOnlyItsObjects)
{
    const QString out1 = Home(QStringLiteral("un"));
    const QString out2 = Home(QStringLiteral("deux"));
    const QString a = Model(QStringLiteral("A.MDL"), {QStringLiteral("Lire=") + Edab01(), QStringLiteral("Export=MIF-MID"),
                                                      QStringLiteral("Repertoire=") + out1});
    const QString b = Model(QStringLiteral("B.MDL"), {QStringLiteral("Lire=") + Ab01Sheet(), QStringLiteral("Export=MIF-MID"),
                                                      QStringLiteral("Repertoire=") + out2});
    const QString chain = WriteModel(QStringLiteral("AB.MDC"), {QStringLiteral("VerChaine=1"), QStringLiteral("Modele=") + a,
                                                               QStringLiteral("Modele=") + b});
    Run({chain});
    const OutputRead first = ReadOutput(out1);
    const OutputRead second = ReadOutput(out2);
    ExpectSilent(first);
    ExpectSilent(second);
    EXPECT_EQ(FeaturesPerLabel(first, QStringLiteral(".MIF")), OgrObjectsPerLabel(QStringLiteral("EDAB01")));
    EXPECT_EQ(FeaturesPerLabel(second, QStringLiteral(".MIF")), OgrObjectsPerLabel(QStringLiteral("25354-AB01")));
}

// MIF-MID, SHAPE and DXF 2000 as the three exports of one model, each in its
// folder, with their report lines; no window but the final question.
TEST_F(RunBatchDrawing, ThreeExportsOfOneModel)
{
    const QString mif = Home(QStringLiteral("mif"));
    const QString shp = Home(QStringLiteral("shp"));
    const QString dxf = Home(QStringLiteral("dxf"));
    const QString model = Model(QStringLiteral("Trois.MDL"), {QStringLiteral("Jauge=OUI"), QStringLiteral("Lire=") + Edab01(),
                                                             QStringLiteral("Export=MIF-MID"),
                                                             QStringLiteral("Repertoire=") + mif,
                                                             QStringLiteral("Export2=SHAPE"),
                                                             QStringLiteral("Repertoire2=") + shp,
                                                             QStringLiteral("Export3=DXF2000"),
                                                             QStringLiteral("Repertoire3=") + dxf,
                                                             QStringLiteral("Fichier=plan.dxf")});
    const LcHandle mainBefore = V->GetDrawing();
    window->ckJauge->setChecked(true);
    ShownWindows shown;
    Run({model});
    shown.timer.stop();
    EXPECT_GT(shown.passes, 0);
    EXPECT_TRUE(shown.Others().isEmpty()) << shown.Others().join(u' ').toStdString();
    ASSERT_EQ(messages.Messages().size(), 1u) << "only the final question";

    const QStringList report = ReportLines(QStringLiteral("Rapport-Trois.TXT"));
    const QString text = Joined(report);
    EXPECT_TRUE(report.contains(QStringLiteral("Transfert au format MIF MID dans le répertoire ") + mif)) << text.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Création ") + mif + QStringLiteral("/H_11_4_0.MIF OK")));
    EXPECT_TRUE(report.contains(QStringLiteral("Transfert au format SHAPE dans le répertoire ") + shp));
    EXPECT_TRUE(report.contains(QStringLiteral("Création de :") + shp + QStringLiteral("/H_11_4_0.shp /DBF /SHX")));
    EXPECT_TRUE(report.contains(QStringLiteral("Transfert au format DXF 2000 dans le répertoire ") + dxf));
    const QString dxfFile = dxf + QStringLiteral("/plan.DXF");
    EXPECT_TRUE(report.contains(QStringLiteral("Fichier :") + dxfFile + QStringLiteral(" créé avec succes")));
    EXPECT_FALSE(report.contains(QStringLiteral("Correction COREL")));

    const OutputRead mifRead = ReadOutput(mif);
    const OutputRead shpRead = ReadOutput(shp);
    ExpectSilent(mifRead);
    ExpectSilent(shpRead);
    const std::map<QString, int> expected = OgrObjectsPerLabel(QStringLiteral("EDAB01"));
    EXPECT_EQ(FeaturesPerLabel(mifRead, QStringLiteral(".MIF")), expected);
    EXPECT_EQ(FeaturesPerLabel(shpRead, QStringLiteral(".shp")), expected);

    // The DXF is the cleaning window's copy: the main drawing is neither
    // replaced nor saved, and the copy is no recent drawing.
    EXPECT_EQ(V->GetDrawing(), mainBefore);
    EXPECT_FALSE(testfiles::RecentDrawings().contains(dxfFile)) << qPrintable(testfiles::RecentDrawings().join(u' '));
    const OutputRead dxfRead = ReadOutput(dxf);
    ASSERT_TRUE(dxfRead.files.contains(QStringLiteral("plan.DXF"))) << QStringList(dxfRead.files.keys()).join(u' ').toStdString();
    const QJsonObject d = dxfRead.files.value(QStringLiteral("plan.DXF")).raw;
    EXPECT_EQ(d.value(QStringLiteral("audit")).toInt(-1), 0);
    EXPECT_GT(d.value(QStringLiteral("entities")).toInt(), 500);
    EXPECT_FALSE(BatchShapeInstance->isVisible());
    EXPECT_EQ(BatchShapeInstance->parent(), window);
}

// The exports of a batch entry over a drawing whose class layers are all
// hidden (no class ticked): each writes nothing, and the entry's report
// says so; no box.
TEST_F(RunBatchDrawing, WithNoClassShownEachExportWritesNothingAndTheReportSaysSo)
{
    reader->ExchangePaths << Edab01();
    reader->ExchangeArchives << QString();
    reader->ExchangeStates += u'0';
    reader->SetMode(1);
    reader->ReadLots(0);
    int hidden = 0;
    for (cDefinition* definition : reader->Classes.InKeyOrder())
        if (definition->Layer) {
            cLayer(definition->Layer).SetVisible(false);
            ++hidden;
        }
    ASSERT_GT(hidden, 10);
    const std::pair<const char*, QRadioButton*> exports[] = {
        {"mif", window->rbMIFMID}, {"shp", window->rbShape}, {"dxf", window->rbDXF2000}};
    for (const auto& [name, radio] : exports) {
        SCOPED_TRACE(name);
        const QString folder = Home(QString::fromLatin1(name));
        const QString report = Home(QString::fromLatin1(name) + QStringLiteral(".TXT"));
        radio->setChecked(true);
        window->Label2->setText(folder);
        window->aeFichier->setText(QStringLiteral("plan.dxf"));
        ASSERT_TRUE(window->StartReport(report));
        reader->BatchRunning = 1;
        window->ExportLots(QStringLiteral("Velquen"));
        reader->BatchRunning = 0;
        window->EndReport();
        const QStringList lines = platform::FromAnsi(ReadBytes(report)).split(QLatin1Char('\n'));
        EXPECT_EQ(lines.count(kNoClassSelected), 1) << Joined(lines).toStdString();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << qPrintable(QDir(folder).entryList(QDir::Files).join(u' '));
    }
    EXPECT_TRUE(messages.Messages().empty()) << qPrintable(messages.Texts().join(u'|'));
}

// COREL: the extents of the written file are rewritten to those of its
// entities; PARLOT: one file per exchange and no "Fichier :" line.
TEST_F(RunBatchDrawing, DxfCorelAndOneFilePerExchange)
{
    const QString corel = Home(QStringLiteral("corel"));
    const QString lots = Home(QStringLiteral("lots"));
    const QString a = Model(QStringLiteral("Corel.MDL"), {QStringLiteral("Lire=") + Edab01(), QStringLiteral("Export=DXF12"),
                                                          QStringLiteral("Repertoire=") + corel,
                                                          QStringLiteral("Fichier=plan"), QStringLiteral("COREL=1")});
    const QString b = Model(QStringLiteral("Lots.MDL"), {QStringLiteral("Lire=") + Edab01(), QStringLiteral("Lire=") + Ab01Sheet(),
                                                         QStringLiteral("Export=DXF14"),
                                                         QStringLiteral("Repertoire=") + lots, QStringLiteral("PARLOT=1"),
                                                         QStringLiteral("PREFIXE=feuille")});
    Run({a, b});
    const QStringList corelReport = ReportLines(QStringLiteral("Rapport-Corel.TXT"));
    const qsizetype saved = corelReport.indexOf(QStringLiteral("Fichier :") + corel + QStringLiteral("/plan.DXF créé avec succes"));
    ASSERT_GE(saved, 0) << Joined(corelReport).toStdString();
    EXPECT_EQ(corelReport.value(saved + 1), QStringLiteral("Correction COREL"));
    EXPECT_TRUE(corelReport.contains(QStringLiteral("Transfert au format DXF 12 dans le répertoire ") + corel));
    const OutputRead corelRead = ReadOutput(corel);
    const QJsonObject d = corelRead.files.value(QStringLiteral("plan.DXF")).raw;
    ASSERT_EQ(d.value(QStringLiteral("audit")).toInt(-1), 0) << corelRead.error.toStdString();
    const QJsonArray box = d.value(QStringLiteral("bbox")).toArray();
    const QJsonArray extmin = d.value(QStringLiteral("extmin")).toArray();
    const QJsonArray extmax = d.value(QStringLiteral("extmax")).toArray();
    ASSERT_EQ(box.size(), 4);
    ASSERT_EQ(extmin.size(), 2);
    ASSERT_EQ(extmax.size(), 2);
    EXPECT_NEAR(extmin[0].toDouble(), box[0].toDouble(), 1e-3);
    EXPECT_NEAR(extmin[1].toDouble(), box[1].toDouble(), 1e-3);
    EXPECT_NEAR(extmax[0].toDouble(), box[2].toDouble(), 1e-3);
    EXPECT_NEAR(extmax[1].toDouble(), box[3].toDouble(), 1e-3);

    const QStringList lotsReport = ReportLines(QStringLiteral("Rapport-Lots.TXT"));
    EXPECT_TRUE(lotsReport.filter(QRegularExpression(QStringLiteral("^Fichier :\\S"))).isEmpty())
        << Joined(lotsReport).toStdString();
    EXPECT_TRUE(lotsReport.contains(QStringLiteral("Fichiers exportés")));
    const OutputRead lotsRead = ReadOutput(lots);
    ASSERT_EQ(lotsRead.files.size(), 2) << QStringList(lotsRead.files.keys()).join(u' ').toStdString();
    for (auto it = lotsRead.files.begin(); it != lotsRead.files.end(); ++it) {
        EXPECT_TRUE(it.key().startsWith(QStringLiteral("feuille-"))) << it.key().toStdString();
        EXPECT_EQ(it->raw.value(QStringLiteral("audit")).toInt(-1), 0) << it.key().toStdString();
    }
}

// A series of two folders (a Lambert II sheet, then a Lambert-93 one) with
// "SYS=LT 93": each output folder holds its own sheet's objects only, both
// in Lambert-93.
TEST_F(RunBatchDrawing, SeriesFoldersWriteTheirOwnObjects)
{
    const QString s1 = Home(QStringLiteral("serie/s1"));
    const QString s2 = Home(QStringLiteral("serie/s2"));
    MakeSeriesFolders(s1, s2);
    // Only the output folder's last level is made: the series' own.
    const QString out = Home(QStringLiteral("sortie"));
    QDir().mkpath(out);
    const QString model = Model(QStringLiteral("Serie.MDL"), {QStringLiteral("LireSerie=") + s1, QStringLiteral("LireSerie=") + s2,
                                                             QStringLiteral("SYS=LT 93"), QStringLiteral("Export=MIF-MID"),
                                                             QStringLiteral("Repertoire=") + out});
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Serie.TXT"));
    EXPECT_EQ(report.filter(QStringLiteral("Changement de système de coordonnées de LT 2 vers LT 93")).size(), 1)
        << Joined(report).toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Sys Coord Source =LT 93  Sys Coord Destination =LT 93")));
    const OutputRead first = ReadOutput(out + QStringLiteral("/s1"), kParcels);
    const OutputRead second = ReadOutput(out + QStringLiteral("/s2"), kParcels);
    ExpectSilent(first);
    ExpectSilent(second);
    EXPECT_EQ(FeaturesPerLabel(first, QStringLiteral(".MIF")), OgrObjectsPerLabel(QStringLiteral("EDAB01")));
    EXPECT_EQ(FeaturesPerLabel(second, QStringLiteral(".MIF")), OgrObjectsPerLabel(QStringLiteral("25354-AB01")));
    for (const OutputRead* read : {&first, &second}) {
        for (auto it = read->files.begin(); it != read->files.end(); ++it)
            EXPECT_TRUE(it->wkt.contains(QStringLiteral("ID[\"EPSG\",2154]"))) << it.key().toStdString();
        const QJsonArray vertices = read->files.value(kParcels + QStringLiteral(".MIF")).vertices;
        ASSERT_FALSE(vertices.isEmpty());
        for (const QJsonValue& v : vertices) {
            // Lambert-93's range over mainland France.
            const double x = v.toArray().at(0).toDouble();
            const double y = v.toArray().at(1).toDouble();
            ASSERT_TRUE(x > 100000 && x < 1300000 && y > 6000000 && y < 7200000) << x << " " << y;
        }
    }
}

// A folder entry holding a Lambert-93 sheet and the Lambert II one, read in
// that order, with no destination system: the Lambert II objects are
// converted into Lambert-93 as they are read (within 1 mm of cs2cs), the
// report says so and declares Lambert-93, and every parcel written lies in
// Lambert-93.
TEST_F(RunBatchDrawing, AFolderOfTwoSystemsIsReadInTheSystemOfItsFirstSheet)
{
    Run({Model(QStringLiteral("Seule.MDL"), {QStringLiteral("Lire=") + Edab01()})});
    const Points asRead = ParcelVertices(*reader);
    ASSERT_GT(asRead.size(), 1000u);

    const QString folder = Home(QStringLiteral("melange"));
    QDir().mkpath(folder);
    // The archive's name comes first in name order.
    ASSERT_TRUE(QFile::link(Ab01Sheet(), folder + QStringLiteral("/0-feuille.tar.bz2")));
    const QDir edab01(QFileInfo(Edab01()).absolutePath());
    for (const QString& name : edab01.entryList(QDir::Files))
        ASSERT_TRUE(QFile::link(edab01.filePath(name), folder + QLatin1Char('/') + name));
    const QString out = Home(QStringLiteral("sortie"));
    Run({Model(QStringLiteral("Melange.MDL"), {QStringLiteral("Lire=") + folder + QStringLiteral("/*.*"),
                                               QStringLiteral("Export=MIF-MID"), QStringLiteral("Repertoire=") + out})});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Melange.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("Échange ") + folder
                                + QStringLiteral("/E000AB01.THF : coordonnées converties de LAMB2 (LT 2) vers LAMB93 "
                                                 "(LT 93), le système des données déjà lues")))
        << Joined(report).toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Sys Coord Source =LT 93  Sys Coord Destination =")));
    EXPECT_EQ(reader->DataSystem, QStringLiteral("LAMB93"));

    const Points converted = ParcelVertices(*reader, 1);
    const Points expected = ThroughCs2cs(asRead, QStringLiteral("EPSG:27562"), QStringLiteral("EPSG:2154"));
    ASSERT_EQ(expected.size(), asRead.size()) << "cs2cs answered every point";
    ASSERT_EQ(converted.size(), asRead.size());
    EXPECT_LT(WorstDistance(converted, expected), 0.001) << "metres";

    const OutputRead read = ReadOutput(out, kParcels);
    ExpectSilent(read);
    const OutputFile parcels = read.files.value(kParcels + QStringLiteral(".MIF"));
    EXPECT_EQ(parcels.count, OgrObjectsPerLabel(QStringLiteral("EDAB01")).at(kParcels)
                                 + OgrObjectsPerLabel(QStringLiteral("25354-AB01")).at(kParcels));
    EXPECT_TRUE(parcels.wkt.contains(QStringLiteral("ID[\"EPSG\",2154]")));
    ASSERT_FALSE(parcels.vertices.isEmpty());
    for (const QJsonValue& v : parcels.vertices) {
        const double y = v.toArray().at(1).toDouble();
        ASSERT_TRUE(y > 6000000 && y < 7200000) << y;
    }
}

namespace {

// The progress feedback of the reader, which also erases the first parcel
// outline of every exchange once it is drawn: its record is left with a
// missing entity.
class ErasingFeedback : public cJaugeFeedback {
public:
    ErasingFeedback(TJauge& jauge, const cEDIGEO& reader) : cJaugeFeedback(jauge), reader_(reader) {}
    void StoreReady(cTHF& header, clVEC& store) override
    {
        cJaugeFeedback::StoreReady(header, store);
        const LcHandle model = V->GetModelSpace();
        for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
            if (EntType(e) == LC_ENT_POLYLINE && reader_.ClassCodeOf(e) == kParcels) {
                lcEntErase(e, 1);
                ++erased;
                return;
            }
    }
    int erased = 0;

private:
    const cEDIGEO& reader_;
};

} // namespace

// A record whose entity is missing gives the MIF/MID writer's "Erreur
// identifiant": in a run neither it nor the shapefile window shows.
TEST_F(RunBatchDrawing, RecordWithAMissingEntityShowsNoBoxAndNoWindow)
{
    ASSERT_TRUE(reader->Progress);
    ErasingFeedback feedback(*reader->Progress, *reader);
    reader->Feedback = &feedback;
    const QString mif = Home(QStringLiteral("mif"));
    const QString shp = Home(QStringLiteral("shp"));
    const QString model = Model(QStringLiteral("Manque.MDL"), {QStringLiteral("Jauge=OUI"), QStringLiteral("Lire=") + Edab01(),
                                                              QStringLiteral("Export=MIF-MID"),
                                                              QStringLiteral("Repertoire=") + mif,
                                                              QStringLiteral("Export2=SHAPE"),
                                                              QStringLiteral("Repertoire2=") + shp});
    window->ckJauge->setChecked(true);
    ShownWindows shown;
    Run({model});
    shown.timer.stop();
    reader->Feedback = reader->ProgressFeedback.get();
    EXPECT_EQ(feedback.erased, 1);
    EXPECT_GT(shown.passes, 0);
    EXPECT_TRUE(shown.Others().isEmpty()) << shown.Others().join(u' ').toStdString();
    ASSERT_EQ(messages.Messages().size(), 1u) << messages.Messages().front().text.toStdString();
    EXPECT_EQ(messages.Messages().front().kind, platform::MessageKind::Question);
    const QStringList report = ReportLines(QStringLiteral("Rapport-Manque.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("Création ") + mif + QStringLiteral("/H_11_4_0.MIF OK")))
        << Joined(report).toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Création de :") + shp + QStringLiteral("/H_11_4_0.shp /DBF /SHX")));
    ExpectSilent(ReadOutput(mif));
    ExpectSilent(ReadOutput(shp));
}

// A cancel requested from a timer while the first sheet is read: nothing is
// exported, and the run report is written.
TEST_F(RunBatchDrawing, CancelFromATimerExportsNothing)
{
    const QString out = Home(QStringLiteral("stop"));
    const QString model = Model(QStringLiteral("Stop.MDL"), {QStringLiteral("Jauge=OUI"), QStringLiteral("Lire=") + Edab01(),
                                                            QStringLiteral("Lire=") + Ab01Sheet(),
                                                            QStringLiteral("Export=MIF-MID"),
                                                            QStringLiteral("Repertoire=") + out});
    window->ckJauge->setChecked(true);
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (reader->Progress && reader->Progress->isVisible())
            reader->Progress->CancelFlag = 1;
    });
    timer.start();
    Run({model});
    timer.stop();
    const QStringList report = ReportLines(QStringLiteral("Rapport-Stop.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("ARRET utilisateur"))) << Joined(report).toStdString();
    EXPECT_TRUE(report.filter(QStringLiteral("Transfert au format")).isEmpty());
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    ExpectStopTold();
    EXPECT_TRUE(QFileInfo::exists(ReportPath(QStringLiteral("Rapport.txt"))));
}

// Under a French locale (decimal comma) the run writes the same files: the
// numbers of the MIF and DXF files keep their ".", and GDAL and ezdxf read
// every object.
TEST_F(RunBatchDrawing, FrenchLocaleWritesTheSameFiles)
{
    const QString mif = Home(QStringLiteral("mif"));
    const QString dxf = Home(QStringLiteral("dxf"));
    const QString model = Model(QStringLiteral("Fr.MDL"), {QStringLiteral("Lire=") + Edab01(), QStringLiteral("SYS=LT 93"),
                                                          QStringLiteral("Export=MIF-MID"),
                                                          QStringLiteral("Repertoire=") + mif,
                                                          QStringLiteral("Export2=DXF2000"),
                                                          QStringLiteral("Repertoire2=") + dxf,
                                                          QStringLiteral("Fichier=plan"), QStringLiteral("COREL=1")});
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "the French locale (scripts_common.sh makes it)";
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Run({model});
    std::setlocale(LC_ALL, previous.c_str());
    QLocale::setDefault(QLocale::c());

    const QStringList report = ReportLines(QStringLiteral("Rapport-Fr.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("Changement de système de coordonnées de LT 2 vers LT 93")));
    EXPECT_TRUE(report.contains(QStringLiteral("Correction COREL"))) << Joined(report).toStdString();
    const OutputRead read = ReadOutput(mif);
    ExpectSilent(read);
    EXPECT_EQ(FeaturesPerLabel(read, QStringLiteral(".MIF")), OgrObjectsPerLabel(QStringLiteral("EDAB01")));
    // The vertex lines (and ring counts): numbers with "." if any.
    int vertexLines = 0;
    const QRegularExpression vertex(QStringLiteral("^-?\\d+(\\.\\d+)?( -?\\d+(\\.\\d+)?)?$"));
    for (const QByteArray& line : ReadBytes(mif + QStringLiteral("/H_11_4_0.MIF")).split('\n')) {
        const QString text = QString::fromLatin1(line).trimmed();
        if (!text.isEmpty() && (text[0].isDigit() || text[0] == u'-')) {
            EXPECT_TRUE(vertex.match(text).hasMatch()) << text.toStdString();
            ++vertexLines;
        }
    }
    EXPECT_GT(vertexLines, 1000);
    const QJsonObject d = ReadOutput(dxf).files.value(QStringLiteral("plan.DXF")).raw;
    EXPECT_EQ(d.value(QStringLiteral("audit")).toInt(-1), 0);
    const QJsonArray box = d.value(QStringLiteral("bbox")).toArray();
    ASSERT_EQ(box.size(), 4);
    // Lambert-93 extents, written with "." whatever the locale.
    EXPECT_NEAR(d.value(QStringLiteral("extmin")).toArray().at(0).toDouble(), box[0].toDouble(), 1e-3);
    EXPECT_GT(box[1].toDouble(), 6000000.0);
}

// An output folder whose parent is missing is not made (only its last
// level would be): the MIF/MID exporter reports each file it cannot create,
// the DXF save is impossible, and the run goes on to the next export (the
// shapefile exporter makes its folder itself).
TEST_F(RunBatchDrawing, OutputFolderThatCannotBeMadeGivesTheExportersLines)
{
    const QString mif = Home(QStringLiteral("absent/mif"));
    const QString dxf = Home(QStringLiteral("absent/dxf"));
    const QString shp = Home(QStringLiteral("absent/shp"));
    const QString model = Model(QStringLiteral("Absent.MDL"), {QStringLiteral("Lire=") + Edab01(),
                                                              QStringLiteral("Export=MIF-MID"),
                                                              QStringLiteral("Repertoire=") + mif,
                                                              QStringLiteral("Export2=DXF2000"),
                                                              QStringLiteral("Repertoire2=") + dxf,
                                                              QStringLiteral("Fichier=plan"),
                                                              QStringLiteral("Export3=SHAPE"),
                                                              QStringLiteral("Repertoire3=") + shp});
    Run({model});
    const QStringList report = ReportLines(QStringLiteral("Rapport-Absent.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("Création ") + mif + QStringLiteral("/H_11_4_0.MIF impossible")))
        << Joined(report).toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Fichier :") + dxf + QStringLiteral("/plan.DXF création impossible")));
    EXPECT_TRUE(report.contains(QStringLiteral("Création de :") + shp + QStringLiteral("/H_11_4_0.shp /DBF /SHX")));
    ASSERT_EQ(messages.Messages().size(), 1u) << "only the final question";
}

// A DXF model without a file name saves ".DXF" in the output folder.
TEST_F(RunBatchDrawing, DxfWithoutFileNameSavesDotDxf)
{
    const QString out = Home(QStringLiteral("dxf"));
    const QString model = Model(QStringLiteral("SansNom.MDL"), {QStringLiteral("Lire=") + Edab01(),
                                                               QStringLiteral("Export=DXF2000"),
                                                               QStringLiteral("Repertoire=") + out});
    window->aeFichier->clear();
    Run({model});
    EXPECT_TRUE(ReportLines(QStringLiteral("Rapport-SansNom.TXT"))
                    .contains(QStringLiteral("Fichier :") + out + QStringLiteral("/.DXF créé avec succes")));
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("/.DXF")).isFile());
}

// The user presses "Annuler" once while the first sheet is read: the
// reading's next steps reset the progress window's flag, yet the run ends
// before the next sheet, exports nothing and asks nothing.
TEST_F(RunBatchDrawing, OneCancelClickDuringTheFirstSheetEndsTheRun)
{
    const QString out = Home(QStringLiteral("stop"));
    const QString model = Model(QStringLiteral("Clic.MDL"), {QStringLiteral("Jauge=OUI"), QStringLiteral("Lire=") + Edab01(),
                                                            QStringLiteral("Lire=") + Ab01Sheet(),
                                                            QStringLiteral("Export=MIF-MID"),
                                                            QStringLiteral("Repertoire=") + out});
    bool clicked = false;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (!clicked && reader->Progress && reader->Progress->isVisible() && !reader->ExchangePaths.isEmpty()) {
            clicked = true;
            reader->Progress->Button1->click();
        }
    });
    timer.start();
    Run({model});
    timer.stop();
    ASSERT_TRUE(clicked);
    const QStringList report = ReportLines(QStringLiteral("Rapport-Clic.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("ARRET utilisateur"))) << Joined(report).toStdString();
    EXPECT_TRUE(report.filter(Ab01Sheet()).isEmpty()) << "the second sheet is not read";
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    ExpectStopTold();
}

// A model whose MIF/MID parameter file sends no texts, with a shapefile
// export after it: the shapefile export reads the shapefile file beside the
// model's own (no texts sent, no TOPONYMES), not the settings folder's (texts
// sent, as the same model without a file of its own), each export's report
// names the file it read, and the window keeps the model's own file.
TEST_F(RunBatchDrawing, EachExportReadsTheParameterFileOfItsFormat)
{
    const QString noTexts = NoTextsLine();
    const QString mfi = noTexts.mid(noTexts.indexOf(u'=') + 1);
    // The shapefile file beside the model's own sends no texts either.
    const QString shi = Home(QStringLiteral("SansTextes.SHI"));
    ASSERT_TRUE(WriteBytes(shi, QByteArray("[EXPORTSHP]\r\nTextes=0\r\n")));
    const auto model = [&](const QString& name, const QString& mif, const QString& shp, const QStringList& more) {
        return WriteModel(name, QStringList{kVer, QStringLiteral("Lire=") + Edab01(), QStringLiteral("Export=MIF-MID"),
                                            QStringLiteral("Repertoire=") + mif, QStringLiteral("Export2=SHAPE"),
                                            QStringLiteral("Repertoire2=") + shp} +
                                    more);
    };
    const QString without = model(QStringLiteral("SansMFI.MDL"), Home(QStringLiteral("mif2")), Home(QStringLiteral("shp2")), {});
    const QString withMif = model(QStringLiteral("AvecMFI.MDL"), Home(QStringLiteral("mif1")), Home(QStringLiteral("shp1")),
                                  {noTexts});
    Run({without, withMif});
    const QStringList shp1 = QDir(Home(QStringLiteral("shp1"))).entryList(QDir::Files, QDir::Name);
    const QStringList shp2 = QDir(Home(QStringLiteral("shp2"))).entryList(QDir::Files, QDir::Name);
    EXPECT_FALSE(shp1.isEmpty());
    EXPECT_TRUE(shp1.filter(QStringLiteral("TOPONYM"), Qt::CaseInsensitive).isEmpty()) << shp1.join(u' ').toStdString();
    EXPECT_FALSE(shp2.filter(QStringLiteral("TOPONYM"), Qt::CaseInsensitive).isEmpty()) << shp2.join(u' ').toStdString();
    const QStringList report = ReportLines(QStringLiteral("Rapport-AvecMFI.TXT"));
    EXPECT_TRUE(report.contains(QStringLiteral("Paramètres     : ") + mfi)) << Joined(report).toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Paramètres     : ") + shi)) << Joined(report).toStdString();
    // The window shows the model as it was loaded, and saves it so.
    EXPECT_TRUE(window->rbMIFMID->isChecked());
    EXPECT_EQ(window->eFicParam->text().toStdString(), mfi.toStdString());
    EXPECT_EQ(window->ParamFile.toStdString(), mfi.toStdString());
}

// The files a batch entry could not read are its report's: a reading of
// another sheet afterwards tells only its own (here none).
TEST_F(RunBatchDrawing, FilesNotReadOfABatchAreNotToldAgainByTheNextReading)
{
    // A vector member missing: the sheet read next, of the same model, is
    // drawn whole.
    const QString broken = MakeBrokenExchange(Home(QStringLiteral("casse")), {QStringLiteral("EDAB01T3.VEC")});
    Run({WriteModel(QStringLiteral("Casse.MDL"), {kVer, QStringLiteral("Lire=") + broken})});
    ASSERT_TRUE(ReportLines(QStringLiteral("Rapport-Casse.TXT")).contains(QStringLiteral("Fichier absent : EDAB01T3.VEC")));
    messages.Clear();
    reader->ExchangePaths << Edab01();
    reader->ExchangeArchives << QString();
    reader->ExchangeStates += u'0';
    reader->SetMode(1);
    reader->ReadLots(1);
    EXPECT_TRUE(messages.Texts().filter(QStringLiteral("Fichiers non lus")).isEmpty())
        << messages.Texts().join(u'|').toStdString();
    EXPECT_EQ(reader->Headers.size(), 2u) << "the new sheet read once, the batch's exchange kept";
}

// After an entry whose model exports twice, the window shows the model as it
// was loaded: its first export with that export's folder, which
// "Enregistrer" then saves, not the further export's folder.
TEST_F(RunBatchDrawing, AfterFurtherExportsTheWindowShowsTheModelAsLoaded)
{
    const QString mif = Home(QStringLiteral("mif"));
    const QString shp = Home(QStringLiteral("shp"));
    Run({WriteModel(QStringLiteral("Deux.MDL"),
                    {kVer, QStringLiteral("Lire=") + Edab01(), QStringLiteral("Export=MIF-MID"),
                     QStringLiteral("Repertoire=") + mif, QStringLiteral("Export2=SHAPE"),
                     QStringLiteral("Repertoire2=") + shp})});
    ASSERT_FALSE(QDir(shp).entryList(QDir::Files).isEmpty()) << "the further export ran";
    EXPECT_TRUE(window->rbMIFMID->isChecked());
    EXPECT_EQ(window->Label2->text().toStdString(), mif.toStdString());
    const QString saved = QDir(ModelsFolder).filePath(QStringLiteral("Copie.MDL"));
    dialogs.Choose(saved);
    window->bSauve->click();
    const QStringList lines = platform::FromAnsi(ReadBytes(saved)).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Export=MIF-MID"))) << Joined(lines).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Repertoire=") + mif)) << Joined(lines).toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("Repertoire=") + shp)) << Joined(lines).toStdString();
}
