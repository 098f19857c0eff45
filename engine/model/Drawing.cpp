// Drawing.cpp: tables, content life cycle and properties of a drawing.
#include "engine/model/Drawing.h"

#include "engine/model/Engine.h"
#include "engine/model/Entities.h"
#include "engine/model/Polyline.h"
#include "engine/model/TextMetrics.h"
#include "engine/model/Window.h"

#include <algorithm>
#include <utility>

namespace engine {

// Keeps a drawing's tables and their content from creation to destruction, and its settings under
// property numbers. The add methods give each new object to the shared handle registry, which owns
// it, while tables and blocks hold plain pointers. Objects leave in two ways: deletion destroys
// them after turning the handles that named them elsewhere, while withdrawing or erasing keeps
// them for undo. Lookups by name use an index per table that is built on demand and must be
// forgotten when a table loses an object or is reordered.
Drawing::~Drawing()
{
    clearContent();
}

// These positions are also written out as numbers further down (m_tables[0] layers, m_tables[3]
// blocks, m_tables[5] views), so the order cannot change here alone.
int Drawing::KindIndex(int kind)
{
    switch (kind) {
    case kLayers: return 0;
    case kLinetypes: return 1;
    case kTextStyles: return 2;
    case kBlocks: return 3;
    case kImages: return 4;
    case kViews: return 5;
    default: return -1;
    }
}

// An unknown kind gives a shared empty table, so callers can loop without a check.
const QVector<TableObject*>& Drawing::table(int kind) const
{
    static const QVector<TableObject*> kNone;
    const int k = KindIndex(kind);
    return k < 0 ? kNone : m_tables[k];
}

// Takes only kinds that KindIndex knows; unlike table(), it has no empty table to fall back on.
QVector<TableObject*>& Drawing::tableRef(int kind)
{
    return m_tables[KindIndex(kind)];
}

// A valid index files the object under the name it has at this moment, which is why methods such
// as addLayer set the name before calling.
void Drawing::addToTable(TableObject* object)
{
    const int k = KindIndex(object->tableKind());
    object->id = m_nextId[k]++;
    m_tables[k].push_back(object);
    // At the end of the table: an earlier object of the same name stays
    // the first.
    if (m_names[k].valid) {
        ++m_namesHashed;
        // operator[] makes a null slot for a new name, so a slot that is already set means an
        // earlier namesake, which stays.
        TableObject*& first = m_names[k].first[object->name];
        if (!first)
            first = object;
    }
}

// Unlinks without destroying. The whole index is forgotten rather than one entry, because a later
// object of the same name may now be the first: with two layers "A", removing one must leave the
// other to be found.
void Drawing::dropFromTable(TableObject* object)
{
    tableRef(object->tableKind()).removeOne(object);
    forgetNames(object->tableKind());
}

void Drawing::forgetNames(int kind)
{
    const int k = KindIndex(kind);
    if (k >= 0) {
        m_names[k].valid = false;
        m_names[k].first.clear();
    }
}

void Drawing::forgetAllNames()
{
    for (NameIndex& index : m_names) {
        index.valid = false;
        index.first.clear();
    }
}

// Keeps the counter above any id set by hand, so that addToTable does not hand it out again. With
// the counter at 5, setting 9 moves it to 10, while setting 3 leaves it at 5. Whether another
// object already has the id is not checked.
void Drawing::setObjectId(TableObject* object, int id)
{
    const int k = KindIndex(object->tableKind());
    if (k < 0)
        return;
    object->id = id;
    if (id >= m_nextId[k])
        m_nextId[k] = id + 1;
}

// Exact, case-sensitive match; among namesakes the first in table order is returned. Although
// const, it may rebuild the index, so the cost is one pass over the table after a change and a
// single hash lookup otherwise.
TableObject* Drawing::findByName(int kind, const QString& name) const
{
    const int k = KindIndex(kind);
    if (k < 0)
        return nullptr;
    NameIndex& index = m_names[k];
    // A name written past rename() leaves an object under its old name:
    // the index is made again.
    if (index.valid) {
        const auto it = index.first.constFind(name);
        if (it != index.first.cend() && (*it)->name != name)
            index.valid = false;
    }
    if (!index.valid) {
        index.first.clear();
        index.first.reserve(m_tables[k].size());
        for (TableObject* o : m_tables[k]) {
            TableObject*& first = index.first[o->name];
            if (!first)
                first = o;
        }
        // A rebuild counts one for each object and a lookup one more; property 404 shows the
        // total.
        m_namesHashed += m_tables[k].size();
        index.valid = true;
    }
    ++m_namesHashed;
    return index.first.value(name, nullptr);
}

TableObject* Drawing::findById(int kind, int id) const
{
    for (TableObject* o : table(kind))
        if (o->id == id)
            return o;
    return nullptr;
}

// Null for the last object, and also for one that is not in its table, such as a withdrawn one.
TableObject* Drawing::nextInTable(const TableObject* object) const
{
    const QVector<TableObject*>& t = table(object->tableKind());
    // Usually asked in walking order; the tables are short.
    const int i = t.indexOf(const_cast<TableObject*>(object));
    return i >= 0 && i + 1 < t.size() ? t[i + 1] : nullptr;
}

// Handles are shared by all drawings, so the owner has to be compared. A withdrawn object is still
// found here, since it keeps its handle and its drawing.
TableObject* Drawing::findTableObject(Handle h) const
{
    Object* o = Handles().find(h);
    return o && o->drawing() == this ? AsTableObject(o) : nullptr;
}

namespace {
// The typed form of the same check: an object of the right kind that belongs to another drawing is
// answered with null.
template <class T>
T* OwnedAs(const Drawing* d, Handle h, ObjectKind kind)
{
    T* o = Handles().findAs<T>(h, kind);
    return o && o->drawing() == d ? o : nullptr;
}
} // namespace

Layer* Drawing::layer(Handle h) const { return OwnedAs<Layer>(this, h, ObjectKind::Layer); }
Linetype* Drawing::linetype(Handle h) const { return OwnedAs<Linetype>(this, h, ObjectKind::Linetype); }
TextStyle* Drawing::textStyle(Handle h) const { return OwnedAs<TextStyle>(this, h, ObjectKind::TextStyle); }
Block* Drawing::block(Handle h) const { return OwnedAs<Block>(this, h, ObjectKind::Block); }
View* Drawing::view(Handle h) const { return OwnedAs<View>(this, h, ObjectKind::View); }

// The model space is whichever block stands first in the table, not one found by name. resetAsNew
// and sortTable both keep to this.
Block* Drawing::modelSpace() const
{
    const auto& t = m_tables[3];
    return t.isEmpty() ? nullptr : static_cast<Block*>(t.first());
}

Layer* Drawing::layerZero() const
{
    return static_cast<Layer*>(findByName(kLayers, QStringLiteral("0")));
}

Linetype* Drawing::continuous() const
{
    return static_cast<Linetype*>(findByName(kLinetypes, QStringLiteral("Continuous")));
}

TextStyle* Drawing::standardStyle() const
{
    return static_cast<TextStyle*>(findByName(kTextStyles, QStringLiteral("Standard")));
}

// Does not look for a namesake: a second layer of the same name is added, and findByName goes on
// answering the first. The linetype is set only if "Continuous" already exists, so linetypes
// should be made before layers.
Layer* Drawing::addLayer(const QString& name)
{
    auto* l = Handles().adopt(std::make_unique<Layer>(this));
    l->name = name;
    addToTable(l);
    if (Linetype* c = continuous())
        l->linetype = c->handle();
    touch();
    return l;
}

Linetype* Drawing::addLinetype(const QString& name)
{
    auto* l = Handles().adopt(std::make_unique<Linetype>(this));
    l->name = name;
    addToTable(l);
    return l;
}

TextStyle* Drawing::addTextStyle(const QString& name, const QString& font)
{
    auto* s = Handles().adopt(std::make_unique<TextStyle>(this));
    s->name = name;
    s->font = font;
    addToTable(s);
    return s;
}

Block* Drawing::addBlock(const QString& name, double baseX, double baseY)
{
    auto* b = Handles().adopt(std::make_unique<Block>(this));
    b->name = name;
    b->baseX = baseX;
    b->baseY = baseY;
    addToTable(b);
    return b;
}

ImageDef* Drawing::addImage(const QString& name)
{
    auto* i = Handles().adopt(std::make_unique<ImageDef>(this));
    i->name = name;
    addToTable(i);
    return i;
}

View* Drawing::addView(Handle blockShown)
{
    auto* v = Handles().adopt(std::make_unique<View>(this));
    v->block = blockShown;
    addToTable(v);
    return v;
}

void Drawing::clearContent()
{
    // Entities first (they may name table objects), then the tables. A
    // block taken out by undo still owns its entities.
    auto releaseEntities = [](TableObject* o) {
        if (o->kind() == ObjectKind::Block)
            for (Handle h : static_cast<Block*>(o)->releaseAll())
                Handles().destroy(h);
    };
    for (TableObject* o : m_tables[3])
        releaseEntities(o);
    for (TableObject* o : m_withdrawn)
        releaseEntities(o);
    for (auto& t : m_tables) {
        // The table is emptied before its objects are destroyed, so it never lists a destroyed
        // one.
        const QVector<TableObject*> doomed = t;
        t.clear();
        for (TableObject* o : doomed)
            Handles().destroy(o->handle());
    }
    const QVector<TableObject*> withdrawn = std::exchange(m_withdrawn, {});
    for (TableObject* o : withdrawn)
        Handles().destroy(o->handle());
    // The indexes hold plain pointers to objects that are now gone, so they must be forgotten
    // before the next lookup.
    forgetAllNames();
    ForgetTextAdvances();
    currentLayer = currentLinetype = currentTextStyle = currentView = 0;
    touch();
}

// The order matters: "Continuous" must exist before addLayer looks for it, and the first block
// added becomes the model space that the view then shows.
void Drawing::resetAsNew()
{
    clearContent();
    skippedOnRead.clear();
    Linetype* byLayer = addLinetype(QStringLiteral("ByLayer"));
    Linetype* byBlock = addLinetype(QStringLiteral("ByBlock"));
    Linetype* cont = addLinetype(QStringLiteral("Continuous"));
    byLayer->description = QStringLiteral("ByLayer");
    byBlock->description = QStringLiteral("ByBlock");
    cont->description = QStringLiteral("Solid line");
    Layer* zero = addLayer(QStringLiteral("0"));
    zero->setColorText(QStringLiteral("7"));
    TextStyle* standard = addTextStyle(QStringLiteral("Standard"), QString());
    Block* model = addBlock(QStringLiteral("*Model_Space"), 0, 0);
    View* v = addView(model->handle());
    // Renamed through rename() and not by writing the field, because the view is already in its
    // table.
    v->rename(QStringLiteral("*Active"));
    currentLayer = zero->handle();
    currentLinetype = cont->handle();
    currentTextStyle = standard->handle();
    currentView = v->handle();
    currentColor = QStringLiteral("ByLayer");
    fileName.clear();
    // Entity ids can start again at 1 because clearContent has destroyed the old entities.
    m_nextEntityId = 1;
    touch();
}

// Moves the pointers, not the objects, so handles stay valid and the current layer, linetype,
// style and view can be taken over as they are. `other` is left with empty tables. It must be a
// different drawing, since clearContent runs first.
void Drawing::takeContentFrom(Drawing& other)
{
    clearContent();
    for (int k = 0; k < 6; ++k) {
        m_tables[k] = other.m_tables[k];
        other.m_tables[k].clear();
        m_nextId[k] = other.m_nextId[k];
        // Ownership is checked through drawing(), so until this is set, layer(), block() and the
        // like would reject the objects here.
        for (TableObject* o : m_tables[k])
            o->setDrawing(this);
    }
    forgetAllNames();
    other.forgetAllNames();
    m_nextEntityId = other.m_nextEntityId;
    currentLayer = other.currentLayer;
    currentLinetype = other.currentLinetype;
    currentTextStyle = other.currentTextStyle;
    currentView = other.currentView;
    currentColor = other.currentColor;
    skippedOnRead = other.skippedOnRead;
    other.currentLayer = other.currentLinetype = other.currentTextStyle = other.currentView = 0;
    touch();
}

// The current colour is a text and can be copied; the current layer, linetype, text style and view
// are handles into the other drawing and are left out.
void Drawing::copySettingsFrom(const Drawing& other)
{
    title = other.title;
    currentColor = other.currentColor;
    background = other.background;
    colorOf7 = other.colorOf7;
    highlight = other.highlight;
    pointMode = other.pointMode;
    pointSize = other.pointSize;
    copyExtraFrom(other);
}

void Drawing::sortTable(int kind)
{
    const int k = KindIndex(kind);
    if (k < 0)
        return;
    QVector<TableObject*>& t = m_tables[k];
    // Fetched before sorting, because modelSpace() reads the first entry of the very table being
    // reordered.
    const TableObject* keepFirst = kind == kLayers ? static_cast<const TableObject*>(layerZero())
                                 : (kind == kBlocks ? static_cast<const TableObject*>(modelSpace()) : nullptr);
    std::stable_sort(t.begin(), t.end(), [keepFirst](const TableObject* a, const TableObject* b) {
        // Puts the pinned object before all others and never before itself, as a sort order
        // requires. Layers "b", "0", "A" become "0", "A", "b". In tables without a pinned object
        // keepFirst is null and matches nothing.
        if (a == keepFirst || b == keepFirst)
            return a == keepFirst && b != keepFirst;
        return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
    });
    forgetNames(kind);
    touch();
}

// Layers and blocks are compared by identity, so a second layer named "0" is not protected.
// Linetypes go by name in any case, while "Standard" must match exactly.
bool Drawing::IsProtected(const TableObject* object)
{
    const Drawing* d = object->drawing();
    switch (object->kind()) {
    case ObjectKind::Layer: return d && d->layerZero() == object;
    case ObjectKind::Block: return d && d->modelSpace() == object;
    case ObjectKind::Linetype:
        return object->name.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0
               || object->name.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0
               || object->name.compare(QLatin1String("Continuous"), Qt::CaseInsensitive) == 0;
    case ObjectKind::TextStyle: return object->name == QLatin1String("Standard");
    default: return false;
    }
}

// Handles that name the object are turned elsewhere first and the object is destroyed last. The
// fallbacks are layer "0", "Continuous" and "Standard"; where one is missing, 0 is written.
bool Drawing::deleteObject(TableObject* object)
{
    // A withdrawn object is not in its table any more: only undo brings it
    // back, and only the drawing destroys it.
    if (!object || object->drawing() != this || IsProtected(object) || m_withdrawn.contains(object))
        return false;
    const Handle h = object->handle();
    Layer* zero = layerZero();
    Linetype* cont = continuous();
    TextStyle* standard = standardStyle();
    // Includes erased entities, because reviveEntity can bring them back and they would then name
    // a destroyed object.
    auto forEachEntity = [this](auto&& fn) {
        for (TableObject* o : m_tables[3]) {
            auto* b = static_cast<Block*>(o);
            for (Entity* e = b->first(); e; e = e->next)
                fn(e);
            for (Entity* e : b->erased())
                fn(e);
        }
    };
    switch (object->kind()) {
    case ObjectKind::Layer:
        forEachEntity([&](Entity* e) {
            if (e->layer == h)
                e->layer = zero ? zero->handle() : 0;
            // The walk does not reach attributes held by a reference, so they are handled here.
            // The reference's own layer was corrected just above, so they take a layer that stays.
            if (e->type() == kBlockRef)
                for (AttributeEntity* a : static_cast<BlockRefEntity*>(e)->attributes)
                    if (a->layer == h)
                        a->layer = e->layer;
        });
        if (currentLayer == h)
            currentLayer = zero ? zero->handle() : 0;
        break;
    case ObjectKind::Linetype:
        // An entity falls back to 0, which is ByLayer, but a layer falls back to "Continuous".
        forEachEntity([&](Entity* e) {
            if (e->linetype == h)
                e->linetype = 0;
        });
        for (TableObject* o : m_tables[0])
            if (static_cast<Layer*>(o)->linetype == h)
                static_cast<Layer*>(o)->linetype = cont ? cont->handle() : 0;
        if (currentLinetype == h)
            currentLinetype = cont ? cont->handle() : 0;
        break;
    case ObjectKind::TextStyle:
        forEachEntity([&](Entity* e) {
            if (e->textStyle() == h)
                e->setTextStyle(standard ? standard->handle() : 0);
        });
        if (currentTextStyle == h)
            currentTextStyle = standard ? standard->handle() : 0;
        break;
    case ObjectKind::Block:
        releaseBlocks({h});
        break;
    case ObjectKind::View:
        // The view leaves the table before a new current view is picked, so the first remaining
        // one cannot be the view being deleted.
        dropFromTable(object);
        Handles().destroy(h);
        if (currentView == h)
            currentView = m_tables[5].isEmpty() ? 0 : m_tables[5].first()->handle();
        touch();
        return true;
    default: break;
    }
    // In this order because dropFromTable still reads the object's kind.
    dropFromTable(object);
    Handles().destroy(h);
    touch();
    return true;
}

// Empties the blocks and turns what shows them (references, views) away
// from them, in one walk of the entities.
void Drawing::releaseBlocks(const QSet<Handle>& doomed)
{
    // Emptied first, so the walk below has no doomed content left to visit. The block objects stay
    // in their table: the callers drop and destroy them.
    for (Handle h : doomed)
        if (Block* b = block(h))
            for (Handle x : b->releaseAll())
                Handles().destroy(x);
    for (TableObject* o : m_tables[3]) {
        auto* b = static_cast<Block*>(o);
        // A reference turned to 0 stays in its block but shows nothing. Erased references are
        // turned as well, since they can be revived.
        auto turn = [&doomed](Entity* e) {
            if (e->type() == kBlockRef && doomed.contains(static_cast<BlockRefEntity*>(e)->blockShown))
                static_cast<BlockRefEntity*>(e)->blockShown = 0;
        };
        for (Entity* e = b->first(); e; e = e->next)
            turn(e);
        for (Entity* e : b->erased())
            turn(e);
    }
    // A view cannot be left without a block as a reference can, so it falls back to the model
    // space.
    for (TableObject* o : m_tables[5])
        if (doomed.contains(static_cast<View*>(o)->block))
            static_cast<View*>(o)->block = modelSpace() ? modelSpace()->handle() : 0;
}

// Collects the blocks in a set so that one walk of the entities serves them all, where
// deleteObject would walk once for each. Null, foreign, protected and withdrawn blocks are passed
// over silently, and a block listed twice counts once.
void Drawing::deleteBlocks(const QVector<Block*>& blocks)
{
    QSet<Handle> doomed;
    for (Block* b : blocks)
        if (b && b->drawing() == this && !IsProtected(b) && !m_withdrawn.contains(b))
            doomed.insert(b->handle());
    if (doomed.isEmpty())
        return;
    releaseBlocks(doomed);
    for (Handle h : doomed) {
        // The block is looked up by its handle, so it must leave the table before the handle is
        // destroyed.
        dropFromTable(block(h));
        Handles().destroy(h);
    }
    touch();
}

// One handle can be compared with every field because handles are unique across kinds. Erased
// entities do not count, but attributes of live references do.
bool Drawing::namedByLiveEntity(Handle h) const
{
    auto names = [h](const Entity* e) {
        return e->layer == h || e->linetype == h || e->textStyle() == h
            || (e->type() == kBlockRef && static_cast<const BlockRefEntity*>(e)->blockShown == h);
    };
    for (const TableObject* o : m_tables[3]) {
        const auto* b = static_cast<const Block*>(o);
        for (const Entity* e = b->first(); e; e = e->next) {
            if (names(e))
                return true;
            if (e->type() == kBlockRef)
                for (const AttributeEntity* a : static_cast<const BlockRefEntity*>(e)->attributes)
                    if (names(a))
                        return true;
        }
    }
    return false;
}

// The undoable counterpart of deleteObject: the object keeps its handle and content and waits in
// m_withdrawn until restoreObject puts it back or clearContent destroys it. Instead of turning
// entities away from it, this refuses while a live one still names it.
bool Drawing::withdrawObject(TableObject* object)
{
    if (!object || object->drawing() != this || IsProtected(object) || !table(object->tableKind()).contains(object))
        return false;
    // Something put on it since (through the API, outside the journal) keeps
    // it: a live entity never names an object that is in no table.
    if (namedByLiveEntity(object->handle()))
        return false;
    dropFromTable(object);
    m_withdrawn.push_back(object);
    const Handle h = object->handle();
    // The object has already left its table, so the fallbacks cannot pick it again. The old
    // current setting is not remembered for restoreObject.
    if (currentLayer == h)
        currentLayer = layerZero() ? layerZero()->handle() : 0;
    if (currentLinetype == h)
        currentLinetype = continuous() ? continuous()->handle() : 0;
    if (currentTextStyle == h)
        currentTextStyle = standardStyle() ? standardStyle()->handle() : 0;
    if (currentView == h)
        currentView = m_tables[5].isEmpty() ? 0 : m_tables[5].first()->handle();
    touch();
    return true;
}

// Works only for an object that withdrawObject took out. It returns at the end of its table, not
// at its former place, with its id unchanged.
bool Drawing::restoreObject(TableObject* object)
{
    if (!object || !m_withdrawn.removeOne(object))
        return false;
    tableRef(object->tableKind()).push_back(object);
    // A valid index must learn the name again, or lookups would miss the object. If a namesake was
    // added meanwhile, that one stands earlier in the table and keeps the entry.
    if (NameIndex& index = m_names[KindIndex(object->tableKind())]; index.valid) {
        ++m_namesHashed;
        TableObject*& first = index.first[object->name];
        if (!first)
            first = object;
    }
    touch();
    return true;
}

// Takes ownership in every case: when it answers null, the entity passed in is destroyed with its
// pointer. Without `after` the entity goes to the end of the block.
Entity* Drawing::addEntity(Block* block, std::unique_ptr<Entity> entity, bool withDefaults, Entity* after)
{
    if (!block || block->drawing() != this || !entity)
        return nullptr;
    Entity* e = Handles().adopt(std::move(entity));
    // An entity that arrives with an id keeps it, and noteEntityId is told so; only id 0 draws
    // from the counter.
    if (e->id == 0)
        e->id = m_nextEntityId++;
    else
        noteEntityId(e->id);
    if (withDefaults) {
        e->layer = currentLayer;
        e->linetype = 0;   // ByLayer
        if (e->type() == kText || e->type() == kMText || e->type() == kAttribute)
            e->setTextStyle(currentTextStyle);
    }
    if (after)
        block->insertAfter(after, e);
    else
        block->append(e);
    if (e->type() == kBlockRef)
        for (AttributeEntity* a : static_cast<BlockRefEntity*>(e)->attributes) {
            // Attributes are not linked into the block, so their owner and missing ids are set
            // here by hand.
            a->owner = block;
            if (a->id == 0)
                a->id = m_nextEntityId++;
        }
    touch();
    return e;
}

// Takes the entity out of the block's list but keeps it, its handle and its owner, which
// reviveEntity needs. It is deselected while still linked. An entity that follows a reference is
// refused.
bool Drawing::eraseEntity(Entity* e)
{
    if (!e || e->erased || !e->owner || e->owner->drawing() != this || e->followsReference())
        return false;
    Block* b = e->owner;
    b->select(e, false);
    b->unlink(e);
    e->erased = true;
    b->keepErased(e);
    touch();
    return true;
}

// The entity comes back at the end of its block, not at its old position, and is not selected
// again.
bool Drawing::reviveEntity(Entity* e)
{
    if (!e || !e->erased || !e->owner || e->owner->drawing() != this)
        return false;
    Block* b = e->owner;
    b->forgetErased(e);
    e->erased = false;
    b->append(e);
    touch();
    return true;
}

// Searches the live entities of the blocks in the table; erased ones and attributes held by
// references are not found.
Entity* Drawing::entityById(int id) const
{
    for (TableObject* o : m_tables[3])
        for (Entity* e = static_cast<Block*>(o)->first(); e; e = e->next)
            if (e->id == id)
                return e;
    return nullptr;
}

bool Drawing::readProperty(int number, Value& out) const
{
    switch (number) {
    case 401: out = Value::ofText(title); return true;
    // A drawing without a file name reads as one blank. writeProperty turns a blank text back into
    // an empty name, so writing back the value read changes nothing.
    case 402: out = Value::ofText(fileName.isEmpty() ? QStringLiteral(" ") : fileName); return true;
    case 403: out = Value::ofText(skippedOnRead); return true;
    // The counter has 64 bits and the property only 32, so it stops at the largest int instead of
    // wrapping.
    case 404: out = Value::ofInt(int(std::min<int64_t>(m_namesHashed, INT32_MAX))); return true;
    case 414: out = Value::ofInt(background); return true;
    case 416: out = Value::ofInt(colorOf7); return true;
    case 418: out = Value::ofInt(highlight); return true;
    case 429: out = Value::ofInt(pointMode); return true;
    case 430: out = Value::ofFloat(pointSize); return true;
    case 501: out = Value::ofText(currentColor); return true;
    // The stored handle is checked on each read, so one that no longer names a layer of this
    // drawing reads as 0. The linetype, text style and view below work the same way.
    case 511: out = Value::ofHandle(layer(currentLayer) ? currentLayer : 0); return true;
    case 512: out = Value::ofHandle(linetype(currentLinetype) ? currentLinetype : 0); return true;
    case 514: out = Value::ofHandle(textStyle(currentTextStyle) ? currentTextStyle : 0); return true;
    case 517: out = Value::ofHandle(view(currentView) ? currentView : 0); return true;
    case 518:
    case 539: out = Value::ofHandle(modelSpace() ? modelSpace()->handle() : 0); return true;
    case 531: out = Value::ofHandle(layerZero() ? layerZero()->handle() : 0); return true;
    default: return false;
    }
}

// True means the number is known, not that a value was stored: read-only properties and rejected
// handles also answer true.
bool Drawing::writeProperty(int number, const Value& value)
{
    switch (number) {
    case 401: title = value.toText(); return true;
    case 402: {
        const QString t = value.toText();
        fileName = t.trimmed().isEmpty() ? QString() : t;
        return true;
    }
    case 403:
    case 404: return true;   // read only
    case 414: background = value.toInt(); return true;
    case 416: colorOf7 = value.toInt(); return true;
    case 418: highlight = value.toInt(); return true;
    case 429: pointMode = value.toInt(); return true;
    case 430: pointSize = value.toFloat(); return true;
    case 501: currentColor = value.toText(); return true;
    case 511:
        // A handle of another kind or another drawing is ignored and the current layer stays; the
        // three cases below do the same.
        if (layer(value.toHandle()))
            currentLayer = value.toHandle();
        return true;
    case 512:
        if (linetype(value.toHandle()))
            currentLinetype = value.toHandle();
        return true;
    case 514:
        if (textStyle(value.toHandle()))
            currentTextStyle = value.toHandle();
        return true;
    case 517:
        if (view(value.toHandle()))
            currentView = value.toHandle();
        return true;
    case 518:
    case 531:
    case 539: return true;   // read only
    default: return false;
    }
}

} // namespace engine
