// PropertyWindow.cpp: the property window of the selection.
#include "engine/ui/PropertyWindow.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/EventRaise.h"
#include "engine/ui/Journal.h"
#include "engine/ui/UiState.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace engine::ui {

namespace {

// Shows the selected entities of one engine window as a two-column table and writes edited values
// back to them. refresh() rebuilds the table from nothing: it collects the handles of the selected
// entities, adds the rows, and keeps in m_rowProperty the property number of each row, so an
// edited cell finds its property by row index. Typed text goes through applyText() and a combo
// choice goes straight to applyToAll(); both end in one Edit and another refresh(). While
// refresh() fills the table, m_filling keeps its own cell changes from being taken as edits.
enum { kLayerRow = -1, kLinetypeRow = -2, kReadOnly = 0 };

// Fixed notation with three decimals, whatever the magnitude: 12.34567 shows as 12.346 and 2 as
// 2.000.
QString Number(double v)
{
    return QString::number(v, 'f', 3);
}

// One numeric row: refresh() reads `property` for the value and records it for the edit. `name`
// holds UTF-8 bytes and has to go through QString::fromUtf8, as the labels have accents.
struct Editable {
    int property;
    const char* name;
};

// The coordinates and sizes offered for editing, by type.
QVector<Editable> EditablesOf(int type)
{
    // Numbers listed here are read with toFloat() and written as floats, so they must stay clear
    // of the ones applyText() takes as text: 3003, 3402 and 3503 to 3505. The attribute's first
    // coordinate, 3506, lies just past that range. A type without a case gets an empty list and so
    // no numeric rows.
    switch (type) {
    case kPoint: return {{3102, "X"}, {3103, "Y"}, {3035, "Z"}};
    case kLine: return {{3121, "Début X"}, {3122, "Début Y"}, {3124, "Fin X"}, {3125, "Fin Y"}};
    case kCircle: return {{3201, "Centre X"}, {3202, "Centre Y"}, {3204, "Rayon"}};
    case kArc: return {{3231, "Centre X"}, {3232, "Centre Y"}, {3234, "Rayon"}};
    case kEllipse: return {{3261, "Centre X"}, {3262, "Centre Y"}};
    case kText: return {{3406, "X"}, {3407, "Y"}, {3411, "Hauteur"}};
    case kAttribute: return {{3506, "X"}, {3507, "Y"}, {3508, "Hauteur"}};
    case kMText: return {{3455, "X"}, {3456, "Y"}, {3458, "Hauteur"}};
    case kBlockRef: return {{3532, "X"}, {3533, "Y"}, {3536, "Echelle X"}, {3537, "Echelle Y"}};
    case kRect: return {{3371, "Centre X"}, {3372, "Centre Y"}, {3374, "Largeur"}, {3375, "Hauteur"}};
    default: return {};
    }
}

} // namespace

QString TypeName(int type)
{
    switch (type) {
    case kLine: return QStringLiteral("Ligne");
    case kPolyline: return QStringLiteral("Polyligne");
    case kCircle: return QStringLiteral("Cercle");
    case kArc: return QStringLiteral("Arc");
    case kBlockRef: return QStringLiteral("Bloc");
    case kPoint: return QStringLiteral("Point");
    case kXline: return QStringLiteral("Ligne de construction");
    case kEllipse: return QStringLiteral("Ellipse");
    case kText: return QStringLiteral("Texte");
    case kWinText: return QStringLiteral("Texte Windows");
    case kImageRef: return QStringLiteral("Image");
    case kViewport: return QStringLiteral("ViewPort");
    case kRect: return QStringLiteral("Rectangle");
    case kAttribute: return QStringLiteral("Attribut");
    case kEcw: return QStringLiteral("ECW");
    case kMText: return QStringLiteral("Texte multiligne");
    case kArcText: return QStringLiteral("Texte en Arc");
    case kHatch: return QStringLiteral("Hachure");
    case kBezier: return QStringLiteral("Bezier");
    case kFace: return QStringLiteral("Face");
    case kMline: return QStringLiteral("Multiligne");
    // The dimension types share one label; the exact kind is not told apart in the window.
    case kDimRot: case kDimAli: case kDimOrd: case kDimRad: case kDimDia: case kDimAng:
        return QStringLiteral("Cotation");
    case kLeader: return QStringLiteral("Leader");
    case kRoadPlan: return QStringLiteral("Road Plan");
    case kTin: return QStringLiteral("Triangulation");
    default: return QStringLiteral("Objet");
    }
}

QString TypeName(const Entity& e)
{
    // The type test must come first: it is what makes the cast to AttributeEntity valid.
    if (e.type() == kAttribute && static_cast<const AttributeEntity&>(e).isDefinition())
        return QStringLiteral("Attribut Def");
    return TypeName(e.type());
}

