// ApiDrawing.cpp: drawings, files and table objects.
#include "engine/api/ApiCommon.h"
#include "engine/io/BlockCycles.h"
#include "engine/io/FileFormats.h"

#include <QSet>
#include <QWidget>

using namespace engine;
using namespace engine::api;

namespace {

// A scratch drawing for a file reader, carrying the target's settings so
// that what the file does not say keeps its value.
struct ScratchDrawing {
    // The scratch is registered in the handle table like a real drawing, but not listed in
    // TheEngine().drawings, so engine-wide lists never show it. A null settingsFrom skips the
    // copy.
    explicit ScratchDrawing(const Drawing* settingsFrom)
    {
        drawing = Handles().adopt(std::make_unique<Drawing>());
        if (settingsFrom)
            drawing->copySettingsFrom(*settingsFrom);
        drawing->resetAsNew();
    }
    // Runs on each way out of the caller, an exception on its way to Guard included, so an
    // abandoned read leaves no drawing behind in the handle table. Whatever is wanted from the
    // scratch has to be taken before its scope ends.
    ~ScratchDrawing() { Handles().destroy(drawing->handle()); }
    // A copy would destroy the same handle a second time.
    ScratchDrawing(const ScratchDrawing&) = delete;
    ScratchDrawing& operator=(const ScratchDrawing&) = delete;
    Drawing* drawing;
};

// Reads a file into a scratch drawing; its progress events name `caller`
// (0: none). False (error code set) on failure.
bool ReadInto(const QString& fileName, Drawing& scratch, Handle caller)
{
    if (fileName.trimmed().isEmpty()) {
        TheEngine().setError(kErrorArgument);
        return false;
    }
    // DWG is refused by kind before anything is read, with the format error rather than the
    // general read error.
    if (io::KindOfFile(fileName) == io::FileKind::Dwg) {
        TheEngine().setError(kErrorFormat);
        return false;
    }
    // Cleared first so that a code found after a failed read surely comes from this read. The
    // general read error is filled in only when the reader left no code of its own, which keeps
    // the more precise one for the caller.
    TheEngine().setError(kErrorNone);
    if (!io::ReadDrawingFile(fileName, scratch, caller)) {
        if (TheEngine().errorCode == kErrorNone)
            TheEngine().setError(kErrorRead);
        return false;
    }
    // Whatever a reader let through, a block containing itself is refused.
    if (io::FindBlockCycle(scratch)) {
        // The callers have not touched their target yet, so refusing here leaves it as it was;
        // only the scratch holds the cycle.
        TheEngine().setError(kErrorCycle);
        return false;
    }
    return true;
}

// A text that starts with "<" is a request, such as for a dialog or the recent list, and not a
// file name. When such a request yields no name, the cancelled code is set. A plain name that
// resolves to nothing sets no code here: lcDrwSave then reports an argument error itself, while
// lcDrwLoad and lcDrwInsert just return 0.
QString Resolve(LcText fileName, LcSysWindow owner, bool forSave)
{
    const QString given = FromText(fileName);
    const QString name = io::ResolveFileName(given, static_cast<QWidget*>(owner), forSave);
    if (name.isEmpty() && given.startsWith(QLatin1Char('<')))
        TheEngine().setError(kErrorCancelled);
    return name;
}

// Ties a window to the drawing's current view and model space as they are at this moment, so call
// it after the content has been reset or replaced. A zero handle, or one that is no window, is
// passed over without an error.
void AttachWindow(Drawing& d, LcHandle hWnd)
{
    if (!hWnd)
        return;
    if (auto* w = Handles().findAs<Window>(hWnd, ObjectKind::Window))
        w->attach(&d, d.view(d.currentView), d.modelSpace());
}

// Every table object of `source` by name in `target` (insert, mode 2).
void MergeTables(Drawing& source, Drawing& target)
{
    // Linetypes go before layers, which refer to them, and blocks go last, since their entities
    // refer to all the others. The source's model space is left out of the block round: its
    // entities are cloned one by one by lcDrwInsert.
    for (int kind : {kLinetypes, kLayers, kTextStyles, kImages})
        for (TableObject* o : source.table(kind))
            ResolveInDrawing(*o, target);
    for (TableObject* o : source.table(kBlocks))
        if (o != source.modelSpace())
            ResolveInDrawing(*o, target);
}

// Erases the block's entities on one layer, or all of them when `layer` is 0. The entities are
// collected first and erased in a second pass, because erasing during the walk could break the
// `next` chain being followed.
void EraseWhere(Block& b, Handle layer)
{
    QVector<Entity*> doomed;
    for (Entity* e = b.first(); e; e = e->next)
        if (layer == 0 || e->layer == layer)
            doomed.push_back(e);
    if (Drawing* d = b.drawing())
        for (Entity* e : doomed)
            d->eraseEntity(e);
}

// Table objects nothing uses go; see lcDrwPurge.
void Purge(Drawing& d)
{
    // Each round works out the uses afresh, and a doomed block asks for one more round. Say unused
    // block A holds the only reference to block B: round one removes A but keeps B, still counted
    // through A's content; round two removes B; round three finds no block to remove and ends the
    // loop.
    for (bool again = true; again;) {
        again = false;
        QSet<Handle> usedLayers, usedStyles, usedLinetypes, usedBlocks;
        for (TableObject* o : d.table(kBlocks))
            for (Entity* e = static_cast<Block*>(o)->first(); e; e = e->next) {
                usedLayers.insert(e->layer);
                usedLinetypes.insert(e->linetype);
                if (e->textStyle())
                    usedStyles.insert(e->textStyle());
                // A reference uses the block it shows, and its attributes carry a layer and a text
                // style of their own. Without counting these, a layer or style used by nothing but
                // an attribute would be deleted under it.
                if (e->type() == kBlockRef) {
                    auto* ref = static_cast<BlockRefEntity*>(e);
                    usedBlocks.insert(ref->blockShown);
                    for (AttributeEntity* a : ref->attributes) {
                        usedLayers.insert(a->layer);
                        usedStyles.insert(a->textStyle());
                    }
                }
            }
        // Layers name their parent by id, not by handle, hence a set of ints compared with `id`
        // below. A layer that is some other layer's parent stays even when nothing is drawn on it.
        QSet<int> parentIds;
        for (TableObject* o : d.table(kLayers)) {
            parentIds.insert(o->parentId);
            usedLinetypes.insert(static_cast<Layer*>(o)->linetype);
        }
        // Deletion waits until the four tables have been checked: deleteObject changes the very
        // tables these loops run over.
        QVector<TableObject*> doomed;
        // One reason is enough to keep a layer: an entity or attribute on it, being current, being
        // a parent, category -1 or 7, or protection.
        for (TableObject* o : d.table(kLayers))
            if (!usedLayers.contains(o->handle()) && o->handle() != d.currentLayer && !parentIds.contains(o->id)
                && o->category != -1 && o->category != 7 && !Drawing::IsProtected(o))
                doomed.push_back(o);
        for (TableObject* o : d.table(kTextStyles))
            if (!usedStyles.contains(o->handle()) && o->handle() != d.currentTextStyle && !Drawing::IsProtected(o))
                doomed.push_back(o);
        for (TableObject* o : d.table(kLinetypes))
            if (!usedLinetypes.contains(o->handle()) && o->handle() != d.currentLinetype && !Drawing::IsProtected(o))
                doomed.push_back(o);
        for (TableObject* o : d.table(kBlocks))
            if (!usedBlocks.contains(o->handle()) && !Drawing::IsProtected(o)) {
                doomed.push_back(o);
                again = true;   // its content may have been the only user of others
            }
        // These objects were judged by the uses counted at the top of this round, so nothing may
        // be added to the drawing between the count and this loop.
        for (TableObject* o : doomed)
            d.deleteObject(o);
    }
}

} // namespace

