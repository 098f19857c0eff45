#pragma once
// ToolSupport.h: small helpers shared by the window commands: live entities
// by handle, distances, the rubber-band pen and the mirror map.
#include "engine/model/Engine.h"
#include "engine/model/Entity.h"

#include <QPen>
#include <QPointF>
#include <QTransform>
#include <cmath>

namespace engine::ui {

// The entity of a handle while it is live in a drawing, else null.
inline Entity* LiveEntity(Handle h)
{
    Entity* e = Handles().findAs<Entity>(h, ObjectKind::Entity);
    return e && !e->erased && e->drawing() ? e : nullptr;
}

inline double Dist(const QPointF& a, const QPointF& b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

inline QPen RubberPen()
{
    QPen pen(QColor(255, 0, 255), 0);
    pen.setStyle(Qt::DashLine);
    return pen;
}

// The map that reflects the plane in the line through a and b.
inline QTransform Reflection(const QPointF& a, const QPointF& b)
{
    const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
    const double c = std::cos(2 * angle), s = std::sin(2 * angle);
    // x' = c x + s y + dx, y' = s x - c y + dy, with a kept in place.
    return QTransform(c, s, s, -c, a.x() - (c * a.x() + s * a.y()), a.y() - (s * a.x() - c * a.y()));
}

} // namespace engine::ui
