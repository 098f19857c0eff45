// TableObjects.cpp: properties of layers, linetypes, text styles, blocks,
// images and views; block draw order, selection and extents.
#include "engine/model/TableObjects.h"

#include "engine/model/Colors.h"
#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/model/Entity.h"

#include <QStringList>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {

// ---------------------------------------------------------------- common

int TableKindOf(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Layer: return kLayers;
    case ObjectKind::Linetype: return kLinetypes;
    case ObjectKind::TextStyle: return kTextStyles;
    case ObjectKind::Block: return kBlocks;
    case ObjectKind::Image: return kImages;
    case ObjectKind::View: return kViews;
    // AsTableObject takes 0 as "not a table object" and casts everything else, so a kind may be
    // listed above only if its class derives from TableObject.
    default: return 0;
    }
}

TableObject* AsTableObject(Object* object)
{
    return object && TableKindOf(object->kind()) != 0 ? static_cast<TableObject*>(object) : nullptr;
}

int TableObject::tableKind() const
{
    return TableKindOf(kind());
}

bool TableObject::readProperty(int number, Value& out) const
{
    // Last stop for the numbers of every kind: the derived classes try their own first and pass
    // the rest here. False tells the caller that the number is no field of the object.
    switch (number) {
    case 1001: out = Value::ofInt(id); return true;
    case 1002: out = Value::ofText(name); return true;
    case 1003: out = Value::ofText(description); return true;
    case 1004: out = Value::ofHandle(m_drawing ? m_drawing->handle() : 0); return true;
    case 1015: out = Value::ofText(data); return true;
    case 1016: out = Value::ofInt(category); return true;
    case 1017: out = Value::ofInt(parentId); return true;
    case 3026: out = Value::ofInt(tableKind()); return true;
    default: return false;
    }
}

bool TableObject::writeProperty(int number, const Value& value)
{
    switch (number) {
    // True means the number is recognised, not that something was stored: the read-only numbers
    // 1001, 1004 and 3026 are accepted and dropped.
    case 1001: return true;   // ids are the engine's
    // Must not assign name directly, or the drawing would go on finding the object under its old
    // name.
    case 1002: rename(value.toText()); return true;
    case 1003: description = value.toText(); return true;
    case 1004:
    case 3026: return true;
    case 1015: data = value.toText(); return true;
    case 1016: category = value.toInt(); return true;
    case 1017: parentId = value.toInt(); return true;
    default: return false;
    }
}

void TableObject::rename(const QString& newName)
{
    // An exact comparison: a change of case alone still counts as a new name and reaches the
    // index.
    if (name == newName)
        return;
    name = newName;
    // Only the index of this object's own table is dropped. An object without a drawing has none
    // to update.
    if (m_drawing)
        m_drawing->forgetNames(tableKind());
}

void TableObject::copyFieldsFrom(const TableObject& other)
{
    // Through rename, so that the index of the receiving drawing follows. The id and the owner
    // drawing stay those of the receiver.
    rename(other.name);
    description = other.description;
    data = other.data;
    category = other.category;
    parentId = other.parentId;
    copyExtraFrom(other);
}

// ---------------------------------------------------------------- layer

void Layer::setColorText(const QString& text)
{
    // The text is kept as written even when it does not parse; index and packed value then keep
    // the last colour that did.
    colorText = text;
    const ColorInfo info = ParseColor(text);
    if (!info.valid)
        return;
    colorIndex = info.index;
    colorValue = info.packed();
}

void Layer::setColorIndex(int index)
{
    // An index outside 1 to 255 changes none of the three fields.
    if (index < 1 || index > 255)
        return;
    colorIndex = index;
    colorText = QString::number(index);
    colorValue = PalettePacked(index);
}

