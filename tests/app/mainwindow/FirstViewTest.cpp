// FirstViewTest.cpp: the view a user meets after "Ajoute" reads one shared
// exchange, and after "Zoom etendu" then: the sheet fills the drawing area,
// it is not a dot in a corner nor off the area. The picture of the engine's
// canvas is probed: the pixels unlike the background span most of the
// area's width or height and reach many cells of a grid over it.
// geotools-EDAB01 has no row: its T3.VEC is the theme file of another
// exchange (its header names E0000DT3.VEC, its records exchange E0000D),
// whose section lies 500 km from the sheet's parcels. Both are drawn, so its
// extents hold both and its whole view shows two small groups; the tests
// and picture tools of that sheet zoom on its parcels.
#include "tests/app/AppFixture.h"
#include "tests/app/SelectionScript.h"

#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Reader.h"

#include <QImage>

#include <map>
#include <string>

namespace {

using namespace apptest;

struct FirstViewRow {
    const char* name;
    const char* exchange; // below the shared EDIGEO test data
};

// The commonest colour of the picture.
QRgb Background(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    return background;
}

// The box of the pixels of the picture unlike its commonest colour.
QRect InkBox(const QImage& image)
{
    const QRgb background = Background(image);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Where the entities of the model space lie, per layer and type, for the
// failure message: the box of each group's first points.
std::string WhereTheEntitiesLie()
{
    struct Group { int count = 0; double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300; };
    std::map<QString, Group> groups;
    const LcHandle model = V->GetModelSpace();
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e)) {
        const int type = EntType(e);
        double x = 0, y = 0;
        if (type == LC_ENT_POLYLINE) {
            cPline line(e);
            x = line.GetVertexX(0);
            y = line.GetVertexY(0);
        } else if (type == LC_ENT_TEXT) {
            x = lcPropGetFloat(e, LC_PROP_TEXT_X);
            y = lcPropGetFloat(e, LC_PROP_TEXT_Y);
        } else if (type == LC_ENT_BLOCKREF) {
            x = lcPropGetFloat(e, LC_PROP_BLKREF_X);
            y = lcPropGetFloat(e, LC_PROP_BLKREF_Y);
        } else if (type == LC_ENT_POINT) {
            x = lcPropGetFloat(e, LC_PROP_POINT_X);
            y = lcPropGetFloat(e, LC_PROP_POINT_Y);
        }
        Group& g = groups[cLayer(lcPropGetHandle(e, LC_PROP_ENT_LAYER)).GetName() + u' ' + EntTypeName(type)];
        ++g.count;
        g.minX = std::min(g.minX, x); g.minY = std::min(g.minY, y);
        g.maxX = std::max(g.maxX, x); g.maxY = std::max(g.maxY, y);
    }
    QString text;
    const LcHandle view = lcPropGetHandle(V->GetDrawing(), LC_PROP_DRW_VIEW);
    text += QStringLiteral("extents %1 %2 %3 %4\n").arg(lcPropGetFloat(view, LC_PROP_VIEW_XMIN), 0, 'f', 1)
                .arg(lcPropGetFloat(view, LC_PROP_VIEW_YMIN), 0, 'f', 1).arg(lcPropGetFloat(view, LC_PROP_VIEW_XMAX), 0, 'f', 1)
                .arg(lcPropGetFloat(view, LC_PROP_VIEW_YMAX), 0, 'f', 1);
    for (const auto& [name, g] : groups)
        text += QStringLiteral("%1: %2 in %3 %4 %5 %6\n").arg(name).arg(g.count).arg(g.minX, 0, 'f', 1)
                    .arg(g.minY, 0, 'f', 1).arg(g.maxX, 0, 'f', 1).arg(g.maxY, 0, 'f', 1);
    return text.toStdString();
}

// The share of the cells of a 20 x 15 grid over the picture that hold a
// pixel unlike the background.
double InkedCells(const QImage& picture, const QRgb background)
{
    constexpr int kAcross = 20, kDown = 15;
    int inked = 0;
    for (int row = 0; row < kDown; ++row)
        for (int column = 0; column < kAcross; ++column) {
            const QRect cell(column * picture.width() / kAcross, row * picture.height() / kDown,
                             picture.width() / kAcross, picture.height() / kDown);
            bool found = false;
            for (int y = cell.top(); y <= cell.bottom() && !found; ++y)
                for (int x = cell.left(); x <= cell.right() && !found; ++x)
                    found = picture.pixel(x, y) != background;
            inked += found;
        }
    return double(inked) / (kAcross * kDown);
}

