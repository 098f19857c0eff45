// Texts.cpp: the single-line, Windows-font and multi-line text wrappers.
#include "drawing/wrappers/Texts.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/wrappers/PixelDrawing.h"
#include "drawing/wrappers/SimpleShapes.h"
#include "drawing/wrappers/TableObjects.h"

#include <cmath>

namespace {

// The window's drawing units per pixel; 0 when there is no such window.
double PixelSize(LcHandle window)
{
    return lcPropGetFloat(window, LC_PROP_WND_PIXEL_SCALE);
}

// The box a text carries from (x, y, z), where the callback took its
// insertion point, to (newX, newY): its new direction and the scales of its
// height and width, measured over its own height. False when the callback
// declines a point of the measure.
bool TransformedBox(TransformCallback callback, double x, double y, double z, double newX, double newY, double angle,
                    double height, stPlacement& box)
{
    stLocalMap map;
    // The measure takes the height's magnitude, so a negative height probes the same distance as a
    // positive one. A declined point leaves box unwritten, which is why callers must test the
    // answer before using it.
    if (!MeasureThrough(callback, x, y, z, newX, newY, std::fabs(height), map))
        return false;
    box = map.Place(angle);
    return true;
}

// The transform shared by Windows-font and multi-line texts: the insertion
// point (slot 14, index 0) through the callback, then the angle, the height
// and the width factor (scaleProperty) of the box the text carries there,
// and the width of a multi-line text's box (widthProperty, 0 for none).
// Answers the engine's answer to the height write, 0 when the callback
// declines a point of the measure or the wrapper has no insertion point.
int32_t TransformScaledText(cEnt& text, TransformCallback callback, int32_t angleProperty, int32_t scaleProperty,
                            int32_t heightProperty, int32_t widthProperty)
{
    // The start values matter: cWText::GetVertex leaves z and the flag alone, so a Windows-font
    // text is measured at z 0, while cMText supplies its own z.
    double x = 0.0, y = 0.0, z = 0.0;
    int32_t flag = 0;
    // Slot 14 answers -1 for an unbound wrapper, and in cWText also for an entity of another type,
    // so nothing is written in those cases.
    if (text.GetVertex(0, x, y, z, flag) == -1)
        return 0;
    double nx = x, ny = y, nz = z;
    if (callback(x, y, z, &nx, &ny, &nz, 0) != 0)
        text.SetVertex(0, flag, nx, ny, nz);
    else {
        // A callback that declines may still have written to its outputs, so they are reset. The
        // text then stays where it is, and the measure below runs from that unchanged point.
        nx = x;
        ny = y;
    }
    const double height = text.PropFloat(heightProperty);
    stPlacement box;
    // By now the insertion point may already be written, so an answer of 0 from here means that
    // angle and size were kept, not that the entity is untouched.
    if (!TransformedBox(callback, x, y, z, nx, ny, text.PropFloat(angleProperty), height, box))
        return 0;
    text.PutFloat(angleProperty, box.Angle);
    const double scale = text.PropFloat(scaleProperty);
    // The drawn width follows height times factor, and the height is about to grow by Across, so
    // that growth is divided out here. With height 10, factor 1, Along 2 and Across 0.5, the
    // height becomes 5 and the factor 4: their product goes from 10 to 20, which is Along times
    // the old one. A factor of zero or less counts as 1.
    text.PutFloat(scaleProperty, (scale > 0.0 ? scale : 1.0) * box.Along / box.Across);
    // The box width is a length in drawing units, not a ratio to the height, so it is multiplied
    // by Along alone.
    if (widthProperty != 0)
        text.PutFloat(widthProperty, text.PropFloat(widthProperty) * box.Along);
    // Uses the height read before any write, with its sign. This write comes last because its
    // answer is the function's result.
    return lcPropPutFloat(text.Handle(), heightProperty, height * box.Across);
}

} // namespace

// ---- cText

LcHandle cText::Add(LcHandle block, const QString& text, double x, double y, int32_t alignment, double height,
                    double widthFactor, double angle, double last)
{
    // The wrapper is rebound whatever the engine answers, so a refused text also drops the handle
    // held before.
    handle_ = lcBlockAddText2(block, text, x, y, alignment, height, widthFactor, angle, last);
    return handle_;
}

QString cText::GetText() const
{
    return PropText(LC_PROP_TEXT_STRING);
}

double cText::GetX() const
{
    return PropFloat(LC_PROP_TEXT_X);
}