void Layer::setColorValue(int packed)
{
    // Drops anything above the three colour bytes, so the stored value always fits 0x00BBGGRR.
    packed &= 0xFFFFFF;
    colorValue = packed;
    colorText = PackedToText(packed);
    // Red is the low byte: 0xFF8000 splits into red 0, green 128, blue 255. The index is only the
    // nearest palette entry, while colorValue and colorText keep the exact colour; feeding the
    // index back through setColorIndex can therefore change the colour.
    colorIndex = NearestIndex(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

bool Layer::readProperty(int number, Value& out) const
{
    switch (number) {
    case 1125: out = Value::ofText(colorText); return true;
    case 1127: out = Value::ofInt(colorIndex); return true;
    case 1128: out = Value::ofInt(colorValue); return true;
    case 1129: out = Value::ofInt(fillColor); return true;
    case 1131: out = Value::ofHandle(linetype); return true;
    case 1132: out = Value::ofInt(lineWidth); return true;
    case 1133: out = Value::ofBool(locked); return true;
    case 1134: out = Value::ofBool(printable); return true;
    case 1135: out = Value::ofBool(visible); return true;
    default: return TableObject::readProperty(number, out);
    }
}

bool Layer::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 1125: setColorText(value.toText()); return true;
    case 1127: setColorIndex(value.toInt()); return true;
    case 1128: setColorValue(value.toInt()); return true;
    case 1129: fillColor = value.toInt(); return true;
    case 1131: {
        const Handle h = value.toHandle();
        // 0 clears the linetype. Any other handle must be a linetype of this layer's own drawing;
        // if it is not, the old one stays, and the write still answers true. A layer without a
        // drawing can only be cleared.
        if (h == 0 || (drawing() && drawing()->linetype(h)))
            linetype = h;
        return true;
    }
    case 1132: lineWidth = value.toInt(); return true;
    case 1133: locked = value.toBool(); return true;
    case 1134: printable = value.toBool(); return true;
    case 1135: visible = value.toBool(); return true;
    default: return TableObject::writeProperty(number, value);
    }
}

void Layer::copyFieldsFrom(const TableObject& other)
{
    TableObject::copyFieldsFrom(other);
    // The common fields are copied from any kind of object; this test guards the cast below, which
    // is valid for a layer only.
    if (other.kind() != ObjectKind::Layer)
        return;
    const auto& o = static_cast<const Layer&>(other);
    colorText = o.colorText;
    colorIndex = o.colorIndex;
    colorValue = o.colorValue;
    fillColor = o.fillColor;
    lineWidth = o.lineWidth;
    locked = o.locked;
    printable = o.printable;
    visible = o.visible;
    // linetype: resolved by the caller (it may live in another drawing)
}

// ---------------------------------------------------------------- linetype

QString Linetype::patternText() const
{
    // An empty pattern gives an empty text, not a bare "A"; setPatternText turns both back into an
    // empty pattern.
    if (dashes.isEmpty())
        return QString();
    QStringList parts{QStringLiteral("A")};
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3. The
    // dashes 0.5 and -0.25 give "A,0.5,-0.25".
    for (double d : dashes)
        parts << QString::number(d, 'g', 15);
    return parts.join(QLatin1Char(','));
}

void Linetype::setPatternText(const QString& text)
{
    dashes.clear();
    // Empty fields are dropped before the test for "A", so "A,,1" reads as one dash of 1. The
    // leading "A" may be missing.
    QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first().trimmed().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    for (const QString& p : parts) {
        double v = 0;
        // A bad field is skipped on its own and the rest still counts, unlike in ReadLinFile,
        // where it voids the whole line. Values after the 64th are ignored.
        if (ParseReal(p, v) && std::isfinite(v) && dashes.size() < 64)
            dashes.push_back(v);
    }
}

double Linetype::patternLength() const
{
    double total = 0;
    // Gaps are stored negative, so their size is added: 0.5 and -0.25 make 0.75. Dots add nothing.
    for (double d : dashes)
        total += std::fabs(d);
    return total;
}

bool Linetype::readProperty(int number, Value& out) const
{
    switch (number) {
    case 1151: out = Value::ofText(patternText()); return true;
    case 1152: out = Value::ofFloat(patternLength()); return true;
    default: return TableObject::readProperty(number, out);
    }
}

bool Linetype::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 1151: setPatternText(value.toText()); return true;
    // The length is derived from the dashes; a write is accepted and ignored.
    case 1152: return true;
    default: return TableObject::writeProperty(number, value);
    }
}

void Linetype::copyFieldsFrom(const TableObject& other)
{
    TableObject::copyFieldsFrom(other);
    if (other.kind() == ObjectKind::Linetype)
        dashes = static_cast<const Linetype&>(other).dashes;
}

// ---------------------------------------------------------------- text style

bool TextStyle::readProperty(int number, Value& out) const
{
    if (number == 1175) {
        out = Value::ofText(font);
        return true;
    }
    return TableObject::readProperty(number, out);
}