extern "C" {

// Creates a drawing, resets it to the state of a new one and lists it in TheEngine().drawings,
// from which lcDeleteDrawing takes it again. Returns 0 if anything throws.
LCAPI LcHandle lcCreateDrawing(void)
{
    return Guard<LcHandle>(0, [] {
        Drawing* d = Handles().adopt(std::make_unique<Drawing>());
        d->resetAsNew();
        TheEngine().drawings.push_back(d->handle());
        return d->handle();
    });
}

LCAPI LcBool lcDeleteDrawing(LcHandle hDrw)
{
    return Guard<LcBool>(0, [&] {
        Drawing* d = DrawingToChange(hDrw);
        if (!d)
            return 0;
        // The handle leaves the engine's list before the object is destroyed, so the list never
        // holds a handle that no longer resolves.
        TheEngine().drawings.removeAll(hDrw);
        Handles().destroy(hDrw);
        return 1;
    });
}

// Empties an existing drawing in place: its handle stays the same, so handles the program holds to
// the drawing itself remain good. The window is attached after the reset so that it gets the new
// view and model space.
LCAPI int32_t lcDrwNew(LcHandle hDrw, LcText name, LcHandle hWnd)
{
    return Guard<int32_t>(0, [&] {
        Drawing* d = DrawingToChange(hDrw);
        if (!d)
            return 0;
        d->resetAsNew();
        d->title = FromText(name);
        AttachWindow(*d, hWnd);
        RequestRegen(*d, 0);
        return 1;
    });
}

// Replaces the drawing's content with that of a file. The file is read into a scratch drawing
// first and moved over only when the whole read succeeded, so a missing, damaged or cyclic file
// leaves the drawing, its settings and its file name as they were.
LCAPI int32_t lcDrwLoad(LcHandle hDrw, LcText fileName, LcSysWindow owner, LcHandle hWnd)
{
    return Guard<int32_t>(0, [&] {
        Drawing* d = DrawingToChange(hDrw);
        if (!d)
            return 0;
        // The name is settled before the first progress event, so a cancelled dialog raises none.
        const QString name = Resolve(fileName, owner, false);
        if (name.isEmpty())
            return 0;
        // The user's own files go to the recent ones: chosen in a dialog or
        // the recent list, or opened from a window; the program's own
        // (prototypes, references, definitions) do not.
        const bool usersFile = owner || FromText(fileName).startsWith(QLatin1Char('<'));
        RaiseFileProgress(hDrw, 0, 0);
        ScratchDrawing scratch(d);
        const bool ok = ReadInto(name, *scratch.drawing, hDrw);
        if (ok) {
            // From here on nothing may fail halfway by design: the file has been read and checked,
            // and the scratch gives up its settings and content. The resolved name is stored, not
            // the text passed in, which may have been a "<" request.
            d->copySettingsFrom(*scratch.drawing);
            d->takeContentFrom(*scratch.drawing);
            d->fileName = name;
            if (usersFile)
                io::NoteRecentFile(name);
            AttachWindow(*d, hWnd);
            RequestRegen(*d, 0);
        }
        // The closing event is raised for a failed read too, so a progress display opened by the 0
        // event gets closed.
        RaiseFileProgress(hDrw, 0, 100);
        return ok ? 1 : 0;
    });
}

// Adds a file's content to the drawing's own. Unlike lcDrwLoad it leaves the drawing's file name,
// settings and windows alone and does not touch the recent files. A drawing without a model space
// is refused, since that is where the entities go.
LCAPI int32_t lcDrwInsert(LcHandle hDrw, LcText fileName, int32_t, LcSysWindow owner)
{
    return Guard<int32_t>(0, [&] {
        Drawing* d = DrawingToChange(hDrw);
        if (!d || !d->modelSpace())
            return 0;
        const QString name = Resolve(fileName, owner, false);
        if (name.isEmpty())
            return 0;
        RaiseFileProgress(hDrw, 0, 0);
        ScratchDrawing scratch(d);
        const bool ok = ReadInto(name, *scratch.drawing, hDrw);
        if (ok) {
            // Tables come before entities, so the layers, styles and blocks the clones refer to
            // are already in the target. The merge also brings over objects that no entity of the
            // file uses.
            MergeTables(*scratch.drawing, *d);
            if (Block* model = scratch.drawing->modelSpace())
                for (Entity* e = model->first(); e; e = e->next)
                    CloneEntity(*e, *d->modelSpace());
            // The scratch is destroyed on return, so its count of skipped items is carried over to
            // the drawing the caller can ask.
            d->skippedOnRead = scratch.drawing->skippedOnRead;
            RequestRegen(*d, 0);
        }
        RaiseFileProgress(hDrw, 0, 100);
        return ok ? 1 : 0;
    });
}

// Writes the drawing to a file. It looks the drawing up with DrawingOf, so saving also works while
// the drawing is held for the user's turn. A nonzero `flag` turns on the progress events, here and
// in the writer. With LC_SAVE_COPY in `word`, the drawing keeps its old file name.
LCAPI LcBool lcDrwSave(LcHandle hDrw, LcText fileName, int32_t flag, int32_t word)
{
    return Guard<LcBool>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        if (!d)
            return 0;
        const QString name = Resolve(fileName, nullptr, true);
        if (name.trimmed().isEmpty()) {
            // Resolve has already set the cancelled code when the user backed out of a request,
            // and that must not be turned into an argument error.
            if (TheEngine().errorCode != kErrorCancelled)
                TheEngine().setError(kErrorArgument);
            return 0;
        }
        if (io::KindOfFile(name) == io::FileKind::Dwg) {
            TheEngine().setError(kErrorFormat);
            return 0;
        }
        if (flag)
            RaiseFileProgress(hDrw, 1, 0);
        // As in ReadInto: an older code is cleared so that the general write error is used only
        // when the writer gave no reason of its own.
        TheEngine().setError(kErrorNone);
        const bool ok = io::WriteDrawingFile(*d, name, flag != 0);
        if (!ok && TheEngine().errorCode == kErrorNone)
            TheEngine().setError(kErrorWrite);
        // A copy is no file the user works on.
        if (ok && (word & LC_SAVE_COPY) == 0) {
            d->fileName = name;
            io::NoteRecentFile(name);
        }
        if (flag)
            RaiseFileProgress(hDrw, 1, 100);
        return ok ? 1 : 0;
    });
}

