// ReadingScreens.cpp: pictures of the whole screen for review (not a test):
// the progress window during a reading of several exchanges, its caption
// naming the third one with the count, then the panel "Informations" on
// its "Géométrie" tab after two clicks on two parcels. On the X server of
// DISPLAY with its window manager, e.g.
//
//   xvfb-run -s "-screen 0 1280x800x24" sh -c 'openbox & sleep 1; velquen_reading_screens out'
//
// it writes out/reading.png and out/geometry-two-clicks.png.
#include "tests/app/tools/AppDemo.h"

#include "app/mainwindow/NavBar.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/ProgressWindow.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Attributes.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <memory>
#include <vector>

namespace {

using picturetool::Settle;

bool SaveScreen(const cAppDemo& demo, const QString& name)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen && demo.Save(screen->grabWindow(0), name);
}

const char* const kExchanges[] = {
    "geotools-EDAB01/E000AB01.THF",        "edigeotogeojson-38004-0B01/E0000B01.THF",
    "edigeotogeojson-38091-0C01/E0000C01.THF", "edigeotogeojson-38003-0A04/E0000A04.THF",
    "edigeotogeojson-38004-0B02/E0000B02.THF",
};

} // namespace

int main(int argc, char** argv)
{
    cAppDemo demo(argc, argv);
    if (!demo.Ready())
        return 2;
    bool ok = true;
    auto main = std::make_unique<TMainForm>();
    cAppDemo::ShowMain(*main, 1200, 740);
    Settle();
    for (const char* exchange : kExchanges) {
        main->Reader->ExchangePaths << QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/") + QLatin1String(exchange);
        main->Reader->ExchangeArchives << QString();
        main->Reader->ExchangeStates += u'0';
    }
    main->Reader->SetMode(1);
    // The screen taken once the caption names the third exchange.
    int captions = 0;
    bool taken = false;
    TJauge* progress = main->Reader->Progress.get();
    QObject::connect(progress, &QWidget::windowTitleChanged, progress, [&](const QString& title) {
        if (taken || !title.startsWith(QStringLiteral("Lecture de : ")) || ++captions < 3)
            return;
        taken = true;
        Settle();
        ok &= SaveScreen(demo, QStringLiteral("reading.png"));
    });
    main->Reader->ReadLots(1);
    ok &= taken;
    Settle();

    // Two clicks on the "Géométrie" tab, on two parcels of the first exchange.
    std::vector<LcHandle> rings;
    for (const auto& record : main->Reader->AttributeRecords) {
        if (!record->Class || record->Class->LAB != QLatin1String("H_11_4_0") || rings.size() == 2)
            continue;
        for (LcHandle e : record->Entities)
            if (lcPropGetInt(e, 3026) == LC_ENT_POLYLINE) {
                rings.push_back(e);
                break;
            }
    }
    main->bActive->setText(QStringLiteral("Désactiver"));
    main->pcInfo->setCurrentWidget(main->tsGeometrie);
    for (LcHandle ring : rings) {
        lcBlockSelectEnt(V->GetModelSpace(), ring, 1);
        TMainForm::OnSelectionEvent(V->GetDrawing(), int32_t(V->GetModelSpace()), 1, int32_t(ring),
                                    int32_t(V->GetWindow()), 0);
        Settle(200);
    }
    Settle();
    ok &= rings.size() == 2 && SaveScreen(demo, QStringLiteral("geometry-two-clicks.png"));
    main.reset();
    return ok ? 0 : 1;
}