bool TextStyle::writeProperty(int number, const Value& value)
{
    if (number == 1175) {
        font = value.toText();
        return true;
    }
    return TableObject::writeProperty(number, value);
}

void TextStyle::copyFieldsFrom(const TableObject& other)
{
    TableObject::copyFieldsFrom(other);
    if (other.kind() == ObjectKind::TextStyle)
        font = static_cast<const TextStyle&>(other).font;
}

// ---------------------------------------------------------------- block

bool Block::isModelSpace() const
{
    // Compares identity, not name; a block without a drawing is never the model space.
    return drawing() && drawing()->modelSpace() == this;
}

void Block::append(Entity* e)
{
    // The links of e are overwritten without a look at its old neighbours, so an entity that
    // stands in a draw order must be unlinked from it first. The same holds for prepend and
    // insertAfter.
    e->owner = this;
    e->prev = m_last;
    e->next = nullptr;
    // Without a last entity the list is empty, and e becomes both ends.
    if (m_last)
        m_last->next = e;
    else
        m_first = e;
    m_last = e;
    ++m_live;
}

void Block::prepend(Entity* e)
{
    e->owner = this;
    e->prev = nullptr;
    e->next = m_first;
    if (m_first)
        m_first->prev = e;
    else
        m_last = e;
    m_first = e;
    ++m_live;
}

void Block::insertAfter(Entity* after, Entity* e)
{
    // The owner alone does not show that an entity is in the list: unlink leaves owner set and
    // clears the links, so an erased entity would give a false position. Such an anchor, a null
    // one or one from another block sends e to the end.
    if (!after || after->owner != this || after->erased) {
        append(e);
        return;
    }
    e->owner = this;
    e->prev = after;
    e->next = after->next;
    // With no follower, after was the last entity, and e takes over that end. This must read
    // after->next before it is changed below.
    if (after->next)
        after->next->prev = e;
    else
        m_last = e;
    after->next = e;
    ++m_live;
}

void Block::unlink(Entity* e)
{
    // Each side is repaired on its own: by the neighbour if there is one, else by moving that end
    // of the list. A sole entity leaves both ends null.
    if (e->prev)
        e->prev->next = e->next;
    else if (m_first == e)
        m_first = e->next;
    if (e->next)
        e->next->prev = e->prev;
    else if (m_last == e)
        m_last = e->prev;
    // A loop that unlinks as it goes must fetch next beforehand, since it is null from here on.
    e->prev = e->next = nullptr;
    // The count drops without a check, so unlink must be called once only for each entity in the
    // list. Keeping the entity as erased is a separate step, keepErased.
    --m_live;
}

void Block::forgetErased(Entity* e)
{
    m_erased.removeOne(e);
}

QVector<Handle> Block::releaseAll()
{
    // The handles are gathered first, in draw order and then the erased ones, because the links
    // are the only way to the live entities. The entities themselves are not touched here; the
    // caller has to destroy them by these handles.
    QVector<Handle> held;
    for (Entity* e = m_first; e; e = e->next)
        held.push_back(e->handle());
    for (Entity* e : m_erased)
        held.push_back(e->handle());
    m_first = m_last = nullptr;
    m_live = 0;
    m_erased.clear();
    m_selection.clear();
    m_selectionCursor = 0;
    return held;
}

void Block::select(Entity* e, bool on)
{
    // A reference's attributes are not in the draw order: they follow it.
    if (!e || e->owner != this || e->followsReference())
        return;
    if (on) {
        // An entity already selected keeps its place in the order and gets no second entry.
        if (e->selected || e->erased)
            return;
        e->selected = true;
        // The stamp tells the newest entry from older ones of the same entity. Select, unselect
        // and select again leaves entries with stamps 1 and 2; only 2 matches the entity, so it is
        // reported once, at its later place.
        e->selectionStamp = ++m_selectionStamp;
        m_selection.push_back({e->handle(), e->selectionStamp});
    } else {
        // Only the flag is cleared, which avoids a search through the list; the entry stays behind
        // and nextSelected passes over it.
        e->selected = false;
    }
    // Drop stale entries now and then so the list stays near its live size.
    if (m_selection.size() > 64 && m_selection.size() > 4 * m_live) {
        // With 10 live entities this runs above 64 entries, with 100 above 400. The entries kept
        // stay in their order.
        QVector<SelectionEntry> kept;
        for (const SelectionEntry& s : m_selection) {
            auto* x = static_cast<Entity*>(Handles().find(s.entity));
            if (x && x->selected && x->selectionStamp == s.stamp)
                kept.push_back(s);
        }
        m_selection.swap(kept);
        // The positions have moved, so the old cursor would point at the wrong entry; a walk under
        // way starts over.
        m_selectionCursor = 0;
    }
}