// Returns 1 whenever the drawing could be changed, even if the purge found nothing to remove.
LCAPI int32_t lcDrwPurge(LcHandle hDrw)
{
    return Guard<int32_t>(0, [&] {
        Drawing* d = DrawingToChange(hDrw);
        if (!d)
            return 0;
        Purge(*d);
        RequestRegen(*d, 0);
        return 1;
    });
}

// Sets how far the drawing is held, from kBusyNone to kBusyAll; other levels are an argument error
// and leave the old one. The lookup is DrawingOf on purpose: DrawingToChange would refuse a
// drawing held at level 2, and the hold could never be lifted again.
LCAPI LcBool lcDrwSetBusy(LcHandle hDrw, int32_t level)
{
    return Guard<LcBool>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        if (!d || level < kBusyNone || level > kBusyAll) {
            TheEngine().setError(kErrorArgument);
            return 0;
        }
        d->busy = level;
        return 1;
    });
}

// A handle that is no drawing also gives 0, without telling the two cases apart.
LCAPI int32_t lcDrwGetBusy(LcHandle hDrw)
{
    return Guard<int32_t>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        return d ? int32_t(d->busy) : 0;
    });
}

LCAPI int32_t lcDrwRegenViews(LcHandle hDrw, LcHandle hObject)
{
    return Guard<int32_t>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        if (!d)
            return 0;
        // Progress is reported only for a regeneration of the whole drawing; a single object goes
        // through without events.
        if (hObject == 0) {
            RaiseRegenProgress(hDrw, 0);
            RequestRegen(*d, 0);
            RaiseRegenProgress(hDrw, 100);
        } else {
            RequestRegen(*d, hObject);
        }
        return 1;
    });
}

