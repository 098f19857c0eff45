#pragma once
// EditTool.h: the base of the editing commands (301-323): they act on the
// window's selection, or first ask for one in the command strip (clicks add
// or remove an entity, a click in an empty place opens a window whose second
// corner selects: left to right inside only, right to left crossing; Enter
// ends the selection). The entities picked there are highlighted without
// event 23, since the program empties the selection from its handler; when
// the command ends, what it acted on is unselected, and 23 reports it once
// when the command ran to its end (not when it was cancelled or stopped).
#include "engine/ui/Tool.h"

#include <QTransform>

namespace engine::ui {

class EditTool : public Tool {
public:
    EditTool(EngineWindow& window, int number, const QString& caption);

    void start() override;
    void point(const QPointF& p) override;
    bool text(const QString& text) override;
    void done() override;
    void moved(const QPointF& p) override;
    void paint(QPainter& painter) override;
    void finish(bool cancelled) override;
    const QPointF* reference() const override;

protected:
    // Called once the selection is known (never empty).
    virtual void begin() = 0;
    virtual void step(const QPointF&) {}
    // Answers false when the text means nothing to the step.
    virtual bool stepText(const QString&) { return false; }
    virtual void stepDone() { end(false); }
    virtual void stepPaint(QPainter&) {}
    virtual const QPointF* stepReference() const { return nullptr; }
    // Whether the command needs a selection (false: begin() at once).
    virtual bool needsSelection() const { return true; }
    virtual QString selectionPrompt() const;
    // Whether the entities acted on stay selected at the end (clipboard copy).
    virtual bool keepsSelection() const { return false; }
    // Enter while nothing is selected: the command ends.
    virtual void emptySelection() { end(true); }

    bool selecting() const { return m_selecting; }
    const QVector<Handle>& selection() const { return m_selection; }
    QString caption() const { return m_caption; }
    // The selection (entities still live), drawn through `map` (drawing
    // units) as a preview.
    void paintSelection(QPainter& painter, const QTransform& map) const;
    // Lower-left corner of the selection's box.
    QPointF selectionCorner() const;

    QPointF m_cursor;
    bool m_hasCursor = false;

private:
    void selectAt(const QPointF& p);
    void toggle(Handle entity, bool on);
    void proceed();

    QString m_caption;
    bool m_selecting = false;
    QVector<Handle> m_selection;
    QVector<Handle> m_highlighted;    // entities this command selected
    bool m_hasCorner = false;
    QPointF m_corner;
};

// Handles of the live selected entities of the window's block, in the order
// of selection.
QVector<Handle> SelectedEntities(EngineWindow& window);
// Entities of `block` in the rectangle (crossing: meeting it; otherwise inside).
QVector<Handle> EntitiesInRect(const Block& block, const QPointF& a, const QPointF& b, bool crossing);

// Editing and drawing commands other than the measures, zooms and the first
// drawing commands (null for other numbers).
std::unique_ptr<Tool> MakeEditTool(EngineWindow& window, int number);
std::unique_ptr<Tool> MakeCutTool(EngineWindow& window, int number);
std::unique_ptr<Tool> MakeDrawTool(EngineWindow& window, int number);
// Command 242, road plans (RoadPlanTool.cpp).
std::unique_ptr<Tool> MakeRoadPlanTool(EngineWindow& window, int number);
// Command 217: a new attribute definition.
std::unique_ptr<Tool> MakeAttributeDefinitionTool(EngineWindow& window, int number);

// The engine's clipboard: a drawing of its own that holds the copied
// entities with their layers, and the base point they were copied from.
void ForgetClipboard();

} // namespace engine::ui
