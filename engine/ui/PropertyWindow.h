#pragma once
// PropertyWindow.h: the engine's property window (lcCreatePropwin): a table
// of the type and main properties of the selection of the window it is
// attached to (one entity, or a count), where layer, colour, linetype and
// coordinates can be edited. Each edit asks the program first (event 32, a
// non-zero answer keeps the entity as it is) and reports itself (event 24).
// The user data (3002) and the data string (3033) are never shown.
#include "engine/model/Object.h"

#include <QPointer>
#include <QWidget>

class QTableWidget;

namespace engine {
class Entity;
}

namespace engine::ui {

class PropertyWindow : public Object {
public:
    PropertyWindow(QWidget* parent, int left, int top, int width, int height);
    ~PropertyWindow() override;

    Handle window = 0;           // engine window whose selection is shown
    QWidget* widget() const { return m_widget; }
    void resize(int left, int top, int width, int height);
    void refresh();
    void destroyWidgets();

private:
    void addRow(const QString& name, const QString& value, int property, bool editable);
    void addLayerRow(const QVector<Handle>& entities);
    void addLinetypeRow(const QVector<Handle>& entities);
    void applyText(int row);
    void applyToAll(int property, const class Value& value);

    QPointer<QWidget> m_widget;
    QTableWidget* m_table = nullptr;
    QVector<Handle> m_entities;
    QVector<int> m_rowProperty;
    bool m_filling = false;
};

// Display name of an entity type ("Polyligne", "Texte" ...).
QString TypeName(int type);
// Display name of an entity: its type's, "Attribut Def" for an attribute definition.
QString TypeName(const Entity& entity);

} // namespace engine::ui