// Adds a layer and returns its handle. Blank names and names already in the table are refused. The
// name is trimmed only for the blank test and stored as given.
LCAPI LcHandle lcDrwAddLayer(LcHandle hDrw, LcText name, LcText color, LcHandle hLinetype, int32_t lineWidth)
{
    return Guard<LcHandle>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        // The refusal is tested apart from the null test so that its error code survives. With
        // DrawingToChange a held drawing would come back as null and fall into the argument error
        // below. ChangeRefused accepts null, so an unknown drawing still gets there.
        if (ChangeRefused(d))
            return LcHandle(0);
        const QString n = FromText(name);
        if (!d || n.trimmed().isEmpty() || d->findByName(kLayers, n)) {
            TheEngine().setError(kErrorArgument);
            return LcHandle(0);
        }
        Layer* l = d->addLayer(n);
        const QString c = FromText(color);
        // A blank colour text becomes "7". A linetype handle unknown to this drawing is ignored,
        // and the layer keeps the one addLayer gave it.
        l->setColorText(c.trimmed().isEmpty() ? QStringLiteral("7") : c);
        if (d->linetype(hLinetype))
            l->linetype = hLinetype;
        l->lineWidth = lineWidth;
        return l->handle();
    });
}

// Follows the same rules as lcDrwAddLayer: a refusal keeps its own code, while a blank or taken
// name is an argument error. An existing style is not returned or changed.
LCAPI LcHandle lcDrwAddTextStyle(LcHandle hDrw, LcText name, LcText fontName)
{
    return Guard<LcHandle>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        if (ChangeRefused(d))
            return LcHandle(0);
        const QString n = FromText(name);
        if (!d || n.trimmed().isEmpty() || d->findByName(kTextStyles, n)) {
            TheEngine().setError(kErrorArgument);
            return LcHandle(0);
        }
        return d->addTextStyle(n, FromText(fontName))->handle();
    });
}

