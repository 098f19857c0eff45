// Renderer.cpp: painting of entities in window pixels.
#include "engine/ui/Renderer.h"

#include "engine/model/Colors.h"
#include "engine/model/Engine.h"
#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/model/RoadPlan.h"
#include "engine/model/TextMetrics.h"
#include "engine/ui/Curves.h"
#include "engine/ui/Dimensions.h"
#include "engine/ui/Units.h"

#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Paints entities with a QPainter, taking drawing units to window pixels. The constructor copies
// the layer styles and multiline offsets; drawBlock() then walks a block, drops what is erased,
// hidden or off screen, and hands the rest to drawEntity(), which branches on the type and calls
// itself for the contents of block references. A Context goes down with each call and carries the
// map, the scale, the nesting depth and what nested entities inherit. drawForced() enters the same
// path with one colour, width and pen style that override the entity's own.
constexpr int kMaxDepth = 12;        // nesting of block references drawn
// Entities drawn through block references in one paint. References that
// nest many references each multiply at every level (ten of ten of ... is
// 10^12 at the depth above); past this the remaining references show as
// their box, so a paint ends whatever a file nests.
constexpr int kMaxReferencedEntities = 1000000;
constexpr double kMinPixels = 1.0;   // entities smaller than this are a dot
constexpr double kSmallPixels = 3.0; // polylines smaller than this are their box

const QString& ByLayerText()
{
    static const QString s = QStringLiteral("ByLayer");
    return s;
}

// Gives 0 both for a missing number and for a stored 0. Where the two differ in meaning, use
// FindStoredInt().
int StoredInt(const Object& o, int number)
{
    if (const PropertyStore* s = o.extra())
        if (const Value* v = s->find(number))
            return v->toInt();
    return 0;
}

// The stored integer of that number, when the entity has one.
bool FindStoredInt(const Object& o, int number, int& out)
{
    // `out` keeps its former value when nothing is stored.
    if (const PropertyStore* s = o.extra())
        if (const Value* v = s->find(number)) {
            out = v->toInt();
            return true;
        }
    return false;
}

bool StoredBool(const Object& o, int number)
{
    if (const PropertyStore* s = o.extra())
        if (const Value* v = s->find(number))
            return v->toBool();
    return false;
}

// Square root of the area factor of the map, independent of rotation and positive for mirrored
// maps too: a reference scaled 2 by 8 gives 4.
double MeanScale(const QTransform& t)
{
    return std::sqrt(std::fabs(t.m11() * t.m22() - t.m12() * t.m21()));
}

} // namespace