PropertyWindow::PropertyWindow(QWidget* parent, int left, int top, int width, int height)
    : Object(ObjectKind::PropertyWindow)
{
    m_widget = new QWidget(parent);
    m_widget->setObjectName(QStringLiteral("velcadPropertyWindow"));
    auto* layout = new QVBoxLayout(m_widget);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(0, 2, m_widget);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Propriété"), QStringLiteral("Valeur")});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    layout->addWidget(m_table);
    // Only column 1 holds values. The table is also the context object of the connection, so the
    // lambda is dropped together with the table it serves.
    QObject::connect(m_table, &QTableWidget::cellChanged, m_table, [this](int row, int column) {
        if (!m_filling && column == 1)
            applyText(row);
    });
    resize(left, top, width, height);
    m_widget->show();
}

PropertyWindow::~PropertyWindow()
{
    // The shared list holds plain pointers, so this one has to leave it before the object is gone.
    State().propertyWindows.removeAll(this);
    destroyWidgets();
}

void PropertyWindow::destroyWidgets()
{
    // m_widget is a QPointer and is already null when a parent widget deleted the window first,
    // which prevents a second delete. Without an application object the widget is left alone,
    // since Qt widgets can't be torn down then.
    if (m_widget && QCoreApplication::instance())
        delete m_widget.data();
    m_widget = nullptr;
    // The table is a child of m_widget and goes with it. With both pointers null, later calls of
    // refresh() and resize() return at once.
    m_table = nullptr;
}

void PropertyWindow::resize(int left, int top, int width, int height)
{
    // A zero or negative size is raised to one pixel.
    if (m_widget)
        m_widget->setGeometry(left, top, std::max(1, width), std::max(1, height));
}

void PropertyWindow::addRow(const QString& name, const QString& value, int property, bool editable)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* n = new QTableWidgetItem(name);
    n->setFlags(Qt::ItemIsEnabled);
    auto* v = new QTableWidgetItem(value);
    v->setFlags(editable ? (Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsSelectable) : Qt::ItemIsEnabled);
    m_table->setItem(row, 0, n);
    m_table->setItem(row, 1, v);
    // Exactly one entry is pushed for each inserted row, which keeps row index and list index
    // equal. A row that isn't editable records kReadOnly whatever number it was given, so
    // applyText() ignores it; the layer and linetype rows rely on this, as their combo does the
    // edit.
    m_rowProperty.push_back(editable ? property : kReadOnly);
}

void PropertyWindow::addLayerRow(const QVector<Handle>& entities)
{
    const auto* first = Handles().findAs<Entity>(entities.front(), ObjectKind::Entity);
    Drawing* d = first ? first->drawing() : nullptr;
    // No row is added when the first entity or its drawing can't be found, because the list of
    // layers comes from that drawing.
    if (!d)
        return;
    addRow(QStringLiteral("Calque"), QString(), kLayerRow, false);
    auto* combo = new QComboBox(m_table);
    combo->setObjectName(QStringLiteral("velcadPropLayer"));
    for (const TableObject* o : d->table(kLayers))
        combo->addItem(o->name, QVariant::fromValue(uint(o->handle())));
    // A single differing layer, or a handle that no longer resolves, is enough to leave the combo
    // without a current entry (index -1).
    bool same = true;
    for (Handle h : entities)
        if (auto* e = Handles().findAs<Entity>(h, ObjectKind::Entity); !e || e->layer != first->layer)
            same = false;
    combo->setCurrentIndex(same ? combo->findData(QVariant::fromValue(uint(first->layer))) : -1);
    // `activated` is emitted for a choice by the user and not for setCurrentIndex(), so filling
    // the combo never starts an edit.
    QObject::connect(combo, &QComboBox::activated, combo, [this, combo](int index) {
        if (index >= 0)
            applyToAll(3013, Value::ofHandle(Handle(combo->itemData(index).toUInt())));
    });
    // The combo goes into the last row, so addRow() must have run just before.
    m_table->setCellWidget(m_table->rowCount() - 1, 1, combo);
}

void PropertyWindow::addLinetypeRow(const QVector<Handle>& entities)
{
    const auto* first = Handles().findAs<Entity>(entities.front(), ObjectKind::Entity);
    Drawing* d = first ? first->drawing() : nullptr;
    if (!d)
        return;
    addRow(QStringLiteral("Type de ligne"), QString(), kLinetypeRow, false);
    auto* combo = new QComboBox(m_table);
    // ByLayer is offered once, with handle 0; the table's own entry of that name is left out
    // below, whatever its case.
    combo->addItem(QStringLiteral("ByLayer"), QVariant::fromValue(0u));
    for (const TableObject* o : d->table(kLinetypes))
        if (o->name.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) != 0)
            combo->addItem(o->name, QVariant::fromValue(uint(o->handle())));
    // findData() gives -1 for a handle that isn't listed, such as that of the skipped ByLayer
    // entry; the maximum with 0 then selects ByLayer.
    combo->setCurrentIndex(std::max(0, combo->findData(QVariant::fromValue(uint(first->linetype)))));
    QObject::connect(combo, &QComboBox::activated, combo, [this, combo](int index) {
        if (index >= 0)
            applyToAll(3005, Value::ofHandle(Handle(combo->itemData(index).toUInt())));
    });
    m_table->setCellWidget(m_table->rowCount() - 1, 1, combo);
}

