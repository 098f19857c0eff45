// WindowDemo.cpp: a small demonstration of the engine window as a person
// sees it: a plan of a few parcels with their buildings, numbers, boundary
// points, a hatch and a dimension (or a drawing file given on the command
// line), one parcel selected, a drawing command running in the strip and
// the property window beside it. It saves a picture of the whole window.
//
//   velquen_engine_window_demo <engine library> <picture.png> [drawing file]
#include "drawing/binding/EngineBinding.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>

namespace {

// The outline is created closed, so callers give each corner once and don't repeat the first: four
// points make a rectangle.
LcHandle Ring(LcHandle block, LcHandle layer, std::initializer_list<std::pair<double, double>> points, bool filled)
{
    const LcHandle pl = lcBlockAddPolyline(block, 0, 1, filled ? 1 : 0);
    for (const auto& p : points)
        lcPlineAddVer(pl, 0, p.first, p.second);
    lcPropPutHandle(pl, 3013, layer);
    return pl;
}

// Setting the text and raising returnPressed directly needs no keyboard focus, unlike simulated
// keys. Without an input line the call does nothing.
void Type(QWidget& root, const QString& text)
{
    auto* input = root.findChild<QLineEdit*>(QStringLiteral("velcadInput"));
    if (!input)
        return;
    input->setText(text);
    emit input->returnPressed();
}

void BuildPlan(LcHandle drawing, LcHandle model)
{
    const LcHandle parcels = lcDrwAddLayer(drawing, QStringLiteral("PARCELLE"), QStringLiteral("1"), 0, 0);
    const LcHandle buildings = lcDrwAddLayer(drawing, QStringLiteral("BATIMENT"), QStringLiteral("120,120,120"), 0, 0);
    const LcHandle numbers = lcDrwAddLayer(drawing, QStringLiteral("NUMERO"), QStringLiteral("5"), 0, 0);
    const LcHandle bornes = lcDrwAddLayer(drawing, QStringLiteral("BORNE"), QStringLiteral("3"), 0, 0);
    struct Parcel { double x0, y0, x1, y1; const char* number; };
    // Each row holds two opposite corners, lower left then upper right, and neighbours repeat the
    // shared edge's coordinates.
    const Parcel list[] = {{0, 0, 40, 30, "0101"}, {40, 0, 75, 30, "0102"}, {75, 0, 110, 34, "0103"},
                           {0, 30, 30, 65, "0104"}, {30, 30, 75, 60, "0105"}, {75, 34, 110, 66, "0106"}};
    for (const Parcel& p : list) {
        Ring(model, parcels, {{p.x0, p.y0}, {p.x1, p.y0}, {p.x1, p.y1}, {p.x0, p.y1}}, false);
        // The house is placed around the parcel's centre. For 0101 that is (20, 15), so the house
        // runs from (12, 11) to (26, 20), and the number at (20, 3) stays below it.
        const double cx = (p.x0 + p.x1) / 2, cy = (p.y0 + p.y1) / 2;
        const LcHandle house = Ring(model, buildings, {{cx - 8, cy - 4}, {cx + 6, cy - 4}, {cx + 6, cy + 5},
                                                       {cx - 8, cy + 5}}, true);
        lcPropPutStr(house, 3004, QStringLiteral("200,200,200"));
        const LcHandle t = lcBlockAddText2(model, QString::fromLatin1(p.number), cx, p.y0 + 3, 1, 2.5, 1, 0, 0);
        lcPropPutHandle(t, 3013, numbers);
        // Only the two lower corners get a point. Parcels side by side both mark their common
        // corner, so (40, 0) receives one from 0101 and another from 0102.
        for (const auto& corner : {std::pair{p.x0, p.y0}, std::pair{p.x1, p.y0}}) {
            const LcHandle b = lcBlockAddPoint(model, corner.first, corner.second);
            lcPropPutHandle(b, 3013, bornes);
            lcPropPutInt(b, 3107, 35);
            lcPropPutFloat(b, 3106, 1.5);
        }
    }
    // The rectangle lies inside parcel 0106 and covers its house. Its corners have to be added
    // between the start and end calls of the boundary.
    const LcHandle hatch = lcBlockAddHatch(model, QStringLiteral("ANSI31"), QString(), 1, 0);
    lcHatchBoundStart(hatch);
    for (const auto& p : {std::pair{80.0, 40.0}, std::pair{105.0, 40.0}, std::pair{105.0, 60.0}, std::pair{80.0, 60.0}})
        lcHatchBoundPoint(hatch, p.first, p.second);
    lcHatchBoundEnd(hatch);
    lcPropPutStr(hatch, 3003, QStringLiteral("3"));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <engine library> <picture.png> [drawing file]\n", argv[0]);
        return 2;
    }
    // QApplication takes argc by reference and removes the options Qt knows, so the later tests of
    // argc count only what remains.
    QApplication app(argc, argv);
    if (LoadCadEngine(QString::fromLocal8Bit(argv[1])) != 1)
        return 3;
    lcInitialize();
    QWidget root;
    root.resize(960, 640);
    lcEventsEnable(0);
    // The drawing window takes the left 720 pixels and the property window the next 240, which
    // together fill the 960 of the root.
    const LcHandle window = lcCreateWindow(&root, 0, 0, 0, 720, 640);
    const LcHandle propwin = lcCreatePropwin(&root, 720, 0, 240, 640);
    lcWndSetPropwin(window, propwin);
    const LcHandle drawing = lcCreateDrawing();
    lcDrwNew(drawing, QString(), window);
    lcEventsEnable(1);
    const LcHandle model = lcDrwGetFirstObject(drawing, 5);
    if (argc > 3) {
        if (!lcDrwLoad(drawing, QString::fromLocal8Bit(argv[3]), nullptr, window))
            return 4;
    } else {
        BuildPlan(drawing, model);
    }
    // The scale that 403 picks depends on the canvas size, so the window is shown and its pending
    // events handled before zooming.
    root.show();
    app.processEvents();
    lcWndExeCommand(window, 403, 0);
    // These points fit only the built-in plan: 0,0 to 110,0 is its bottom edge, and 55,-8 lies
    // below it. That is why the zoom is repeated once the dimension exists.
    if (argc <= 3) {
        // A dimension along the bottom, one parcel selected.
        lcWndExeCommand(window, 232, 0);
        Type(root, QStringLiteral("0,0"));
        Type(root, QStringLiteral("110,0"));
        Type(root, QStringLiteral("55,-8"));
        lcWndExeCommand(window, 403, 0);
        const LcHandle first = lcBlockGetFirstEnt(model);
        lcBlockSelectEnt(model, first, 1);
        lcPropwinUpdate(propwin, 1);
    }
    // A polyline being drawn: its rubber band follows the cursor.
    lcWndExeCommand(window, 205, 0);
    Type(root, QStringLiteral("20,40"));
    if (QWidget* canvas = root.findChild<QWidget*>(QStringLiteral("velcadCanvas"))) {
        int32_t px = 0, py = 0;
        // The pixel is computed after the last zoom, since an earlier mapping would no longer
        // match the view.
        lcWndCoordFromDrw(window, 60, 50, &px, &py);
        QMouseEvent move(QEvent::MouseMove, QPointF(px, py), canvas->mapToGlobal(QPointF(px, py)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
    }
    app.processEvents();
    const bool saved = root.grab().save(QString::fromLocal8Bit(argv[2]), "PNG");
    // The picture is already saved here. The engine shuts down before its library is unloaded,
    // because its widgets need that code while they are being destroyed, and root outlives both
    // steps.
    lcUninitialize(0);
    UnloadCadEngine();
    return saved ? 0 : 5;
}