// Adds a block with the base point (x, y) under a name not yet in use. A taken name is an error
// here, whereas lcDrwAddBlockFile refills the block of that name.
LCAPI LcHandle lcDrwAddBlock(LcHandle hDrw, LcText name, double x, double y)
{
    return Guard<LcHandle>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        if (ChangeRefused(d))
            return LcHandle(0);
        const QString n = FromText(name);
        if (!d || n.trimmed().isEmpty() || d->findByName(kBlocks, n)) {
            TheEngine().setError(kErrorArgument);
            return LcHandle(0);
        }
        return d->addBlock(n, x, y)->handle();
    });
}

// Copies one named block from another drawing, or all of them when the name is empty. Source and
// target must differ. The source is only read, so it may be held while the target may not.
LCAPI LcHandle lcDrwAddBlockFromDrw(LcHandle hDrw, LcText name, LcHandle hSrcDrw, int32_t, int32_t)
{
    return Guard<LcHandle>(0, [&] {
        Drawing* d = DrawingToChange(hDrw);
        Drawing* src = DrawingOf(hSrcDrw);
        if (!d || !src || d == src)
            return LcHandle(0);
        const QString n = FromText(name);
        if (CopyBlocksBetween(*src, *d, n) == 0)
            return LcHandle(0);
        RequestRegen(*d, 0);
        if (!n.isEmpty()) {
            TableObject* b = d->findByName(kBlocks, n);
            return b ? b->handle() : LcHandle(0);
        }
        // Every block: the first one made available.
        for (TableObject* o : src->table(kBlocks))
            if (o != src->modelSpace())
                if (TableObject* b = d->findByName(kBlocks, o->name))
                    return b->handle();
        // Reached when none of the source's blocks can be found by name in the target, although
        // something was copied.
        return LcHandle(0);
    });
}