// The sheet fills the area: its drawing pixels span at least 70 % of the
// canvas on one side (it is fitted with a margin on its longer side) and
// reach a sixth of the cells of a grid over it (two dots far apart do not;
// the shared sheets fitted reach a fifth to a third).
bool Fills(const QImage& picture, std::string& how)
{
    const QRect ink = InkBox(picture);
    const double across = double(ink.width()) / picture.width();
    const double down = double(ink.height()) / picture.height();
    const double cells = InkedCells(picture, Background(picture));
    how = QStringLiteral("drawing pixels in %1,%2 %3x%4 of %5x%6, %7 % of the cells").arg(ink.x()).arg(ink.y())
              .arg(ink.width()).arg(ink.height()).arg(picture.width()).arg(picture.height()).arg(int(cells * 100))
              .toStdString();
    return !ink.isEmpty() && std::max(across, down) > 0.7 && cells > 0.16;
}

QImage CanvasPicture(TMainForm& main)
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    QWidget* canvas = main.Panel1->findChild<QWidget*>(QStringLiteral("velcadCanvas"));
    return canvas ? canvas->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

class FirstView : public ::testing::TestWithParam<FirstViewRow> {};

// The program started as a user starts it: its activation opens the
// selection dialog, whose file button picks the exchange, then OK.
TEST_P(FirstView, ShowsTheWholeSheetFillingTheArea)
{
    platform::ScriptedMessages messages;
    UserFoldersScope folders;
    WindowMakersScope makers;
    platform::SetProgramDirOverride(BuildProgramFolder());
    SelectionDialogScript script({QStringLiteral(VELQUEN_TESTDATA_DIR "/edigeo/") + QLatin1String(GetParam().exchange)});
    bool seen = false, afterReading = false, afterZoom = false;
    std::string howAfterReading, howAfterZoom, where;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        auto* main = qobject_cast<TMainForm*>(StartupWindows.MainForm);
        if (!main || script.accepted == 0 || QApplication::activeModalWidget() || !main->Reader
            || main->Reader->Headers.empty() || seen)
            return;
        seen = true;
        afterReading = Fills(CanvasPicture(*main), howAfterReading);
        main->ZAll->trigger();
        afterZoom = Fills(CanvasPicture(*main), howAfterZoom);
        if (!afterReading || !afterZoom)
            where = WhereTheEntitiesLie();
        main->close();
    });
    probe.start(50);
    EXPECT_EQ(RunProgram(), 0);

    ASSERT_TRUE(seen) << "the dialog opened " << script.seen << " time(s)";
    EXPECT_TRUE(messages.Texts().isEmpty()) << qPrintable(messages.Texts().join(u'|'));
    EXPECT_TRUE(afterReading) << howAfterReading << "\n" << where;
    EXPECT_TRUE(afterZoom) << "after Zoom etendu: " << howAfterZoom;
}

INSTANTIATE_TEST_SUITE_P(
    MainWindow, FirstView,
    ::testing::Values(
        FirstViewRow{"Duvenagep74024_0A01", "duvenagep-74024-0A01/edigeo-740240000A01.tar.bz2"},
        FirstViewRow{"Edigeotogeojson38003_0A04", "edigeotogeojson-38003-0A04/E0000A04.THF"},
        FirstViewRow{"Edigeotogeojson38004_0B01", "edigeotogeojson-38004-0B01/E0000B01.THF"},
        FirstViewRow{"Edigeotogeojson38004_0B02", "edigeotogeojson-38004-0B02/E0000B02.THF"},
        FirstViewRow{"Edigeotogeojson38091_0C01", "edigeotogeojson-38091-0C01/E0000C01.THF"},
        FirstViewRow{"Qgiscadastre13029_0A01", "qgiscadastre-13029-0A01/edigeo-130290000A01.tar.bz2"},
        FirstViewRow{"Qgiscadastre25354_AB01", "qgiscadastre-25354-AB01/edigeo-25354000AB01.tar.bz2"},
        FirstViewRow{"Qgiscadastre25354_AK01", "qgiscadastre-25354-AK01/edigeo-25354000AK01.tar.bz2"},
        FirstViewRow{"Qgiscadastre25354_ZB01", "qgiscadastre-25354-ZB01/edigeo-25354000ZB01.tar.bz2"},
        FirstViewRow{"Qgiscadastre25354_ZC01", "qgiscadastre-25354-ZC01/edigeo-25354000ZC01.tar.bz2"},
        FirstViewRow{"Qgiscadastre25354_ZD01", "qgiscadastre-25354-ZD01/edigeo-25354000ZD01.tar.bz2"},
        FirstViewRow{"Qgiscadastre25354_ZE01", "qgiscadastre-25354-ZE01/edigeo-25354000ZE01.tar.bz2"},
        FirstViewRow{"Qgiscadastre25354_ZH01", "qgiscadastre-25354-ZH01/edigeo-25354000ZH01.tar.bz2"},
        FirstViewRow{"Qgiscadastre25354_ZI01", "qgiscadastre-25354-ZI01/edigeo-25354000ZI01.tar.bz2"}),
    [](const ::testing::TestParamInfo<FirstViewRow>& info) { return std::string(info.param.name); });

} // namespace
