// PaintList.cpp: the overlay paint list of a drawing document.
#include "drawing/document/PaintList.h"

#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/EntityFactory.h"
#include "drawing/wrappers/PixelDrawing.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRect>

namespace {

constexpr int32_t kDefaultColor = 255; // red
constexpr int32_t kDefaultWidth = 3;

constexpr int32_t kPathPoint = 0;
constexpr int32_t kHollowCircle = 1;
constexpr int32_t kFilledCircle = 2;
constexpr int32_t kText = 3;

// Both conditions matter: an item with an entity but LineTo 1 fails the test, and Paint then
// treats it as a point item.
bool IsEntityItem(const gPoint& item)
{
    return item.Entity != 0 && item.LineTo == 0;
}

} // namespace

gPoint* cLPaint::AddEntity(LcHandle entity, int32_t colour, int32_t width)
{
    gPoint* item = gNodes::AddPoint(0.0, 0.0, 0.0);
    item->Entity = entity;
    item->Colour = colour;
    item->Width = width;
    return item;
}

gPoint* cLPaint::AddPoint(int32_t lineTo, double x, double y, double z, int32_t colour, int32_t width)
{
    gPoint* item = gNodes::AddPoint(x, y, z);
    item->LineTo = lineTo;
    item->Colour = colour;
    item->Width = width;
    return item;
}

int32_t cLPaint::GetColor(int i) const
{
    const gPoint* item = Get(i);
    return item ? item->Colour : kDefaultColor;
}

int32_t cLPaint::GetWidth(int i) const
{
    const gPoint* item = Get(i);
    return item ? item->Width : kDefaultWidth;
}

void cLPaint::Paint(LcHandle window, LcDeviceContext dc) const
{
    // The static_cast cannot check the type, so dc must really be a QPainter.
    auto* painter = static_cast<QPainter*>(dc);
    if (!painter)
        return;
    painter->save();
    // The pen position lives outside the loop and only path points move it, so a path continues
    // across entity, circle and text items between its points.
    QPoint pen(0, 0);
    for (int i = 0; i < Count(); ++i) {
        const gPoint& item = *Get(i);
        if (IsEntityItem(item)) {
            int32_t code = 0;
            std::unique_ptr<cEnt> entity = NewEntWrapper(item.Entity, code);
            if (entity && entity->Handle() != 0)
                entity->DrawInPixels(window, dc, GetColor(i), GetWidth(i));
            continue;
        }
        // The pen is set anew for each point item, so nothing left by an earlier text or entity
        // item reaches this one.
        QPen linePen(ColorOfPacked(GetColor(i)));
        linePen.setStyle(Qt::SolidLine);
        linePen.setWidth(GetWidth(i));
        painter->setPen(linePen);
        const QPoint at = DrawingToPixels(window, item.X, item.Y);
        const int r = item.MarkerSize;
        // Both corners belong to the box: a point at (100, 50) with MarkerSize 3 gives (97, 47) to
        // (103, 53), 7 pixels each way.
        const QRect box(QPoint(at.x() - r, at.y() - r), QPoint(at.x() + r, at.y() + r));
        switch (item.MarkerKind) {
        case kPathPoint:
            // Points A, B, C with LineTo 0, 1, 1 draw A-B and B-C; any value other than 1 just
            // moves the pen.
            if (item.LineTo == 1)
                painter->drawLine(pen, at);
            pen = at;
            break;
        case kHollowCircle:
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(box);
            break;
        case kFilledCircle:
            painter->setBrush(ColorOfPacked(item.Colour));
            painter->drawEllipse(box);
            break;
        case kText: {
            painter->setBrush(Qt::NoBrush);
            painter->setPen(ColorOfPacked(item.Colour));
            QFont font = painter->font();
            // Qt refuses pixel sizes of 0 or less, so such a width leaves the size of the
            // painter's current font.
            if (item.Width > 0)
                font.setPixelSize(item.Width);
            painter->setFont(font);
            // The 1 by 1 rectangle only anchors the top-left corner; TextDontClip lets the text
            // run beyond it.
            painter->drawText(QRect(at, QSize(1, 1)), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, item.GetKey());
            break;
        }
        default:
            break;
        }
    }
    painter->restore();
}