void Block::unselectAll()
{
    // Entries hold handles, not pointers, because an entity may have been destroyed since it was
    // selected; such handles find nothing and are passed over.
    for (const SelectionEntry& s : m_selection) {
        Object* o = Handles().find(s.entity);
        if (o && o->kind() == ObjectKind::Entity)
            static_cast<Entity*>(o)->selected = false;
    }
    m_selection.clear();
    m_selectionCursor = 0;
}

Entity* Block::firstSelected()
{
    m_selectionCursor = 0;
    return nextSelected();
}

Entity* Block::nextSelected()
{
    while (m_selectionCursor < m_selection.size()) {
        // The cursor moves on before the tests, so entries passed over are not looked at again and
        // the caller may unselect the entity it was just given.
        const SelectionEntry s = m_selection[m_selectionCursor++];
        Object* o = Handles().find(s.entity);
        if (!o || o->kind() != ObjectKind::Entity)
            continue;
        auto* e = static_cast<Entity*>(o);
        // An entry counts only if the entity is still selected, not erased, still in this block,
        // and selected by this very entry and not by a later one.
        if (e->selected && !e->erased && e->selectionStamp == s.stamp && e->owner == this)
            return e;
    }
    return nullptr;
}

void Block::refreshExtents() const
{
    const Drawing* d = drawing();
    // Read before any measuring and stored at the end with the boxes. The cache starts at the
    // largest uint64_t value, so the first call measures even at generation 0.
    const uint64_t generation = d ? d->generation : 0;
    if (generation == m_extentsGeneration)
        return;
    Box all, shown;
    // Entities with a cheap loose box (texts, whose measure is costly) wait
    // for the others: one whose loose box lies inside what they span cannot
    // change the extents and is not measured.
    std::vector<std::pair<const Entity*, Box>> later;
    for (const Entity* e = m_first; e; e = e->next) {
        Box loose;
        // True means the entity can give a box that surely holds its exact one without measuring;
        // it is set aside with that box.
        if (e->looseBounds(loose)) {
            later.emplace_back(e, loose);
            continue;
        }
        const Box b = e->bounds();
        all.add(b);
        // Only definitions are attributes in a draw order.
        if (e->type() != kAttribute)
            shown.add(b);
    }
    for (const auto& [e, loose] : later) {
        const bool attribute = e->type() == kAttribute;
        // shown lies inside all: inside shown is inside both.
        const Box& spanned = attribute ? all : shown;
        // If the others span 0 to 10 both ways, a text loosely within 2 to 4 is skipped, while one
        // reaching 12 is measured. Its exact box then widens the span and may spare those after
        // it. With nothing spanned yet, the first one is always measured.
        if (spanned.valid() && loose.minX >= spanned.minX && loose.maxX <= spanned.maxX &&
            loose.minY >= spanned.minY && loose.maxY <= spanned.maxY)
            continue;
        const Box b = e->bounds();
        all.add(b);
        if (!attribute)
            shown.add(b);
    }
    // Both boxes and their generation are stored together, so extents and referenceExtents share
    // one pass over the entities.
    m_extents = all;
    m_referenceExtents = shown;
    m_extentsGeneration = generation;
}

Box Block::extents() const
{
    refreshExtents();
    return m_extents;
}

Box Block::referenceExtents() const
{
    refreshExtents();
    return m_referenceExtents;
}

bool Block::readProperty(int number, Value& out) const
{
    switch (number) {
    case 1311: out = Value::ofFloat(baseX); return true;
    case 1312: out = Value::ofFloat(baseY); return true;
    case 1313: out = Value::ofFloat(baseZ); return true;
    case 1319: out = Value::ofInt(m_live); return true;
    default: return TableObject::readProperty(number, out);
    }
}

bool Block::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 1311: baseX = value.toFloat(); return true;
    case 1312: baseY = value.toFloat(); return true;
    case 1313: baseZ = value.toFloat(); return true;
    // The count follows the draw order functions alone; a write is accepted and ignored.
    case 1319: return true;
    default: return TableObject::writeProperty(number, value);
    }
}