// Turns a whole file into one block. The file's model space is cloned into a carrier block inside
// the scratch drawing, which then travels through CopyBlocksBetween; the target is not touched
// until the file has been read.
LCAPI LcHandle lcDrwAddBlockFile(LcHandle hDrw, LcText name, LcText fileName, int32_t, int32_t)
{
    return Guard<LcHandle>(0, [&] {
        Drawing* d = DrawingToChange(hDrw);
        const QString n = FromText(name);
        if (!d || n.trimmed().isEmpty())
            return LcHandle(0);
        ScratchDrawing scratch(d);
        // Caller 0 means that no progress events name a drawing for this read.
        if (!ReadInto(FromText(fileName), *scratch.drawing, 0))
            return LcHandle(0);
        Block* source = scratch.drawing->modelSpace();
        if (!source)
            return LcHandle(0);
        // The file's model space becomes a block of that name in the scratch
        // drawing, then comes over like any other block (same-named block
        // refilled in place).
        Block* carrier = scratch.drawing->addBlock(n, source->baseX, source->baseY);
        for (Entity* e = source->first(); e; e = e->next)
            CloneEntity(*e, *carrier);
        // The carrier needs the name to itself, as the copy below goes by name. If the file has
        // its own block DOOR and `n` is DOOR, that one becomes *file*DOOR. References hold the
        // handle of the block they show, so those inside the file still point to it after the
        // renaming.
        if (TableObject* clash = scratch.drawing->findByName(kBlocks, n); clash && clash != carrier)
            clash->rename(QStringLiteral("*file*") + clash->name);   // the file's own block of that name
        if (CopyBlocksBetween(*scratch.drawing, *d, n) == 0)
            return LcHandle(0);
        d->skippedOnRead = scratch.drawing->skippedOnRead;
        RequestRegen(*d, 0);
        TableObject* b = d->findByName(kBlocks, n);
        return b ? b->handle() : LcHandle(0);
    });
}

// Deletes a table object of this drawing. An unknown drawing, an object of another drawing and one
// that deleteObject will not remove all end in the same argument error; a held drawing keeps the
// refusal's code.
LCAPI LcBool lcDrwDeleteObject(LcHandle hDrw, LcHandle hObject)
{
    return Guard<LcBool>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        if (ChangeRefused(d))
            return 0;
        TableObject* o = d ? d->findTableObject(hObject) : nullptr;
        if (!o || !d->deleteObject(o)) {
            TheEngine().setError(kErrorArgument);
            return 0;
        }
        return 1;
    });
}

LCAPI LcHandle lcDrwGetFirstObject(LcHandle hDrw, int32_t kind)
{
    return Guard<LcHandle>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        if (!d || d->table(kind).isEmpty())
            return LcHandle(0);
        return d->table(kind).first()->handle();
    });
}

// Steps through a table from the object given, in table order. To delete during such a walk, fetch
// the next handle first: once deleted, the object is no longer found and the walk ends with 0.
LCAPI LcHandle lcDrwGetNextObject(LcHandle hDrw, LcHandle hObject)
{
    return Guard<LcHandle>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        TableObject* o = d ? d->findTableObject(hObject) : nullptr;
        TableObject* next = o ? d->nextInTable(o) : nullptr;
        return next ? next->handle() : LcHandle(0);
    });
}

LCAPI LcHandle lcDrwGetObjectByID(LcHandle hDrw, int32_t kind, int32_t id)
{
    return Guard<LcHandle>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        TableObject* o = d ? d->findById(kind, id) : nullptr;
        return o ? o->handle() : LcHandle(0);
    });
}

