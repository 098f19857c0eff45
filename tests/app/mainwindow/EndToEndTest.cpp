// EndToEndTest.cpp: the reading a user does, with the real program objects:
// the start-up function, the CAD view window, the main window, the reader,
// the representation window with the seeded Defaut.dlx and proto.lcd. The
// main window's activation opens the real selection dialog, whose file
// button picks the loose exchange geotools-EDAB01 and the archive of
// qgiscadastre-25354-AB01, then OK. The drawing holds, per dictionary label,
// the objects OGR reads from the two exchanges together, and the main
// window's picture shows the parcels where the engine maps them.
#include "tests/app/AppFixture.h"
#include "tests/app/SelectionScript.h"
#include "tests/ImagePixels.h"

#include "batch/BatchWindow.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/DataString.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Reader.h"
#include "edigeo/representation/Aspect.h"
#include "platform/RefusedNetwork.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRadioButton>
#include <QSet>

#include <map>

namespace {

using namespace apptest;

const QString kEdab01 = QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/geotools-EDAB01/E000AB01.THF");
const QString kAb01Archive =
    QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2");

// ogr-reference.md, columns EDAB01 and 25354-AB01 summed, per dictionary
// label of the OGR layers' model entries; the texts (ID_S_OBJ_Z_1_2_2, 248 +
// 23) are counted apart, since each joins the class of linked texts of the
// object it names.
const std::map<QString, int> kObjectsPerLabel = {
    {QStringLiteral("H_11_4_0"), 155 + 14}, // PARCELLE
    {QStringLiteral("E_2_1_0"), 107},       // BATIMENT
    {QStringLiteral("I_2_4_0"), 5 + 28},    // BORNE
    {QStringLiteral("Z_1_0_1"), 29 + 1},    // SYMBLIM and TPOINT share their label
    {QStringLiteral("A_1_0_5"), 15 + 1},    // ZONCOMMUNI
    {QStringLiteral("Z_1_0_2"), 134 + 7},   // TLINE
    {QStringLiteral("H_1_6_0"), 1 + 1},     // COMMUNE
    {QStringLiteral("H_1_7_0"), 3 + 5},     // LIEUDIT
    {QStringLiteral("H_11_1_0"), 1 + 1},    // SECTION
    {QStringLiteral("H_11_2_0"), 1 + 1},    // SUBDSECT
    {QStringLiteral("H_11_5_0"), 1},        // SUBDFISC
    {QStringLiteral("D_1_0_8"), 3},         // TRONFLUV
    {QStringLiteral("A_1_0_0"), 1},         // TRONROUTE
    {QStringLiteral("Z_1_0_3"), 3},         // TSURF
    {QStringLiteral("H_11_8_0"), 43},       // NUMVOIE
    {QStringLiteral("I_1_0_0"), 8},         // PTCANV
};

// What the test reads from the running program before it closes.
struct Seen {
    bool ready = false;
    int mode = 0;
    bool normalTicked = false;
    QString caption;
    QString currentLayer;
    std::map<QString, int> objectsPerLabel;
    int parcelRings = 0;
    int texts = 0;
    bool aspectMade = false;
    QStringList exportsEnabled;  // by the activation after the reading
    int engineAreaInk = 0;       // pixels of the engine window's area unlike its background
    int parcelVerticesChecked = 0;
    int parcelVerticesInked = 0; // of those, with ink within 2 pixels
};

// The background of the engine window: the commonest colour of its area.
QRgb Background(const QImage& image, const QRect& area)
{
    return CommonestColour(image, area, 3);
}

void Observe(TMainForm& main, Seen& seen)
{
    cEDIGEO& reader = *main.Reader;
    seen.mode = reader.GetMode();
    if (auto* batch = dynamic_cast<TFRecord*>(reader.BatchWindow.get()))
        seen.normalTicked = batch->rbNormal->isChecked();
    seen.caption = main.windowTitle();
    seen.currentLayer = cLayer(lcPropGetHandle(V->GetDrawing(), LC_PROP_DRW_LAYER)).GetName();
    seen.aspectMade = Aspect != nullptr && Aspect->parent() == &main;
    for (QAction* action : {main.tMIFMID, main.tShape, main.tDXF, main.tVEC, main.tDXFParLot, main.tWKT,
                            main.tKML})
        if (action->isEnabled())
            seen.exportsEnabled << action->objectName();

    // Objects: the attribute records of the model space's entities, per label.
    std::map<QString, QSet<int>> records;
    const LcHandle model = V->GetModelSpace();
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
        const QString label = reader.ClassCodeOf(e);
        const int record = lcPropGetInt(e, cEDIGEO::kAttributeProperty);
        if (EntType(e) == LC_ENT_TEXT)
            ++seen.texts;
        else if (!label.isEmpty() && record != 0 && reader.ClassKindOf(e) != 5)
            records[label].insert(record);
        if (label == QLatin1String("H_11_4_0") && EntType(e) == LC_ENT_POLYLINE)
            ++seen.parcelRings;
    }
    for (const auto& [label, set] : records)
        seen.objectsPerLabel[label] = int(set.size());

