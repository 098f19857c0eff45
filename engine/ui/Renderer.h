#pragma once
// Renderer.h: paints the entities of a drawing's block with a QPainter in
// window pixels: layer visibility and colours, ByLayer / ByBlock / index /
// true colours, the display override i3010, fills and simple hatches, texts,
// points in PDMODE form, block references, dimensions, linetypes and line
// widths.
// Entities outside the visible area or smaller than a pixel are skipped.
#include "engine/model/Drawing.h"
#include "engine/ui/ViewTransform.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QVector>

namespace engine {
class GenericEntity;
class PolylineEntity;
class PointEntity;
struct TextPlacement;
}

namespace engine::ui {

// Colour of index 7 drawn in the drawing's i416; packed values are 0x00BBGGRR.
QColor ColorFromPacked(int packed);
int PackedFromColor(const QColor& color);

class Renderer {
public:
    Renderer(QPainter& painter, const Drawing& drawing, const ViewTransform& view);

    // Paints every live entity of `block` in draw order. When `drawn` is given
    // it receives the handles of the top-level entities actually painted.
    void drawBlock(const Block& block, QVector<Handle>* drawn = nullptr);
    // Paints one entity in a forced colour and pen (selection highlight).
    void drawForced(const Entity& entity, const QColor& color, double width, Qt::PenStyle style);

    // The colour an entity is drawn in at the top level.
    QColor entityColor(const Entity& entity) const;

private:
    struct LayerStyle {
        bool visible = true;
        QColor color;
        double width = 0;
        Handle linetype = 0;
        int fill = 0;
    };
    // What an entity inside a block reference inherits.
    struct Context {
        QTransform map;              // block coordinates -> pixels
        double scale = 1;            // pixels per block unit (mean)
        QColor byBlock;              // colour of "ByBlock"
        Handle layerZeroAs = 0;      // layer standing for "0" (inside references)
        bool forced = false;
        QColor forcedColor;
        double forcedWidth = 0;
        Qt::PenStyle forcedStyle = Qt::SolidLine;
        int depth = 0;
    };

    void drawEntity(const Entity& e, const Context& ctx);
    const LayerStyle* layerStyle(const Entity& e, const Context& ctx) const;
    QColor colorOf(const Entity& e, const Context& ctx) const;
    QColor colorOfText(const QString& text, const Context& ctx, const LayerStyle* layer) const;
    QPen penFor(const Entity& e, const Context& ctx, const QColor& color) const;
    bool culled(const Entity& e, const Context& ctx, QRectF* pixelBox = nullptr) const;

    void drawPolyline(const PolylineEntity& pl, const Context& ctx, const QColor& color);
    void drawPoint(const PointEntity& pt, const Context& ctx, const QColor& color);
    void drawDimension(const GenericEntity& e, const Context& ctx, const QColor& color);
    void drawText(const TextPlacement& place, const Context& ctx, const QColor& color);
    void drawHatchLines(const QPainterPath& pixelPath, double angle, double spacingPixels,
                        const QColor& color);
    QFont fontFor(Handle style, double pixelHeight, double widthFactor, double& baselineOffset);

    QPainter& m_painter;
    const Drawing& m_drawing;
    const ViewTransform& m_view;
    QRectF m_screen;
    QHash<Handle, LayerStyle> m_layers;
    QColor m_colorOf7;
    mutable QHash<QString, QColor> m_colorTexts;
    QHash<quint64, QFont> m_fonts;
    QHash<Handle, QString> m_styleFamilies;
    QVector<QPointF> m_points;
    QVector<double> m_mlineOffsets;   // drawing units
    int m_referencedLeft;             // entities block references may still draw
};

} // namespace engine::ui
