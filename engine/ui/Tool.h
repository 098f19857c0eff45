#pragma once
// Tool.h: a built-in interactive command of an engine window (distance,
// surfaces, fence selection, zoom window, drawing commands ...). It takes
// the points the user gives (snapped), the texts typed in the command strip
// and paints its rubber band over the picture. Esc, a right click, Enter and
// "A" end it; it never outlives its window.
#include "engine/model/Object.h"

#include <QPointF>
#include <QString>
#include <QVector>
#include <memory>

class QPainter;

namespace engine {
class Block;
class Drawing;
class Entity;
}

namespace engine::ui {

class EngineWindow;

class Tool {
public:
    Tool(EngineWindow& window, int number) : m_window(window), m_number(number) {}
    virtual ~Tool() = default;
    int number() const { return m_number; }

    virtual void start() {}
    // A left click at a point given by the user (snapped).
    virtual void point(const QPointF& p) { m_points.push_back(p); }
    virtual void moved(const QPointF&) {}
    // A text typed in the strip. Answers false when the text means nothing
    // to the command (the window may then start a command of that name).
    virtual bool text(const QString& text);
    // Enter with an empty strip, or a right click: the natural end.
    virtual void done();
    // Called once when the command ends (cancelled: Esc, "A", another command).
    virtual void finish(bool cancelled) { (void)cancelled; }
    virtual void paint(QPainter& painter) { (void)painter; }
    // The point ortho and polar modes refer to, or null.
    virtual const QPointF* reference() const { return m_points.isEmpty() ? nullptr : &m_points.back(); }
    // True when the window's own left-button selection must go on (none of the tools).
    virtual bool wantsDrag() const { return false; }
    virtual void pressed(const QPointF&) {}
    virtual void released(const QPointF&) {}

protected:
    void end(bool cancelled = false);
    void prompt(const QString& text);
    Drawing* drawing() const;
    Block* block() const;
    // Adds a new entity to the shown block on the current layer with the
    // current colour; raises event 20 and repaints. Answers the entity.
    Entity* addEntity(std::unique_ptr<Entity> entity);
    void repaint();

    EngineWindow& m_window;
    int m_number;
    QVector<QPointF> m_points;
};

// Makes the built-in command `number`, or null when it is not interactive.
std::unique_ptr<Tool> MakeTool(EngineWindow& window, int number, int param);

} // namespace engine::ui
