// RoadPlanTool.cpp: command 242 "Road Plan": the vertices of a road plan
// clicked or typed one after the other, with the radius of the curves typed
// after "R"; Enter or a right click makes the plan, Esc abandons it.
#include "engine/ui/EditTool.h"

#include "engine/model/RoadPlan.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/ToolSupport.h"
#include "engine/ui/Units.h"

#include <QPainter>
#include <cmath>

namespace engine::ui {

namespace {

// The radius applies to the last point given (once a point follows it, it
// is an inner vertex) and to every later point, until another one is typed.
// The first and last vertex of the plan carry no curve.
class RoadPlanTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Road Plan : premier point")); }
    void point(const QPointF& p) override
    {
        m_askingRadius = false;
        m_points.push_back(p);
        m_radii.push_back(m_points.size() > 1 ? m_radius : 0.0);
        ask();
    }
    bool text(const QString& t) override
    {
        const QString s = t.trimmed().toUpper();
        if (s == QLatin1String("A"))
            return Tool::text(t);
        if (m_askingRadius)
            return radiusText(s);
        if (s == QLatin1String("R")) {
            m_askingRadius = true;
            prompt(QStringLiteral("Rayon des courbes <%1> :").arg(FormatLength(drawing(), m_radius)));
            return true;
        }
        if (s == QLatin1String("U")) {
            if (!m_points.isEmpty()) {
                m_points.pop_back();
                m_radii.pop_back();
            }
            ask();
            repaint();
            return true;
        }
        return Tool::text(t);
    }
    void moved(const QPointF& p) override
    {
        m_cursor = p;
        m_hasCursor = true;
    }
    void paint(QPainter& painter) override
    {
        QVector<QPointF> points = m_points;
        QVector<double> radii = m_radii;
        if (m_hasCursor && !points.isEmpty()) {
            points.push_back(m_cursor);
            radii.push_back(0);
        }
        if (points.size() < 2)
            return;
        QPolygonF poly;
        for (const QPointF& q : FlattenAlignment(RoadAlignment(points, radii), RoadPlanEntity::kDefaultStep))
            poly << m_window.view().toScreen(q);
        painter.setPen(RubberPen());
        painter.drawPolyline(poly);
    }
    // Enter or a right click with two vertices or more make the plan; Esc,
    // "A", 1003 or another command abandon it.
    void finish(bool cancelled) override
    {
        if (cancelled || m_points.size() < 2)
            return;
        auto plan = std::make_unique<RoadPlanEntity>();
        for (qsizetype i = 0; i < m_points.size(); ++i) {
            RoadVertex* v = plan->addVertex(m_points[i].x(), m_points[i].y());
            if (i > 0 && i + 1 < m_points.size())
                v->radius = m_radii[i];
        }
        addEntity(std::move(plan));
    }

private:
    // A typed radius: "." or "," as the decimal separator; Enter keeps the
    // radius; anything else asks again.
    bool radiusText(const QString& s)
    {
        if (s.isEmpty()) {
            m_askingRadius = false;
            ask();
            return true;
        }
        QString number = s;
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        double r = 0;
        if (ParseReal(number, r) && std::isfinite(r) && r >= 0) {
            m_radius = r;
            m_askingRadius = false;
            if (m_points.size() > 1)
                m_radii.back() = r;
            ask();
            repaint();
            return true;
        }
        prompt(QStringLiteral("Rayon des courbes <%1> :").arg(FormatLength(drawing(), m_radius)));
        return true;
    }
    void ask()
    {
        if (m_points.isEmpty()) {
            start();
            return;
        }
        prompt(QStringLiteral("Point suivant ou (R)ayon <%1> (U) annuler, Entrée pour terminer")
                   .arg(FormatLength(drawing(), m_radius)));
    }

    QVector<double> m_radii;      // asked radius of each point given
    double m_radius = 0;          // radius of the next curves
    bool m_askingRadius = false;
    QPointF m_cursor;
    bool m_hasCursor = false;
};

} // namespace

std::unique_ptr<Tool> MakeRoadPlanTool(EngineWindow& window, int number)
{
    return std::make_unique<RoadPlanTool>(window, number);
}

} // namespace engine::ui
