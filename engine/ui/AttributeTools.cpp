// AttributeTools.cpp: command 217 "Attribut Def": a new attribute definition
// in the shown block, asked in the command strip (tag, prompt, default value,
// height, then the insertion point).
#include "engine/ui/EditTool.h"

#include "engine/model/Drawing.h"
#include "engine/model/Entities.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/ToolSupport.h"
#include "engine/ui/Units.h"

#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

namespace engine::ui {

namespace {

// Gathers a new attribute definition answer by answer, then places it with a click. m_stage says
// what the next typed line means, and text() stores the answer and moves the stage on. Enter and a
// click at the height stage go through text() with an empty string, so defaults are accepted in
// one place. Once the insertion point is known, make() builds the entity from the stored answers
// and ends the tool.
class AttributeDefinitionTool : public Tool {
public:
    using Tool::Tool;
    void start() override { prompt(QStringLiteral("Attribut Def : étiquette")); }
    bool text(const QString& t) override
    {
        switch (m_stage) {
        case kTag: {
            // Tags are one word, in capitals as CAD programs keep them.
            const QString tag = t.trimmed().toUpper();
            if (tag.isEmpty()) {
                end(true);
                return true;
            }
            // The ends are already trimmed, so this finds inner blanks only. m_stage stays at
            // kTag, and the next line typed is a new attempt.
            if (tag.contains(QRegularExpression(QStringLiteral("\\s")))) {
                prompt(QStringLiteral("Attribut Def : l'étiquette ne peut contenir d'espace ; étiquette"));
                return true;
            }
            m_tag = tag;
            m_stage = kPrompt;
            prompt(QStringLiteral("Invite"));
            return true;
        }
        case kPrompt:
            // Kept as typed, without trimming; an empty answer is accepted, as it is for the
            // default value.
            m_prompt = t;
            m_stage = kDefault;
            prompt(QStringLiteral("Valeur par défaut"));
            return true;
        case kDefault:
            m_default = t;
            m_stage = kHeight;
            // Proposes a height of 20 screen pixels at the current zoom: 0.5 units per pixel gives
            // 10 units. The floor keeps it above zero at extreme zooms.
            m_height = std::max(1e-9, 20 * m_window.view().unitsPerPixel());
            prompt(QStringLiteral("Hauteur <%1> :").arg(FormatLength(drawing(), m_height)));
            return true;
        case kHeight: {
            double h = 0;
            // Blank text passes both branches and keeps the proposed height, while "0", "-2" or
            // "abc" asks again.
            if (ParseReal(t, h) && h > 0)
                m_height = h;
            else if (!t.trimmed().isEmpty()) {
                prompt(QStringLiteral("Hauteur positive attendue ; hauteur <%1> :").arg(FormatLength(drawing(), m_height)));
                return true;
            }
            m_stage = kPoint;
            prompt(QStringLiteral("Point d'insertion"));
            return true;
        }
        default:
            // Typed coordinates, "A" or Enter.
            return Tool::text(t);
        }
    }
    void done() override
    {
        // Enter at the tag or point stage ends the tool; in between it is an empty answer.
        if (m_stage == kTag || m_stage == kPoint)
            end(true);
        else
            text(QString());
    }
    void point(const QPointF& p) override
    {
        if (m_stage == kHeight)
            text(QString());   // a click keeps the height shown and places the definition
        // Not an else: the call above has just moved the stage to kPoint, so the same click goes
        // on to place the definition. Clicks at earlier stages do nothing.
        if (m_stage == kPoint)
            make(p);
    }
    void moved(const QPointF& p) override
    {
        m_cursor = p;
        m_hasCursor = true;
    }
    void paint(QPainter& painter) override
    {
        const Drawing* d = drawing();
        // Until the pointer has moved, m_cursor is still the origin and a box there would mislead.
        if (m_stage != kPoint || !m_hasCursor || !d)
            return;
        QPointF corners[4];
        placement(m_cursor).corners(d, corners);
        QPolygonF box;
        for (const QPointF& c : corners)
            box << m_window.view().toScreen(c);
        painter.setPen(RubberPen());
        painter.drawPolygon(box);
    }
    const QPointF* reference() const override { return nullptr; }

private:
    enum Stage { kTag, kPrompt, kDefault, kHeight, kPoint };

    TextPlacement placement(const QPointF& at) const
    {
        TextPlacement p;
        p.text = m_tag;
        p.x = at.x();
        p.y = at.y();
        p.height = m_height;
        if (const Drawing* d = drawing())
            p.style = d->currentTextStyle;
        return p;
    }
    void make(const QPointF& at)
    {
        auto a = std::make_unique<AttributeEntity>();
        a->tag = m_tag;
        a->prompt = m_prompt;
        a->place = placement(at);
        // placement() fills in the tag, which the rubber box is measured from; the entity gets the
        // default value here and keeps the tag in its own field.
        a->place.text = m_default;
        addEntity(std::move(a));
        end(false);
    }

    Stage m_stage = kTag;
    QString m_tag, m_prompt, m_default;
    double m_height = 1;
    QPointF m_cursor;
    bool m_hasCursor = false;
};

} // namespace

std::unique_ptr<Tool> MakeAttributeDefinitionTool(EngineWindow& window, int number)
{
    return std::make_unique<AttributeDefinitionTool>(window, number);
}

} // namespace engine::ui