LCAPI LcHandle lcDrwGetObjectByName(LcHandle hDrw, int32_t kind, LcText name)
{
    return Guard<LcHandle>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        if (!d)
            return LcHandle(0);
        const QString n = FromText(name);
        // The exact name is tried first, so an object really named with one space wins over the
        // one with an empty name.
        TableObject* o = d->findByName(kind, n);
        if (!o && n == QLatin1String(" "))
            o = d->findByName(kind, QString());   // " " stands for an empty name
        return o ? o->handle() : LcHandle(0);
    });
}

LCAPI int32_t lcDrwCountObjects(LcHandle hDrw, int32_t kind)
{
    return Guard<int32_t>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        return d ? int32_t(d->table(kind).size()) : 0;
    });
}

LCAPI LcHandle lcDrwGetEntByID(LcHandle hDrw, int32_t id)
{
    return Guard<LcHandle>(0, [&] {
        Drawing* d = DrawingOf(hDrw);
        Entity* e = d ? d->entityById(id) : nullptr;
        return e ? e->handle() : LcHandle(0);
    });
}

// Clears the `data` of table objects, entities and the attributes of block references. An entity's
// `userData` is a separate field and stays.
LCAPI LcBool lcDrwClearXData(LcHandle hDrw)
{
    return Guard<LcBool>(0, [&] {
        Drawing* d = DrawingToChange(hDrw);
        if (!d)
            return 0;
        // Blocks are covered twice on purpose: here for the data on the block itself, below for
        // that on its content.
        for (int kind : {kLayers, kLinetypes, kTextStyles, kBlocks, kImages, kViews})
            for (TableObject* o : d->table(kind))
                o->data.clear();
        for (TableObject* o : d->table(kBlocks))
            for (Entity* e = static_cast<Block*>(o)->first(); e; e = e->next) {
                e->data.clear();
                if (e->type() == kBlockRef)
                    for (AttributeEntity* a : static_cast<BlockRefEntity*>(e)->attributes)
                        a->data.clear();
            }
        d->touch();
        return 1;
    });
}

// Kind 0 sorts the six tables listed, any other value the one table. As lcDrwGetNextObject follows
// table order, do not sort in the middle of a walk.
LCAPI LcBool lcDrwSortObjects(LcHandle hDrw, int32_t kind)
{
    return Guard<LcBool>(0, [&] {
        Drawing* d = DrawingToChange(hDrw);
        if (!d)
            return 0;
        if (kind == 0)
            for (int k : {kLayers, kLinetypes, kTextStyles, kBlocks, kImages, kViews})
                d->sortTable(k);
        else
            d->sortTable(kind);
        return 1;
    });
}

LCAPI LcBool lcLayerClear(LcHandle hLayer, LcHandle hBlock)
{
    return Guard<LcBool>(0, [&] {
        auto* layer = Handles().findAs<Layer>(hLayer, ObjectKind::Layer);
        if (!layer || !layer->drawing() || ChangeRefused(layer))
            return 0;
        Drawing* d = layer->drawing();
        // `hBlock` may be a block of the layer's drawing, which clears the layer there, or the
        // drawing's own handle, which clears it in all blocks, model space included. Anything
        // else, such as a block of another drawing, erases nothing and returns 0.
        if (Block* b = d->block(hBlock)) {
            EraseWhere(*b, hLayer);
        } else if (DrawingOf(hBlock) == d) {
            for (TableObject* o : d->table(kBlocks))
                EraseWhere(*static_cast<Block*>(o), hLayer);
        } else {
            return 0;
        }
        return 1;
    });
}

LCAPI LcBool lcBlockClear(LcHandle hBlock, LcHandle)
{
    return Guard<LcBool>(0, [&] {
        Block* b = BlockToChange(hBlock);
        if (!b)
            return 0;
        // 0 stands for every layer here. The block itself stays, empty, and references to it keep
        // their target.
        EraseWhere(*b, 0);
        return 1;
    });
}

} // extern "C"