double cText::GetY() const
{
    return PropFloat(LC_PROP_TEXT_Y);
}

void cText::SetX(double x)
{
    PutFloat(LC_PROP_TEXT_X, x);
}

void cText::SetY(double y)
{
    PutFloat(LC_PROP_TEXT_Y, y);
}

double cText::GetAngle() const
{
    return PropFloat(LC_PROP_TEXT_ANGLE);
}

void cText::SetAngle(double angle)
{
    PutFloat(LC_PROP_TEXT_ANGLE, angle);
}

double cText::GetHeight() const
{
    return PropFloat(LC_PROP_TEXT_HEIGHT);
}

double cText::GetWidth() const
{
    return PropFloat(LC_PROP_TEXT_WIDTH);
}

int32_t cText::GetAlign() const
{
    return PropInt(LC_PROP_TEXT_ALIGN);
}

double cText::GetBoxX() const
{
    return PropFloat(LC_PROP_TEXT_BOX_X);
}

double cText::GetBoxY() const
{
    return PropFloat(LC_PROP_TEXT_BOX_Y);
}

double cText::GetX2() const
{
    return PropFloat(LC_PROP_TEXT_X2);
}

double cText::GetY2() const
{
    return PropFloat(LC_PROP_TEXT_Y2);
}

void cText::SetX2(double x)
{
    PutFloat(LC_PROP_TEXT_X2, x);
}

void cText::SetY2(double y)
{
    PutFloat(LC_PROP_TEXT_Y2, y);
}

LcHandle cText::GetTextStyle() const
{
    return PropHandle(LC_PROP_TEXT_STYLE);
}

void cText::DrawInPixels(LcHandle window, LcDeviceContext dc, int32_t colour, int32_t width)
{
    const double s = PixelSize(window);
    // Without a pixel size there is no outline to scale.
    if (!(s > 0.0))
        return;
    PixelCanvas canvas(dc, colour, 3);
    if (!canvas)
        return;
    const double m = 2.0 * width;
    // The outline starts from the box reference point, not from the insertion point that GetX and
    // GetY give.
    const QPoint ref = DrawingToPixels(window, GetBoxX(), GetBoxY());
    const double a = GetAngle();
    const double sa = std::sin(a);
    const double ca = std::cos(a);
    // Dividing by the drawing units per pixel gives pixels, and 2m is then added, four times the
    // line width in all. A height of 5 at 0.5 units per pixel with width 1 gives 10 + 4 = 14
    // pixels.
    const double h = GetHeight() / s + 2.0 * m;
    const double w = GetWidth() / s + 2.0 * m;
    // Pixel y grows downwards, hence the minus signs. At angle 0 the height side is (0, -h),
    // straight up, and the width side is (w, 0); at a quarter turn they become (-h, 0) and (0,
    // -w).
    const int hx = static_cast<int>(-h * sa);
    const int hy = static_cast<int>(-h * ca);
    const int wx = static_cast<int>(w * ca);
    const int wy = static_cast<int>(-w * sa);
    const int px = static_cast<int>(ref.x() - ca * m);
    const int py = static_cast<int>(ref.y() + sa * 2.0 * m);
    // The first corner is repeated at the end because drawPolyline does not close the figure
    // itself.
    const QPoint outline[] = {QPoint(px, py), QPoint(px + hx, py + hy), QPoint(px + hx + wx, py + hy + wy),
                              QPoint(px + wx, py + wy), QPoint(px, py)};
    canvas->drawPolyline(outline, 5);
}

int32_t cText::GetExtents(double& minX, double& minY, double& maxX, double& maxY)
{
    // The engine works out the extents of the rotated box, so a real rectangle is briefly added to
    // the text's own block. Once Add succeeds, every path must reach Erase, or the rectangle stays
    // in the drawing.
    cRect box;
    if (box.Add(GetBlock(), 0, GetBoxX(), GetBoxY(), GetWidth(), GetHeight(), GetAngle()) == 0)
        return 0;
    // The extents have to be read before the rectangle is erased, and the answer is kept across
    // the erase.
    const int32_t answer = box.GetExtents(minX, minY, maxX, maxY);
    box.Erase(1);
    return answer;
}

