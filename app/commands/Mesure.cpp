// Mesure.cpp: the measuring command.
#include "app/commands/Mesure.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/PixelDrawing.h"

#include <QFont>
#include <QFontMetrics>
#include <QPolygon>
#include <cmath>

namespace {

// Two decimals in the user's number format, as the panels write them.
QString Fixed2(double value)
{
    return FormatNumber(2, 0, value);
}

} // namespace

ccMesure::ccMesure() : ccIdle(30011, QStringLiteral("MESURE"), 0) {}

// Starts a fresh measure. The points live in the engine's list for this command, with Count as the
// number stored there, so both are cleared together.
void ccMesure::Start(int32_t parameter)
{
    Closed = parameter != 0 ? 1 : 0;
    Count = 0;
    lcPropPutInt(Handle, 5117, 18);
    if (V)
        lcWndSetFocus(V->GetWindow());
    lcCmdClearPoints(Handle);
    Prompt = QStringLiteral("Saisissez le premier point (A)bandon");
    lcCmdPrompt(Handle, Prompt);
}

void ccMesure::MouseDown(int32_t button, int32_t, int32_t, int32_t, double x, double y)
{
    if (button == 2) {
        lcCmdExit();
    } else {
        lcCmdAddPoint(Handle, Count, x, y);
        ++Count;
    }
    lcCmdPrompt(Handle, Prompt);
}

void ccMesure::MouseMove(LcDeviceContext dc, int32_t, int32_t xPixel, int32_t yPixel, double x, double y)
{
    if (Count == 0 || !V)
        return;
    // Both sums are rebuilt from the first point on each move, because the segment that ends at
    // the cursor changes every time.
    TotalLength = 0;
    AreaSum = 0;
    // The points in order, then the cursor.
    std::vector<QPointF> points;
    for (int32_t i = 0; i < Count; ++i) {
        double px = 0, py = 0;
        lcCmdGetPoint(Handle, i, &px, &py);
        points.emplace_back(px, py);
    }
    points.emplace_back(x, y);
    auto measure = [this](QPointF p, QPointF q) {
        const double length = std::hypot(q.x() - p.x(), q.y() - p.y());
        TotalLength += length;
        // Adds twice the signed area between the segment and the X axis. For the square (0,0),
        // (10,0), (10,10), (0,10) the four terms are 0, 0, 200 and 0, and half of 200 gives 100.
        // The sign depends on the direction of travel, hence the fabs below.
        AreaSum += (p.x() - q.x()) * (q.y() + p.y());
        return length;
    };
    // CurrentLength keeps the value of the last call, the segment that ends at the cursor; the
    // closing side's length is not kept, so "D=" still shows that segment.
    for (size_t i = 1; i < points.size(); ++i)
        CurrentLength = measure(points[i - 1], points[i]);
    if (Closed)
        measure(points.back(), points.front());
    if (Closed)
        LastText = QString::number(Count + 1) + QStringLiteral(" D=") + Fixed2(CurrentLength) +
                   QStringLiteral(" S=") + Fixed2(std::fabs(AreaSum * 0.5));
    else
        LastText = QString::number(Count + 1) + QStringLiteral(" D=") + Fixed2(CurrentLength) + QStringLiteral(" /") +
                   Fixed2(TotalLength);

    PixelCanvas canvas(dc, 0x00FFFF, 4);
    if (!canvas)
        return;
    const LcHandle window = V->GetWindow();
    QPolygon band;
    for (int32_t i = 0; i < Count; ++i)
        band << DrawingToPixels(window, points[size_t(i)].x(), points[size_t(i)].y());
    band << QPoint(xPixel, yPixel);
    if (Closed)
        band << band.first();
    canvas->drawPolyline(band);
    // The text's top-left corner at the cursor, on a dark box that keeps the
    // yellow readable over a white drawing and over the band's end.
    QFont font = canvas->font();
    font.setPointSize(12);
    canvas->setFont(font);
    const QSize text = QFontMetrics(font).size(Qt::TextSingleLine, LastText);
    // The extra 8 and 4 pixels leave 4 at each side of the centred text and 2 above and below it.
    const QRect box(QPoint(xPixel, yPixel), text + QSize(8, 4));
    canvas->fillRect(box, QColor(48, 48, 48));
    canvas->drawText(box, Qt::AlignCenter, LastText);
}

void ccMesure::TextEntered(const QString& text)
{
    if (text == QLatin1String("A")) {
        // With Count at 0 a later move returns before it measures or draws.
        Count = 0;
        lcCmdExit();
    }
    if (V)
        V->Redraw();
}

void ccMesure::Finish()
{
    Points->Clear();
}