void Block::copyFieldsFrom(const TableObject& other)
{
    TableObject::copyFieldsFrom(other);
    if (other.kind() != ObjectKind::Block)
        return;
    // Only the base point is copied. Entities and selection stay with the other block, so a caller
    // who wants the contents has to copy them separately.
    const auto& o = static_cast<const Block&>(other);
    baseX = o.baseX;
    baseY = o.baseY;
    baseZ = o.baseZ;
}

// ---------------------------------------------------------------- view

Box View::extents() const
{
    // The block is looked up by handle each time, so a view without a drawing, or whose block is
    // not found, answers an invalid box.
    const Block* b = drawing() ? drawing()->block(block) : nullptr;
    return b ? b->extents() : Box();
}

bool View::readProperty(int number, Value& out) const
{
    switch (number) {
    case 1355: out = Value::ofHandle(block); return true;
    case 1361:
    case 1362:
    case 1363:
    case 1364: {
        const Box b = extents();
        // All four numbers read 0 for an empty or missing block, so a caller cannot tell this from
        // a box of zero size at the origin.
        if (!b.valid()) {
            out = Value::ofFloat(0);
            return true;
        }
        const double v[4] = {b.minX, b.minY, b.maxX, b.maxY};
        // The order in v must follow the numbers: 1363 gives v[2], maxX.
        out = Value::ofFloat(v[number - 1361]);
        return true;
    }
    case 1371: out = Value::ofFloat(centerX); return true;
    case 1372: out = Value::ofFloat(centerY); return true;
    case 1373: out = Value::ofFloat(unitsPerPixel); return true;
    // A size that was set wins. Otherwise 0.5 units per pixel gives 1.5, and no scale gives 1, so
    // the answer is above 0 in each case.
    case 1374: out = Value::ofFloat(pickHalfSize > 0 ? pickHalfSize : (unitsPerPixel > 0 ? 3.0 * unitsPerPixel : 1.0)); return true;
    case 1381: out = Value::ofBool(grid); return true;
    case 1382: out = Value::ofBool(snapGrid); return true;
    case 1383: out = Value::ofBool(objectSnap); return true;
    case 1384: out = Value::ofInt(snapMask); return true;
    case 1385: out = Value::ofBool(polar); return true;
    case 1386: out = Value::ofBool(ortho); return true;
    default: return TableObject::readProperty(number, out);
    }
}

bool View::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 1355: {
        const Handle h = value.toHandle();
        // A handle that is no block of this drawing leaves the view on its present block; the
        // write still answers true.
        if (drawing() && drawing()->block(h))
            block = h;
        return true;
    }
    case 1361:
    case 1362:
    case 1363:
    case 1364: return true;
    case 1371: centerX = value.toFloat(); return true;
    case 1372: centerY = value.toFloat(); return true;
    // A negative or NaN scale becomes 0, which stands for no scale. The order of the arguments
    // matters for NaN: std::max returns the first when the comparison fails.
    case 1373: unitsPerPixel = std::max(0.0, value.toFloat()); return true;
    // Stored as given; writing 0 or less makes reads of 1374 follow the scale again.
    case 1374: pickHalfSize = value.toFloat(); return true;
    case 1381: grid = value.toBool(); return true;
    case 1382: snapGrid = value.toBool(); return true;
    case 1383: objectSnap = value.toBool(); return true;
    case 1384: snapMask = value.toInt(); return true;
    case 1385: polar = value.toBool(); return true;
    case 1386: ortho = value.toBool(); return true;
    default: return TableObject::writeProperty(number, value);
    }
}

void View::copyFieldsFrom(const TableObject& other)
{
    TableObject::copyFieldsFrom(other);
    if (other.kind() != ObjectKind::View)
        return;
    // The block handle is not copied: the view goes on showing its own block until the caller sets
    // another.
    const auto& o = static_cast<const View&>(other);
    grid = o.grid;
    snapGrid = o.snapGrid;
    objectSnap = o.objectSnap;
    polar = o.polar;
    ortho = o.ortho;
    snapMask = o.snapMask;
    centerX = o.centerX;
    centerY = o.centerY;
    unitsPerPixel = o.unitsPerPixel;
    pickHalfSize = o.pickHalfSize;
}

} // namespace engine