    // The picture of the main window, the view on the loose exchange's
    // parcels (the two exchanges lie in different systems, far apart): the
    // parcels selected, "Zoom sur sélection", the selection cleared.
    const std::vector<LcHandle> parcels = ExchangeParcels(reader, 0);
    ZoomOnParcels(main, parcels);
    const QImage image = main.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QWidget* canvas = main.Panel1->findChild<QWidget*>(QStringLiteral("velcadCanvas"));
    if (!canvas)
        return;
    const QRect area(canvas->mapTo(&main, QPoint(0, 0)), canvas->size());
    const QRgb background = Background(image, area);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            seen.engineAreaInk += image.pixel(x, y) != background;
    for (size_t i = 0; i < parcels.size(); i += 5) {
        cPline ring(parcels[i]);
        int32_t px = 0, py = 0;
        if (!lcWndCoordFromDrw(V->GetWindow(), ring.GetVertexX(0), ring.GetVertexY(0), &px, &py))
            continue;
        const QPoint at = canvas->mapTo(&main, QPoint(px, py));
        if (!area.contains(at))
            continue;
        ++seen.parcelVerticesChecked;
        bool inked = false;
        for (int dy = -2; dy <= 2 && !inked; ++dy)
            for (int dx = -2; dx <= 2 && !inked; ++dx)
                inked = area.contains(at + QPoint(dx, dy)) && image.pixel(at + QPoint(dx, dy)) != background;
        seen.parcelVerticesInked += inked;
    }
    seen.ready = true;
}

TEST(EndToEnd, TwoSharedExchangesReadThroughTheSelectionDialog)
{
    platform::ScriptedMessages messages;
    UserFoldersScope folders;
    WindowMakersScope makers;
    platform::SetProgramDirOverride(BuildProgramFolder());
    InstallWindowMakers();
    platform::RefusedNetwork noNetwork([](const QString& what) { ADD_FAILURE() << qPrintable(what); });
    SelectionDialogScript script({kEdab01, kAb01Archive});
    Seen seen;
    QTimer probe;
    // The second header is kept while the reading still goes on (the
    // progress window lets timers run): the program has done with it once
    // the activation after it enabled the exports, or, should that never
    // come, a while later, when the checks below tell what is missing.
    QElapsedTimer sinceBothRead;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto* main = qobject_cast<TMainForm*>(StartupWindows.MainForm);
        if (!main || script.accepted == 0 || QApplication::activeModalWidget() || !main->Reader
            || main->Reader->Headers.size() < 2 || seen.ready)
            return;
        if (!sinceBothRead.isValid())
            sinceBothRead.start();
        if (!main->tMIFMID->isEnabled() && sinceBothRead.elapsed() < 10000)
            return;
        Observe(*main, seen);
        main->close();
    });
    probe.start(50);
    EXPECT_EQ(RunProgram(), 0);

    ASSERT_TRUE(seen.ready) << "the dialog opened " << script.seen << " time(s)";
    EXPECT_EQ(script.seen, 1) << "the auto-open comes once";
    // The Lambert-93 sheet read after the Lambert II one joins the data's
    // system, and the one box says so.
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Échange E000AB01.THF : coordonnées converties de LAMB93 "
                                                           "(LT 93) vers LAMB2 (LT 2), le système des données déjà lues")});
    EXPECT_EQ(seen.mode, 1);
    EXPECT_TRUE(seen.normalTicked);
    EXPECT_TRUE(seen.aspectMade);
    EXPECT_EQ(seen.exportsEnabled, (QStringList{"tMIFMID", "tShape", "tDXF", "tVEC", "tDXFParLot", "tWKT", "tKML"}));
    EXPECT_EQ(seen.caption, QStringLiteral("Velquen Lecture : E000AB01.THF   2/2"));
    EXPECT_EQ(seen.currentLayer, QStringLiteral("0"));
    EXPECT_EQ(seen.objectsPerLabel, kObjectsPerLabel);
    EXPECT_EQ(seen.parcelRings, 169);
    EXPECT_EQ(seen.texts, 271);
    EXPECT_GT(seen.engineAreaInk, 1000);
    EXPECT_GT(seen.parcelVerticesChecked, 10);
    EXPECT_EQ(seen.parcelVerticesInked, seen.parcelVerticesChecked);
}

} // namespace