void PropertyWindow::refresh()
{
    if (!m_table)
        return;
    // Must be set before the first row is added, since setting items emits cellChanged, and
    // cleared on each way out from here on, or later edits would be ignored.
    m_filling = true;
    m_table->setRowCount(0);
    m_rowProperty.clear();
    m_entities.clear();
    EngineWindow* w = FindWindow(window);
    // An unknown window or one without a block counts as an empty selection.
    Block* b = w ? w->shownBlock() : nullptr;
    if (b)
        for (Entity* e = b->first(); e; e = e->next)
            if (e->selected)
                m_entities.push_back(e->handle());
    if (m_entities.isEmpty()) {
        addRow(QStringLiteral("Sélection"), QStringLiteral("Aucun objet"), kReadOnly, false);
        m_filling = false;
        return;
    }
    const auto* e = Handles().findAs<Entity>(m_entities.front(), ObjectKind::Entity);
    if (m_entities.size() > 1)
        addRow(QStringLiteral("Sélection"), QStringLiteral("%1 objets").arg(m_entities.size()), kReadOnly, false);
    else
        addRow(QStringLiteral("Type"), TypeName(*e), kReadOnly, false);
    addLayerRow(m_entities);
    addRow(QStringLiteral("Couleur"), e->color, 3003, true);
    addLinetypeRow(m_entities);
    // Rows that depend on the type appear for a single entity only; a larger selection keeps the
    // count, layer, colour and linetype.
    if (m_entities.size() == 1) {
        for (const Editable& f : EditablesOf(e->type()))
            addRow(QString::fromUtf8(f.name), Number(e->get(f.property).toFloat()), f.property, true);
        if (e->type() == kText)
            addRow(QStringLiteral("Texte"), e->get(3402).toText(), 3402, true);
        if (e->type() == kAttribute) {
            if (static_cast<const AttributeEntity*>(e)->isDefinition()) {
                addRow(QStringLiteral("Etiquette"), e->get(3503).toText(), 3503, true);
                addRow(QStringLiteral("Invite"), e->get(3504).toText(), 3504, true);
            }
            addRow(static_cast<const AttributeEntity*>(e)->isDefinition() ? QStringLiteral("Valeur par défaut")
                                                                        : QStringLiteral("Valeur"),
                   e->get(3505).toText(), 3505, true);
        }
        if (e->type() == kPolyline) {
            addRow(QStringLiteral("Sommets"), QString::number(e->get(3302).toInt()), kReadOnly, false);
            addRow(QStringLiteral("Longueur"), Number(e->get(3308).toFloat()), kReadOnly, false);
            addRow(QStringLiteral("Surface"), Number(e->get(3309).toFloat()), kReadOnly, false);
        }
    }
    m_filling = false;
}

void PropertyWindow::applyText(int row)
{
    if (row < 0 || row >= m_rowProperty.size())
        return;
    const int property = m_rowProperty[row];
    // Zero and negative numbers mark rows that have no property to write.
    if (property <= 0 || property == 3002 || property == 3033)
        return;
    const QString text = m_table->item(row, 1)->text();
    if (property == 3003) {
        // A blank colour means ByLayer; other text is stored trimmed.
        applyToAll(property, Value::ofText(text.trimmed().isEmpty() ? QStringLiteral("ByLayer") : text.trimmed()));
        return;
    }
    // Texts, tags, prompts and values are taken as typed (an emptied value stays empty).
    if (property == 3402 || (property >= 3503 && property <= 3505)) {
        applyToAll(property, Value::ofText(text));
        return;
    }
    double v = 0;
    // Text that isn't a number is dropped: the refresh puts the stored value back in the cell.
    if (!ParseReal(text, v)) {
        refresh();
        return;
    }
    applyToAll(property, Value::ofFloat(v));
}

void PropertyWindow::applyToAll(int property, const Value& value)
{
    if (property == 3002 || property == 3033)
        return;
    // A copy, because refresh() clears m_entities and a refresh during the writes would otherwise
    // change the list being walked.
    const QVector<Handle> entities = m_entities;
    const auto* first = entities.isEmpty() ? nullptr : Handles().findAs<Entity>(entities.front(), ObjectKind::Entity);
    Drawing* d = first ? first->drawing() : nullptr;
    if (d) {
        // Each entity: event 32 first (a non-zero answer keeps it), then the
        // write and event 24; one undo step for the whole edit.
        Edit edit(*d, QStringLiteral("Propriétés"));
        for (Handle h : entities)
            edit.writeProperty(h, property, value);
    }
    // Runs after the Edit has gone out of scope, and shows what the entities really hold,
    // including those that kept their old value.
    refresh();
}

} // namespace engine::ui