int32_t cText::GetVertex(int32_t i, double& x, double& y, double&, int32_t&)
{
    if (!HasType(LC_ENT_TEXT))
        return -1;
    // Each answer is the next index, so a caller can feed it back until -1: 0 gives 1, 1 gives 2,
    // 2 gives 3, and 3 ends the walk. z and the flag are left as the caller set them.
    switch (i) {
    case 0:
        x = GetX();
        y = GetY();
        return 1;
    case 1:
        x = GetX2();
        y = GetY2();
        return 2;
    case 2:
        x = GetBoxX();
        y = GetBoxY();
        return 3;
    default:
        return -1;
    }
}

int32_t cText::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    if (!HasType(LC_ENT_TEXT))
        return -1;
    if (i == 0) {
        SetX(x);
        SetY(y);
        return 1;
    }
    // The second point is written although the answer is -1, so -1 ends a walk over the points and
    // does not prove that nothing changed. Index 2, the box reference point, is not written at
    // all.
    if (i == 1) {
        SetX2(x);
        SetY2(y);
    }
    return -1;
}

int32_t cText::TransformPoints(TransformCallback callback)
{
    double x = 0.0, y = 0.0, z = 0.0, nx = 0.0, ny = 0.0;
    if (!MoveInsertion(callback, x, y, z, nx, ny))
        return 0;
    // The height is read before it is rewritten below, since both the measure and the new height
    // start from the old value.
    const double height = GetHeight();
    stPlacement box;
    if (!TransformedBox(callback, x, y, z, nx, ny, GetAngle(), height, box))
        return 0;
    // The width follows the height and the width factor.
    PutFloat(LC_PROP_TEXT_HEIGHT, height * box.Across);
    const double factor = PropFloat(LC_PROP_TEXT_WIDTH_FACTOR);
    // Same correction as in TransformScaledText: dividing by Across cancels the height's growth,
    // so that the width changes by Along only.
    PutFloat(LC_PROP_TEXT_WIDTH_FACTOR, (factor > 0.0 ? factor : 1.0) * box.Along / box.Across);
    // The angle goes last here, so the caller gets the engine's answer to the angle write, where
    // TransformScaledText gives that of the height write.
    return lcPropPutFloat(handle_, LC_PROP_TEXT_ANGLE, box.Angle);
}

// ---- cWText

double cWText::GetFloat3436() const
{
    return PropFloat(LC_PROP_WTEXT_X);
}

double cWText::GetFloat3437() const
{
    return PropFloat(LC_PROP_WTEXT_Y);
}

void cWText::SetX(double x)
{
    PutFloat(LC_PROP_WTEXT_X, x);
}

void cWText::SetY(double y)
{
    PutFloat(LC_PROP_WTEXT_Y, y);
}

double cWText::GetHeight() const
{
    return PropFloat(LC_PROP_WTEXT_HEIGHT);
}

void cWText::SetHeight(double height)
{
    PutFloat(LC_PROP_WTEXT_HEIGHT, height);
}

LcHandle cWText::GetHandle3431() const
{
    return PropHandle(LC_PROP_WTEXT_STYLE);
}

void cWText::SetHandle3431(LcHandle style)
{
    PutHandle(LC_PROP_WTEXT_STYLE, style);
}

double cWText::GetAngle() const
{
    return PropFloat(LC_PROP_WTEXT_ANGLE);
}

void cWText::SetAngle(double angle)
{
    PutFloat(LC_PROP_WTEXT_ANGLE, angle);
}

void cWText::SetScale(double scale)
{
    PutFloat(LC_PROP_WTEXT_SCALE, scale);
}

LcHandle cWText::GetTextStyle() const
{
    // Reads the same property as GetHandle3431; this override makes the style reachable through a
    // cEnt.
    return PropHandle(LC_PROP_WTEXT_STYLE);
}

// This slot draws nothing for a Windows-font text, unlike those of cText and cMText.
void cWText::DrawInPixels(LcHandle, LcDeviceContext, int32_t, int32_t) {}

int32_t cWText::GetVertex(int32_t i, double& x, double& y, double&, int32_t&)
{
    if (i != 0 || !HasType(LC_ENT_TEXTWIN))
        return -1;
    x = GetFloat3436();
    y = GetFloat3437();
    return 1;
}

int32_t cWText::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    // The answer is -1 whether or not the point was written, so it cannot be used as a success
    // test; TransformScaledText ignores it. z is dropped.
    if (handle_ != 0 && i == 0) {
        SetX(x);
        SetY(y);
    }
    return -1;
}