// Red sits in the low byte, then green, then blue: 255 is pure red and 65280 pure green.
QColor ColorFromPacked(int packed)
{
    return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

// Inverse of ColorFromPacked(); the alpha channel is lost.
int PackedFromColor(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

Renderer::Renderer(QPainter& painter, const Drawing& drawing, const ViewTransform& view)
    : m_painter(painter), m_drawing(drawing), m_view(view), m_referencedLeft(kMaxReferencedEntities)
{
    m_screen = QRectF(0, 0, view.width(), view.height());
    m_colorOf7 = ColorFromPacked(drawing.colorOf7);
    const double mlineScale = SettingFloat(&drawing, kMlineScale, 1);
    // The offsets are a text of numbers split at semicolons: "0.5;-0.5" with a multiline scale of
    // 20 gives lines at 10 and -10. Parts that aren't numbers are skipped.
    for (const QString& part : SettingText(&drawing, kMlineOffsets, QStringLiteral("0.5;-0.5")).split(QLatin1Char(';'))) {
        double v = 0;
        if (ParseReal(part, v))
            m_mlineOffsets.push_back(v * mlineScale);
    }
    // With no usable offset a multiline still shows, as one line on its axis.
    if (m_mlineOffsets.isEmpty())
        m_mlineOffsets.push_back(0);
    // Styles are copied once, so a renderer draws with the layers as they were when it was built.
    for (const TableObject* o : drawing.table(kLayers)) {
        const auto* l = static_cast<const Layer*>(o);
        LayerStyle s;
        s.visible = l->visible;
        const ColorInfo info = ParseColor(l->colorText);
        // A layer has nothing above it to inherit from, so the kinds 0 and 256, which refer an
        // entity to its block or layer, fall back to the colour of 7, as does a text that can't be
        // parsed.
        if (!info.valid || info.kind == 0 || info.kind == 256 || (info.kind == 1 && info.index == 7))
            s.color = m_colorOf7;
        else
            s.color = QColor(info.red, info.green, info.blue);
        // Widths are pixels: up to 1 becomes 0, a hairline, and anything above 8 is held at 8.
        s.width = l->lineWidth > 1 ? std::min(l->lineWidth, 8) : 0;
        s.linetype = l->linetype;
        s.fill = l->fillColor;
        m_layers.insert(l->handle(), s);
    }
}

const Renderer::LayerStyle* Renderer::layerStyle(const Entity& e, const Context& ctx) const
{
    Handle h = e.layer;
    // Inside a reference, entities on layer zero behave as if they were on the layer passed down
    // in layerZeroAs; this affects colour, width, linetype and visibility alike.
    if (ctx.layerZeroAs && ctx.depth > 0) {
        const Layer* zero = m_drawing.layerZero();
        if (zero && zero->handle() == h)
            h = ctx.layerZeroAs;
    }
    auto it = m_layers.constFind(h);
    // Null for a layer the drawing doesn't have. Callers then treat the entity as visible and use
    // default colour and width.
    return it == m_layers.constEnd() ? nullptr : &it.value();
}

QColor Renderer::colorOfText(const QString& text, const Context& ctx, const LayerStyle* layer) const
{
    if (text == ByLayerText() || text.isEmpty())
        return layer ? layer->color : m_colorOf7;
    auto it = m_colorTexts.constFind(text);
    // An invalid QColor in the cache marks a text that means "by block". Its colour depends on the
    // reference being drawn, so only that fact is remembered and the colour is taken from the
    // context each time.
    if (it != m_colorTexts.constEnd())
        return it->isValid() ? *it : (ctx.depth > 0 ? ctx.byBlock : m_colorOf7);
    const ColorInfo info = ParseColor(text);
    QColor c;
    if (!info.valid || info.kind == 256)
        c = layer ? layer->color : m_colorOf7;
    else if (info.kind == 0) {
        m_colorTexts.insert(text, QColor());
        return ctx.depth > 0 ? ctx.byBlock : m_colorOf7;
    } else if (info.kind == 1 && info.index == 7)
        c = m_colorOf7;
    else
        c = QColor(info.red, info.green, info.blue);
    // Only results that hold for each entity are cached. A text that is invalid or refers to the
    // layer gives a different colour on another layer.
    if (info.valid && info.kind != 256)
        m_colorTexts.insert(text, c);
    return c;
}

QColor Renderer::colorOf(const Entity& e, const Context& ctx) const
{
    // Order of precedence: the forced colour, then the packed colour stored under 3010 when it
    // isn't 0, then the colour text.
    if (ctx.forced)
        return ctx.forcedColor;
    if (const int override = StoredInt(e, 3010))
        return ColorFromPacked(override);
    return colorOfText(e.color, ctx, layerStyle(e, ctx));
}

QColor Renderer::entityColor(const Entity& entity) const
{
    Context ctx;
    ctx.byBlock = m_colorOf7;
    return colorOf(entity, ctx);
}

QPen Renderer::penFor(const Entity& e, const Context& ctx, const QColor& color) const
{
    const LayerStyle* layer = layerStyle(e, ctx);
    double width = layer ? layer->width : 0;
    // The entity's own weight wins over the layer's only above 1, with the same limit of 8 pixels.
    if (e.lineWeight > 1)
        width = std::min(e.lineWeight, 8);
    // Forced drawing never makes a line thinner than it normally is.
    if (ctx.forced)
        width = std::max(width, ctx.forcedWidth);
    QPen pen(color, width);
    // Cosmetic pens keep their width in pixels under a painter transform.
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (ctx.forced) {
        pen.setStyle(ctx.forcedStyle);
        return pen;
    }
    // Handle 0 means the layer's linetype. The same holds for an entity that names the table's
    // ByLayer entry, which is resolved next.
    Handle lt = e.linetype ? e.linetype : (layer ? layer->linetype : 0);
    const Linetype* type = m_drawing.linetype(lt);
    if (type && type->name.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0 && layer)
        type = m_drawing.linetype(layer->linetype);
    if (!type || type->dashes.isEmpty())
        return pen;
    // The pattern in pixels, in units of the pen width (Qt's dash convention).
    const double penWidth = std::max(1.0, width);
    // Turns pattern lengths in drawing units into pen widths: a dash of 6 at 2 pixels per unit,
    // linetype scale 1 and a pen of 3 gives 4, which is 12 pixels on screen.
    const double k = ctx.scale * e.linetypeScale / penWidth;
    QVector<qreal> pattern;
    double total = 0;
    for (double d : type->dashes) {
        double px = std::fabs(d) * k;
        // A length of zero is a dot, drawn one pixel long.
        if (d == 0)
            px = 1.0 / penWidth;
        const bool dash = d >= 0;
        // Qt reads even positions as dashes and odd ones as gaps, so the signs must alternate. A
        // leading gap gets a dash of nearly no length before it, and neighbours of the same kind
        // are merged: 4, 2, -1 with k = 1 becomes 6, 1.
        if ((pattern.size() % 2 == 0) != dash) {
            if (pattern.isEmpty())
                pattern.push_back(0.001);
            else {
                pattern.back() += px;
                total += px;
                continue;
            }
        }
        pattern.push_back(std::max(px, 0.001));
        total += px;
    }
    // Qt needs an even number of entries, so a pattern ending in a dash is closed with a gap of
    // one pixel.
    if (pattern.size() % 2 == 1)
        pattern.push_back(1.0 / penWidth);
    // A pattern shorter than a few pixels looks like a plain line.
    if (total * penWidth < 3.0)
        return pen;
    pen.setDashPattern(pattern);
    return pen;
}

bool Renderer::culled(const Entity& e, const Context& ctx, QRectF* pixelBox) const
{
    const Box b = e.bounds();
    // Without valid bounds the entity is skipped, and *pixelBox isn't written.
    if (!b.valid())
        return true;
    const Box p = b.mapped(ctx.map);
    const QRectF r(QPointF(p.minX, p.minY), QPointF(p.maxX, p.maxY));
    // Written before the window test, so the caller has the box whichever way that test goes.
    if (pixelBox)
        *pixelBox = r;
    // An entity is out only when its box lies more than two pixels beyond an edge: one whose right
    // side is at -1.5 is still drawn.
    if (r.right() < -2 || r.bottom() < -2 || r.left() > m_screen.width() + 2
        || r.top() > m_screen.height() + 2)
        return true;
    return false;
}

void Renderer::drawBlock(const Block& block, QVector<Handle>* drawn)
{
    Context ctx;
    ctx.map = m_view.toScreenTransform();
    // Pixels per drawing unit: 0.25 units per pixel gives 4.
    ctx.scale = 1.0 / m_view.unitsPerPixel();
    ctx.byBlock = m_colorOf7;
    for (const Entity* e = block.first(); e; e = e->next) {
        if (e->erased || !e->visible)
            continue;
        const LayerStyle* layer = layerStyle(*e, ctx);
        if (layer && !layer->visible)
            continue;
        QRectF box;
        // Points skip this test because their figure has a size of its own, which can reach into
        // the window from a position outside; drawPoint() tests with that size.
        if (e->type() != kPoint && culled(*e, ctx, &box))
            continue;
        // Receives entities of this block only, not those drawn through references. A point is
        // listed even when drawPoint() then finds it outside the window.
        if (drawn)
            drawn->push_back(e->handle());
        drawEntity(*e, ctx);
    }
}

// Unlike drawBlock(), this doesn't test the entity's own erased and visible flags or its layer;
// contents of a reference are still filtered in drawEntity().
void Renderer::drawForced(const Entity& entity, const QColor& color, double width, Qt::PenStyle style)
{
    Context ctx;
    ctx.map = m_view.toScreenTransform();
    ctx.scale = 1.0 / m_view.unitsPerPixel();
    ctx.byBlock = color;
    ctx.forced = true;
    ctx.forcedColor = color;
    ctx.forcedWidth = width;
    ctx.forcedStyle = style;
    drawEntity(entity, ctx);
}

void Renderer::drawEntity(const Entity& e, const Context& ctx)
{
    const QColor color = colorOf(e, ctx);
    QRectF box;
    // These two types leave before the shared culling and pen setup, as they do both themselves.
    switch (e.type()) {
    case kPolyline:
        drawPolyline(static_cast<const PolylineEntity&>(e), ctx, color);
        return;
    case kPoint:
        drawPoint(static_cast<const PointEntity&>(e), ctx, color);
        return;
    default:
        break;
    }
    if (culled(e, ctx, &box))
        return;
    // Under one pixel both ways. Each type below decides whether that means nothing, a dot or a
    // fill.
    const bool tiny = box.width() < kMinPixels && box.height() < kMinPixels;
    // The cases below start from this pen and an empty brush. A case that sets a brush must empty
    // it again, or later outlines would be filled.
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(penFor(e, ctx, color));
    switch (e.type()) {
    case kLine: {
        const auto& l = static_cast<const LineEntity&>(e);
        m_painter.drawLine(ctx.map.map(QPointF(l.x1, l.y1)), ctx.map.map(QPointF(l.x2, l.y2)));
        return;
    }
    case kCircle: {
        if (tiny)
            return;
        const auto& c = static_cast<const CircleEntity&>(e);
        QPainterPath path;
        // The circle is built in drawing units and mapped as a path, so unequal scales turn it
        // into an ellipse.
        path.addEllipse(QPointF(c.cx, c.cy), c.radius, c.radius);
        m_painter.drawPath(ctx.map.map(path));
        return;
    }
    case kArc: {
        if (tiny)
            return;
        const auto& a = static_cast<const ArcEntity&>(e);
        QPainterPath path;
        const QRectF r(a.cx - a.radius, a.cy - a.radius, 2 * a.radius, 2 * a.radius);
        // Drawing angles run counter-clockwise with y up, as QPainterPath's do with y down
        // before the flip of the map; the map's flip turns them back.
        path.arcMoveTo(r, -a.startAngle * 180.0 / kPi);
        // Radians become degrees with the sign turned: start 0 and sweep kPi/2 give 0 and -90,
        // which in the path runs from the right-hand point towards positive y.
        path.arcTo(r, -a.startAngle * 180.0 / kPi, -a.sweep * 180.0 / kPi);
        m_painter.drawPath(ctx.map.map(path));
        return;
    }
    case kEllipse: {
        if (tiny)
            return;
        const auto& el = static_cast<const EllipseEntity&>(e);
        // Equal parameters, or ones a whole turn apart, mean the full ellipse.
        const bool full = std::fabs(el.endParam - el.startParam) < 1e-12
            || std::fabs(std::fabs(el.endParam - el.startParam) - 2 * kPi) < 1e-9;
        double start = el.startParam, end = el.endParam;
        if (full) { start = 0; end = 2 * kPi; }
        // The curve runs with rising parameters: start 3 and end 1 become 3 and about 7.28.
        while (end <= start)
            end += 2 * kPi;
        // One step for five degrees, 72 for a full turn and 18 for a quarter, but at least 8 so
        // that short arcs stay smooth.
        const int steps = std::clamp(int((end - start) / (2 * kPi) * 72), 8, 144);
        QPolygonF poly;
        for (int i = 0; i <= steps; ++i)
            poly << ctx.map.map(el.pointAt(start + (end - start) * i / steps));
        m_painter.drawPolyline(poly);
        return;
    }
    case kRect: {
        const auto& r = static_cast<const RectEntity&>(e);
        QPointF c[4];
        r.corners(c);
        QPolygonF poly;
        for (const QPointF& p : c)
            poly << ctx.map.map(p);
        m_painter.drawPolygon(poly);
        return;
    }
    case kFace: {
        const auto& f = static_cast<const FaceEntity&>(e);
        QPolygonF poly;
        for (const auto& k : f.corner)
            poly << ctx.map.map(QPointF(k[0], k[1]));
        // Normally a face is a fill without an edge. Forced drawing keeps the empty brush and the
        // pen, so it shows as an outline.
        if (!ctx.forced) {
            m_painter.setBrush(color);
            m_painter.setPen(Qt::NoPen);
        }
        // The corners are kept in order around the face (the DXF reader
        // turns a SOLID's crossed order around).
        m_painter.drawPolygon(poly);
        m_painter.setBrush(Qt::NoBrush);
        return;
    }
    case kText: {
        if (tiny)
            return;
        drawText(static_cast<const TextEntity&>(e).place, ctx, color);
        return;
    }
    case kAttribute: {
        const auto& a = static_cast<const AttributeEntity&>(e);
        // shown() decides whether the attribute appears at all, and shownPlacement() which text is
        // drawn and where.
        if (a.shown() && !tiny)
            drawText(a.shownPlacement(), ctx, color);
        return;
    }
    case kMText: {
        if (tiny)
            return;
        const auto& m = static_cast<const MTextEntity&>(e);
        const QStringList lines = m.text.split(QLatin1Char('\n'));
        TextPlacement place;
        place.style = m.style;
        place.height = m.height;
        // A width scale of zero or less is taken as 1.
        place.widthFactor = m.scale > 0 ? m.scale : 1;
        place.angle = m.angle;
        const double spacing = m.height * 1.6;
        const QPointF up(-std::sin(m.angle), std::cos(m.angle));
        for (int i = 0; i < lines.size(); ++i) {
            // The insertion point belongs to the last line, and the lines before it are raised
            // along `up`, across the baseline. Three lines of height 2.5 have a spacing of 4 and
            // are raised by 8, 4 and 0.
            const double k = (lines.size() - 1 - i) * spacing;
            place.text = lines[i];
            place.x = m.x + up.x() * k;
            place.y = m.y + up.y() * k;
            drawText(place, ctx, color);
        }
        return;
    }
    case kBlockRef: {
        const auto& ref = static_cast<const BlockRefEntity&>(e);
        const Block* shown = ref.shownBlock();
        // The limit on referenced entities is used up, so the box stands for the contents.
        if (shown && ctx.depth < kMaxDepth && !tiny && m_referencedLeft <= 0) {
            m_painter.drawRect(box);
        } else if (shown && ctx.depth < kMaxDepth && !tiny) {
            Context inner = ctx;
            // Qt applies the left factor first: block coordinates go through the placement and
            // then through the outer map. The reverse order would misplace the contents.
            inner.map = ref.placement() * ctx.map;
            inner.scale = MeanScale(inner.map);
            inner.depth = ctx.depth + 1;
            inner.byBlock = color;
            // A reference passes its own layer down for layer zero contents. A nested reference
            // that is itself on layer zero passes on what it received: if the outer one is on
            // layer A and the inner one on zero, layer zero contents of the inner block take A.
            inner.layerZeroAs = (ctx.depth == 0 || e.layer != (m_drawing.layerZero() ? m_drawing.layerZero()->handle() : 0))
                ? e.layer : ctx.layerZeroAs;
            for (const Entity* c = shown->first(); c; c = c->next) {
                // The reference's own attributes stand for the block's definitions.
                if (c->erased || !c->visible || c->type() == kAttribute)
                    continue;
                const LayerStyle* layer = layerStyle(*c, inner);
                if (layer && !layer->visible)
                    continue;
                // Tested for each child, as drawing the one before may have used up the rest of
                // the limit through its own nesting.
                if (m_referencedLeft <= 0)
                    break;
                --m_referencedLeft;
                drawEntity(*c, inner);
            }
        } else if (tiny) {
            // A reference under one pixel is a dot, and its contents aren't walked.
            m_painter.drawPoint(box.center());
        }
        // Attributes are positioned in the same coordinates as the reference, so they use the
        // outer map and not the one with the placement. They are drawn even when the contents were
        // left out.
        Context attCtx = ctx;
        attCtx.byBlock = color;
        for (const AttributeEntity* a : ref.attributes)
            if (a && !a->erased)
                drawEntity(*a, attCtx);
        return;
    }
    case kHatch: {
        const auto& h = static_cast<const HatchEntity&>(e);
        QPainterPath path;
        // With the odd-even rule a loop inside another one becomes a hole.
        path.setFillRule(Qt::OddEvenFill);
        for (const auto& loop : h.loops) {
            if (loop.size() < 2)
                continue;
            QPolygonF poly;
            for (const QPointF& p : loop)
                poly << p;
            // Repeats the first point, since addPolygon() doesn't close the outline.
            poly << loop.front();
            path.addPolygon(poly);
        }
        const QPainterPath pixels = ctx.map.map(path);
        // A pattern under one pixel is filled like SOLID, as lines couldn't be told apart.
        if (h.pattern.compare(QLatin1String("SOLID"), Qt::CaseInsensitive) == 0 || tiny) {
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(color);
            m_painter.drawPath(pixels);
            m_painter.setBrush(Qt::NoBrush);
        } else {
            // Lines are 2.5 units apart times the hatch scale, but at least 4 pixels: scale 1
            // gives 25 pixels at 10 pixels per unit, and 4 instead of 1.25 at 0.5. The lower bound
            // also keeps the number of lines small when zoomed out.
            const double spacing = std::max(4.0, 2.5 * std::max(h.scale, 0.01) * ctx.scale);
            drawHatchLines(pixels, h.angle + kPi / 4, spacing, color);
        }
        return;
    }
    case kMline: {
        // One line per offset of the drawing's multiline settings.
        const auto& m = static_cast<const MlineEntity&>(e);
        QVector<Chain> chains;
        if (!ChainsOf(m, chains))
            return;
        for (double offset : m_mlineOffsets) {
            Chain line;
            if (offset == 0)
                line = chains.front();
            else if (!OffsetChain(chains.front(), offset, line))
                continue;
            QPolygonF poly;
            // Each piece adds its start point; the end of the last piece, or the first point again
            // for a closed chain, is added once after the loop.
            for (const Piece& p : line.pieces)
                poly << ctx.map.map(p.a);
            if (!line.isEmpty())
                poly << ctx.map.map(line.closed ? line.first() : line.last());
            m_painter.drawPolyline(poly);
        }
        return;
    }
    case kRoadPlan: {
        QPolygonF poly;
        for (const QPointF& p : static_cast<const RoadPlanEntity&>(e).path())
            poly << ctx.map.map(p);
        m_painter.drawPolyline(poly);
        return;
    }
    case kTin: {
        const auto& t = static_cast<const TinEntity&>(e);
        for (const TinPoint* p : t.points) {
            const QPointF q = ctx.map.map(QPointF(p->x, p->y));
            // Each point is a cross of fixed size, 2 pixels to each side at whatever scale.
            m_painter.drawLine(q - QPointF(2, 0), q + QPointF(2, 0));
            m_painter.drawLine(q - QPointF(0, 2), q + QPointF(0, 2));
        }
        return;
    }
    default:
        // Types without a case above are drawn only if they are dimensions; the others leave no
        // mark.
        if (IsDimensionType(e.type()) && !tiny)
            drawDimension(static_cast<const GenericEntity&>(e), ctx, color);
        return;
    }
}

void Renderer::drawDimension(const GenericEntity& e, const Context& ctx, const QColor& color)
{
    DimensionGraphic g;
    // BuildDimension() is given drawing units per pixel. The scale is tested first, as its inverse
    // is needed.
    if (ctx.scale <= 0 || !BuildDimension(e, &m_drawing, 1.0 / ctx.scale, g))
        return;
    for (const QPolygonF& line : g.lines)
        m_painter.drawPolyline(ctx.map.map(line));
    // Forced drawing has no arrow heads, only lines and text.
    if (!ctx.forced) {
        m_painter.save();
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(color);
        for (const DimensionArrow& a : g.arrows) {
            const QPointF n(-a.direction.y(), a.direction.x());
            // The head reaches back by arrowSize and is half as wide at its base: size 4 gives a
            // base 4 behind the tip, 1 to each side. `direction` has to be of length 1 for this to
            // hold.
            const QPointF base = a.tip - a.direction * g.arrowSize;
            const double w = g.arrowSize / 4;
            m_painter.drawPolygon(ctx.map.map(QPolygonF({a.tip, base + n * w, base - n * w})));
        }
        m_painter.restore();
    }
    if (g.text.isEmpty() || g.textHeight <= 0)
        return;
    TextPlacement place;
    place.text = g.text;
    place.height = g.textHeight;
    place.angle = g.textAngle;
    place.align = 1;   // centre of the baseline
    place.x = g.textAt.x();
    place.y = g.textAt.y();
    // Without a standard style the placement keeps its default style.
    if (const TextStyle* s = m_drawing.standardStyle())
        place.style = s->handle();
    drawText(place, ctx, color);
}

void Renderer::drawPolyline(const PolylineEntity& pl, const Context& ctx, const QColor& color)
{
    const QVector<Vertex*>& list = pl.vertices.items;
    if (list.isEmpty())
        return;
    QRectF box;
    if (culled(pl, ctx, &box))
        return;
    const bool tiny = box.width() < kMinPixels && box.height() < kMinPixels;
    // Forced drawing skips this shortcut and the next one, so a small polyline keeps its real
    // shape and the forced pen.
    if (tiny && !ctx.forced) {
        m_painter.setPen(QPen(color, 0));
        m_painter.drawPoint(box.center());
        return;
    }
    // A few pixels across: its box is what can be seen of it.
    if (box.width() < kSmallPixels && box.height() < kSmallPixels && !ctx.forced) {
        // Rounded outwards to whole pixels and never under one, so that a thin box doesn't vanish.
        m_painter.fillRect(QRectF(std::floor(box.left()), std::floor(box.top()),
                                  std::max(1.0, std::ceil(box.width())), std::max(1.0, std::ceil(box.height()))),
                           color);
        return;
    }
    const QPen pen = penFor(pl, ctx, color);
    const QVector<PolylineEntity::Path> paths = PolylineEntity::PathsOf(list);
    const bool closed = pl.closed;
    // Either a fill or the hatch flag 3311 makes the area necessary, but only for a closed
    // polyline and not in forced drawing.
    const bool filled = closed && (pl.filled || StoredBool(pl, 3311)) && !ctx.forced;
    QPainterPath area;
    if (filled)
        area.setFillRule(Qt::OddEvenFill);
    // Holds the points of one bulged segment at a time and is cleared before each.
    QVector<QPointF> arc;
    for (const PolylineEntity::Path& path : paths) {
        m_points.clear();
        const int last = path.last;
        // Vertices 0 to 3 make three segments when open and four when closed, the fourth leading
        // back to the path's first vertex.
        const int segments = closed ? last - path.first + 1 : last - path.first;
        m_points.push_back(ctx.map.map(list[path.first]->point()));
        for (int s = 0; s < segments; ++s) {
            const Vertex* a = list[path.first + s];
            const Vertex* b = list[(path.first + s == last) ? path.first : path.first + s + 1];
            // A bulge other than 0 makes the segment an arc, whose flattened points go in before
            // the end vertex.
            if (a->bulge != 0) {
                arc.clear();
                FlattenBulge(a->point(), b->point(), a->bulge, PolylineEntity::kFlattenStep, arc);
                for (const QPointF& p : arc)
                    m_points.push_back(ctx.map.map(p));
            }
            m_points.push_back(ctx.map.map(b->point()));
        }
        // Paths of a filled polyline are gathered first and drawn together after the loop, so that
        // inner paths cut holes. The others are drawn at once.
        if (filled)
            area.addPolygon(QPolygonF(m_points));
        else {
            m_painter.setPen(pen);
            m_painter.drawPolyline(m_points.constData(), int(m_points.size()));
        }
    }
    if (!filled)
        return;
    // Fill: s3004 when it names a colour, else i3011 (a palette number, 0
    // black, 7 the colour of 7), else the layer's fill colour, else the
    // entity's own colour.
    QColor fill;
    const QString fillText = pl.fillColor.trimmed();
    const LayerStyle* layer = layerStyle(pl, ctx);
    int fillIndex = 0;
    int r = 0, g = 0, b = 0;
    if (pl.filled) {
        if (!fillText.isEmpty() && ParseColor(fillText).valid)
            fill = colorOfText(fillText, ctx, layer);
        else if (FindStoredInt(pl, 3011, fillIndex) && PaletteColor(fillIndex, r, g, b))
            fill = fillIndex == 7 ? m_colorOf7 : QColor(r, g, b);
        else if (layer && layer->fill)
            fill = ColorFromPacked(layer->fill);
        else
            fill = color;
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(fill);
        m_painter.drawPath(area);
        m_painter.setBrush(Qt::NoBrush);
    }
    if (StoredBool(pl, 3311)) {
        // Here 0 doesn't mean black as it does for the fill: only an index above 0 replaces the
        // entity's colour, and 7 gives the colour of 7.
        const int index = StoredInt(pl, 3009);
        QColor trame = color;
        if (PaletteColor(index, r, g, b) && index > 0)
            trame = (index == 7) ? m_colorOf7 : QColor(r, g, b);
        drawHatchLines(area, kPi / 4, 8.0, trame);
    }
    // The outline comes last, or fill and hatch would cover it. The pen has to be set again after
    // them, and the brush must be empty by now or drawPath() would fill the area.
    m_painter.setPen(pen);
    m_painter.drawPath(area);
}

void Renderer::drawHatchLines(const QPainterPath& pixelPath, double angle, double spacing,
                              const QColor& color)
{
    // Limited to the visible part, so a huge area seen close up doesn't cost lines outside the
    // window.
    const QRectF r = pixelPath.boundingRect().intersected(m_screen.adjusted(-2, -2, 2, 2));
    if (r.isEmpty())
        return;
    m_painter.save();
    // Lines are drawn longer than the area and cut by this clip, which is combined with the one
    // already set; restore() brings that one back.
    m_painter.setClipPath(pixelPath, Qt::IntersectClip);
    QPen pen(color, 0);
    pen.setCosmetic(true);
    m_painter.setPen(pen);
    // Screen angle: y points down.
    const QPointF dir(std::cos(angle), -std::sin(angle));
    const QPointF normal(-dir.y(), dir.x());
    const QPointF c = r.center();
    // Half the diagonal plus one spacing covers the rectangle at whatever angle. For 300 by 400
    // pixels and a spacing of 10 this gives 260, so n is 27 and 55 lines are drawn. `spacing` must
    // be above 0; both callers pass at least 4.
    const double half = std::hypot(r.width(), r.height()) * 0.5 + spacing;
    const int n = int(half / spacing) + 1;
    for (int i = -n; i <= n; ++i) {
        const QPointF o = c + normal * (i * spacing);
        m_painter.drawLine(o - dir * half, o + dir * half);
    }
    m_painter.restore();
}

void Renderer::drawPoint(const PointEntity& pt, const Context& ctx, const QColor& color)
{
    const QPointF p = ctx.map.map(QPointF(pt.x, pt.y));
    double size = pt.size;
    // A size of 0 or less on the point itself gives way to the drawing's point size.
    if (size <= 0)
        size = m_drawing.pointSize;
    double sizePx = 0;
    if (size > 0)
        sizePx = size * ctx.scale;
    else if (size < 0)
        sizePx = -size / 100.0 * m_view.height();
    else
        sizePx = m_view.height() * 0.02;
    // Keeps the figure visible when zoomed out and its coordinates within reason when zoomed in.
    const double half = std::clamp(sizePx * 0.5, 1.5, 4000.0);
    if (p.x() + half < 0 || p.y() + half < 0 || p.x() - half > m_screen.width()
        || p.y() - half > m_screen.height())
        return;
    // Mode 0 on the point means the drawing's mode.
    int mode = pt.mode ? pt.mode : m_drawing.pointMode;
    QPen pen(color, ctx.forced ? ctx.forcedWidth : 0);
    pen.setCosmetic(true);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    // The low three bits select the figure, and 32 and 64 add a circle and a square around it: 34
    // is a plus sign in a circle. Figure 1 draws nothing by itself, so with 32 only the circle
    // remains.
    const int figure = mode & 7;
    switch (figure) {
    case 0: m_painter.drawPoint(p); break;
    case 1: break;
    case 2:
        m_painter.drawLine(p - QPointF(half, 0), p + QPointF(half, 0));
        m_painter.drawLine(p - QPointF(0, half), p + QPointF(0, half));
        break;
    case 3:
        m_painter.drawLine(p - QPointF(half, half), p + QPointF(half, half));
        m_painter.drawLine(p - QPointF(half, -half), p + QPointF(half, -half));
        break;
    case 4: m_painter.drawLine(p, p - QPointF(0, half)); break;
    default: m_painter.drawPoint(p); break;
    }
    if (mode & 32)
        m_painter.drawEllipse(p, half, half);
    if (mode & 64)
        m_painter.drawRect(QRectF(p - QPointF(half, half), p + QPointF(half, half)));
}

QFont Renderer::fontFor(Handle style, double pixelHeight, double widthFactor, double& baselineOffset)
{
    QString family;
    // Looked up once for each style; a style the drawing doesn't have is remembered too.
    auto it = m_styleFamilies.constFind(style);
    if (it != m_styleFamilies.constEnd())
        family = *it;
    else {
        const TextStyle* s = m_drawing.textStyle(style);
        family = s ? s->font : QString();
        m_styleFamilies.insert(style, family);
    }
    const QFont base = StyleFont(family);
    // Text height is that of the capitals, while a font's pixel size is larger: with a ratio of
    // 0.7, capitals of 14 pixels need a size of 20. The lower limit of 0.3 stops an odd font from
    // giving a huge size.
    const double capRatio = std::max(0.3, CapHeight(base) / 100.0);
    const int pixelSize = std::max(1, int(std::lround(pixelHeight / capRatio)));
    const int stretch = std::clamp(int(std::lround(widthFactor * 100)), 1, 4000);
    // The stretch takes the low 12 bits, which its limit of 4000 fits (4095 at most), the pixel
    // size the bits from 12 up and the style the upper 32. Raising the stretch limit past 4095
    // would mix the fields.
    const quint64 key = (quint64(style) << 32) ^ (quint64(pixelSize) << 12) ^ quint64(stretch);
    baselineOffset = 0;
    auto f = m_fonts.constFind(key);
    if (f != m_fonts.constEnd())
        return *f;
    QFont font = base;
    font.setPixelSize(pixelSize);
    if (stretch != 100)
        font.setStretch(stretch);
    m_fonts.insert(key, font);
    return font;
}

void Renderer::drawText(const TextPlacement& place, const Context& ctx, const QColor& color)
{
    if (place.text.isEmpty())
        return;
    const QPointF dir(std::cos(place.angle), std::sin(place.angle));
    const QPointF origin = place.lowerLeft(&m_drawing);
    // Mapping the origin and one point along and one across the baseline yields the text's height
    // and angle on screen, with the scale and rotation of enclosing references included.
    const QPointF p0 = ctx.map.map(origin);
    const QPointF p1 = ctx.map.map(origin + dir);
    const QPointF up(-dir.y(), dir.x());
    const QPointF pu = ctx.map.map(origin + up * place.height);
    const double heightPx = std::hypot(pu.x() - p0.x(), pu.y() - p0.y());
    // Text under 1.5 pixels high can't be read and is left out.
    if (heightPx < 1.5)
        return;
    double baseline = 0;
    const QFont font = fontFor(place.style, heightPx, place.widthFactor, baseline);
    m_painter.save();
    m_painter.setFont(font);
    m_painter.setPen(color);
    m_painter.translate(p0);
    // The angle is measured in pixels, where y points down, as QPainter::rotate() counts it. Only
    // a rotation is applied, so letters stay readable under a mirrored map.
    m_painter.rotate(std::atan2(p1.y() - p0.y(), p1.x() - p0.x()) * 180.0 / kPi);
    m_painter.drawText(QPointF(0, 0), place.text);
    m_painter.restore();
}

} // namespace engine::ui