int32_t cWText::TransformPoints(TransformCallback callback)
{
    // The 0 says that there is no box width to carry along; the width factor alone holds the
    // change of width.
    return TransformScaledText(*this, callback, LC_PROP_WTEXT_ANGLE, LC_PROP_WTEXT_SCALE, LC_PROP_WTEXT_HEIGHT, 0);
}

void cWText::CopyProps(LcHandle source)
{
    // A source of any other type leaves this text as it was.
    if (EntType(source) != LC_ENT_TEXTWIN)
        return;
    const cWText from(source);
    // The base copy comes first so that the values set below have the last word. None of the
    // setters here touches the insertion point, angle or scale.
    lcEntCopyBase(handle_, source);
    SetColor(from.GetColor());
    SetFillColor(cLayer(from.GetLayer()).GetColor());
    SetId(from.GetId());
    SetHandle3431(from.GetHandle3431());
    SetHeight(from.GetHeight());
}

// ---- cMText

double cMText::GetX() const
{
    return PropFloat(LC_PROP_MTEXT_X);
}

double cMText::GetY() const
{
    return PropFloat(LC_PROP_MTEXT_Y);
}

void cMText::SetX(double x)
{
    PutFloat(LC_PROP_MTEXT_X, x);
}

void cMText::SetY(double y)
{
    PutFloat(LC_PROP_MTEXT_Y, y);
}

double cMText::GetZ() const
{
    return PropFloat(LC_PROP_ENT_Z);
}

double cMText::GetHeight() const
{
    return PropFloat(LC_PROP_MTEXT_HEIGHT);
}

void cMText::SetHeight(double height)
{
    PutFloat(LC_PROP_MTEXT_HEIGHT, height);
}

double cMText::GetAngle() const
{
    return PropFloat(LC_PROP_MTEXT_ANGLE);
}

void cMText::SetAngle(double angle)
{
    PutFloat(LC_PROP_MTEXT_ANGLE, angle);
}

void cMText::SetScale(double scale)
{
    PutFloat(LC_PROP_MTEXT_SCALE, scale);
}

double cMText::GetWidth() const
{
    return PropFloat(LC_PROP_MTEXT_WIDTH);
}

LcHandle cMText::GetTextStyle() const
{
    return PropHandle(LC_PROP_MTEXT_STYLE);
}

void cMText::DrawInPixels(LcHandle window, LcDeviceContext dc, int32_t colour, int32_t width)
{
    const double s = PixelSize(window);
    // Written as a negated test so that a NaN is turned away along with zero and negative sizes,
    // before the divisions by s.
    if (!(s > 0.0))
        return;
    PixelCanvas canvas(dc, colour, 3);
    if (!canvas)
        return;
    const double m = width;
    const QPoint p = DrawingToPixels(window, GetX(), GetY());
    const double h = GetHeight() / s;
    const double w = GetWidth() / s;
    // The insertion point is taken as the lower left corner and the margin widens each side,
    // whatever the text's angle. For a point at (100, 200), w 50, h 20 and m 2, the outline runs
    // from 98 to 152 across and from 178 to 202 down.
    const int left = static_cast<int>(p.x() - m);
    const int right = static_cast<int>(p.x() + w + m);
    const int bottom = static_cast<int>(p.y() + m);
    const int top = static_cast<int>(p.y() - h - m);
    const QPoint outline[] = {QPoint(left, bottom), QPoint(left, top), QPoint(right, top), QPoint(right, bottom),
                              QPoint(left, bottom)};
    canvas->drawPolyline(outline, 5);
}

int32_t cMText::GetVertex(int32_t i, double& x, double& y, double& z, int32_t&)
{
    // Only the handle is checked, not the entity type as in cText and cWText, so the caller must
    // have bound a multi-line text.
    if (handle_ == 0 || i != 0)
        return -1;
    x = GetX();
    y = GetY();
    z = GetZ();
    return 1;
}

int32_t cMText::SetVertex(int32_t i, int32_t, double x, double y, double)
{
    // z is ignored, so a transform moves the text in x and y and leaves the z that GetZ reads. As
    // in cWText, the answer is -1 even after a write.
    if (handle_ != 0 && i == 0) {
        SetX(x);
        SetY(y);
    }
    return -1;
}

int32_t cMText::TransformPoints(TransformCallback callback)
{
    return TransformScaledText(*this, callback, LC_PROP_MTEXT_ANGLE, LC_PROP_MTEXT_SCALE, LC_PROP_MTEXT_HEIGHT,
                               LC_PROP_MTEXT_WIDTH);
}
