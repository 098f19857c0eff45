// DxfExport.cpp: the DXF/DWG export's preparation, copy, save, extents
// correction, per-exchange names and runs.
#include "export_other/dxf/DxfExport.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Reader.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <optional>

namespace {

// The file-name part of a path ("/" or "\" separated).
QString FileNamePart(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

// The name without its extension (the part from its last ".").
QString WithoutExtension(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

// The name made unique among the names used (compared upper-case) by "_2",
// "_3"..., and recorded as used. With maxBytes, the name is shortened so that
// the name and its number stay within that many UTF-8 bytes.
QString Unique(const QString& name, QSet<QString>& used, int maxBytes = 0)
{
    QString candidate = name;
    for (int n = 2; used.contains(candidate.toUpper()); ++n) {
        const QString suffix = QLatin1Char('_') + QString::number(n);
        QString head = name;
        while (maxBytes > 0 && !head.isEmpty() && (head + suffix).toUtf8().size() > maxBytes)
            head.chop(head.size() > 1 && head.back().isLowSurrogate() ? 2 : 1);
        candidate = head + suffix;
    }
    used.insert(candidate.toUpper());
    return candidate;
}

// A copy of the source layer in the destination drawing under the name:
// colour, linetype (by name), width, printable and locked flags,
// description and data string. 0 when the engine refuses the layer.
LcHandle CopyLayerAs(LcHandle destination, LcHandle source, const QString& name)
{
    const cLayer from(source);
    if (name == from.GetName()) {
        cLayer copy;
        const LcHandle made = copy.CopyTo(destination, source);
        if (made)
            copy.SetLocked(from.GetLocked());
        return made;
    }
    const LcHandle linetype =
        lcDrwGetObjectByName(destination, LC_OBJ_LINETYPE, lcPropGetQString(source, LC_PROP_LAYER_LINETYPE));
    cLayer copy(lcDrwAddLayer(destination, name, from.GetColor(), linetype, from.GetInt1132()));
    if (copy.GetHandle() == 0)
        return 0;
    copy.SetProp1126(from.GetColor());
    copy.SetPrintable(from.GetPrintable());
    copy.SetLocked(from.GetLocked());
    copy.SetDescription(from.GetDescription());
    lcPropPutStr(copy.GetHandle(), LC_PROP_TABLE_DATA, BlankToSpace(lcPropGetQString(source, LC_PROP_TABLE_DATA)));
    return copy.GetHandle();
}

// The visible flag of each layer asked for, read once.
class cLayerVisibility {
public:
    explicit cLayerVisibility(LcHandle drawing) : zero_(lcDrwGetObjectByName(drawing, LC_OBJ_LAYER, QStringLiteral("0"))) {}
    // The layer an entity lies on: its own, or layer "0" when it has none.
    LcHandle LayerOf(LcHandle entity) const
    {
        const LcHandle layer = lcPropGetHandle(entity, LC_PROP_ENT_LAYER);
        return layer ? layer : zero_;
    }
    bool Visible(LcHandle layer)
    {
        const auto it = known_.constFind(layer);
        if (it != known_.constEnd())
            return it.value();
        const bool visible = layer != 0 && cLayer(layer).GetVisible();
        known_.insert(layer, visible);
        return visible;
    }

private:
    LcHandle zero_ = 0;
    QHash<LcHandle, bool> known_;
};

} // namespace

cDxfExport::cDxfExport(cEDIGEO& reader, ccVec& main, ccVec& own, cDxfSteps& steps)
    : Reader(reader), Main(main), Own(own), Steps(steps)
{
}

// ---- Preparation

int cDxfExport::NameUnnamedLinetypes(LcHandle drawing)
{
    int counter = 0;
    cLineType linetype;
    for (LcHandle handle = linetype.First(drawing); handle; handle = linetype.Next(drawing))
        if (linetype.GetName().trimmed().isEmpty())
            linetype.SetName(QStringLiteral("XXX") + QString::number(++counter));
    return counter;
}

std::vector<LcHandle> cDxfExport::VisibleEntities() const
{
    std::vector<LcHandle> entities;
    cLayerVisibility layers(Main.GetDrawing());
    const LcHandle model = Main.GetModelSpace();
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        if (layers.Visible(layers.LayerOf(e)))
            entities.push_back(e);
    return entities;
}

std::vector<LcHandle> cDxfExport::VisibleEntitiesOfExchange(int index)
{
    const LcHandle model = Main.GetModelSpace();
    lcBlockUnselect(model);
    cSelect selected;
    Reader.SelectLot(index, &selected);
    lcBlockUnselect(model);
    std::vector<LcHandle> entities;
    cLayerVisibility layers(Main.GetDrawing());
    for (int32_t i = 0; i < selected.Count(); ++i)
        if (layers.Visible(layers.LayerOf(selected.Item(i))))
            entities.push_back(selected.Item(i));
    return entities;
}

// ---- The copy and its file

int cDxfExport::CopyIntoOwnDrawing(const std::vector<LcHandle>& entities)
{
    Own.NewDrawing(QString());
    const LcHandle source = Main.GetDrawing();
    const LcHandle drawing = Own.GetDrawing();
    const LcHandle target = Own.GetModelSpace();

    // The layers the entities lie on, copied in the main drawing's order.
    cLayerVisibility layers(source);
    std::vector<LcHandle> layerOf;
    layerOf.reserve(entities.size());
    QSet<LcHandle> used;
    for (LcHandle e : entities) {
        layerOf.push_back(layers.LayerOf(e));
        used.insert(layerOf.back());
    }
    // Source layer -> its copy, for the copies whose name differs from the
    // source's (a clone finds its layer by name, so only those are moved).
    QHash<LcHandle, LcHandle> renamed;
    QSet<QString> names{QStringLiteral("0")};
    cLayer walk;
    for (LcHandle layer = walk.First(source); layer; layer = walk.Next(source)) {
        if (!used.contains(layer))
            continue;
        const QString name = walk.GetName();
        const QString unique = name == QLatin1String("0") ? name : Unique(name, names);
        const LcHandle copy = CopyLayerAs(drawing, layer, unique);
        if (copy && unique != name)
            renamed.insert(layer, copy);
    }

    int copied = 0;
    std::optional<cEngineEventsOff> eventsOff(std::in_place);
    for (size_t i = 0; i < entities.size(); ++i) {
        const LcHandle copy = lcBlockAddClone(target, entities[i]);
        if (!copy)
            continue;
        ++copied;
        const auto moved = renamed.constFind(layerOf[i]);
        if (moved != renamed.constEnd())
            lcPropPutHandle(copy, LC_PROP_ENT_LAYER, moved.value());
    }
    eventsOff.reset();
    lcDrwPurge(drawing);
    Own.Regen(target);
    return copied;
}

bool cDxfExport::SaveOwnDrawing(const QString& path, int32_t flag)
{
    // The engine saves into a link's target: a link at the name goes first,
    // so that the file replaces it. The file is a copy of what is drawn: no
    // recent drawing of the user's.
    return ReplaceLinkAt(path) && lcDrwSave(Own.GetDrawing(), path, flag, LC_SAVE_COPY) != 0;
}

LcHandle cDxfExport::OwnDrawing() const
{
    return Own.GetDrawing();
}

DxfPatchResult cDxfExport::CorrectExtents(const QString& path)
{
    if (QFileInfo(path).suffix().toUpper() != QLatin1String("DXF"))
        return DxfPatchResult::NotFound;
    // Read without events: the load's end would rebuild the layer window's
    // tree, which shows the main document.
    int32_t loaded = 0;
    {
        const cEngineEventsOff eventsOff;
        loaded = lcDrwLoad(Own.GetDrawing(), path, nullptr, 0);
    }
    if (!loaded)
        return DxfPatchResult::Failed;
    const cView view(lcPropGetHandle(Own.GetDrawing(), LC_PROP_DRW_VIEW));
    stDxfExtents extents;
    extents.MinX = view.GetXMin();
    extents.MinY = view.GetYMin();
    extents.MaxX = view.GetXMax();
    extents.MaxY = view.GetYMax();
    return PatchDxfExtentsFile(path, extents);
}

// ---- Names

QString cDxfExport::ExchangeFolder(int index) const
{
    if (index < 0 || index >= Reader.ExchangePaths.size())
        return QString();
    const QString archive = Reader.ExchangeArchives.value(index);
    const QString file = archive.isEmpty() ? Reader.ExchangePaths.at(index) : archive;
    QString folder = QFileInfo(file).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString cDxfExport::ExchangeBaseName(int index) const
{
    return WithoutExtension(FileNamePart(Reader.ExchangePaths.value(index))).trimmed();
}

QString cDxfExport::BasePath() const
{
    if (Reader.ExchangePaths.isEmpty())
        return QString();
    return ExchangeFolder(0) + ExchangeBaseName(0);
}

std::vector<stDxfFile> cDxfExport::PerExchangeFiles(const QString& folder, const QString& prefix, bool automatic,
                                                    const QString& extension) const
{
    std::vector<stDxfFile> files;
    QSet<QString> used;
    QString dir = folder;
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    for (int i = 0; i < Reader.ExchangePaths.size(); ++i) {
        const QString sheet = automatic ? Reader.SheetNames.value(i).trimmed() : QString();
        const QString fallback = QStringLiteral("-%1-").arg(i);
        const QString wanted = sheet.isEmpty() ? prefix + fallback + ExchangeBaseName(i) : sheet;
        const QString base = Unique(OutputBaseName(wanted, fallback), used, kOutputBaseNameMaxBytes);
        stDxfFile file;
        file.Exchange = i;
        file.Name = dir + QLatin1Char('/') + base + extension;
        file.Path = OutputFileName(dir, base, extension, fallback);
        file.Listed = sheet.isEmpty() ? file.Name : base + extension;
        files.push_back(file);
    }
    return files;
}

QString cDxfExport::ConfirmationText(const std::vector<stDxfFile>& files, bool dwg)
{
    QString text = dwg ? QStringLiteral("Les fichiers DWG suivant vont être créés\nLes fichiers existants seront remplacés\n")
                       : QStringLiteral("Les fichiers DXF suivant vont être créés\nLes fichiers existants seront remplacés\n");
    for (const stDxfFile& file : files)
        text += file.Listed + QLatin1Char('\n');
    return text + QStringLiteral("\nOn continue");
}

// ---- Runs

QString cDxfExport::ExportFiles(const std::vector<stDxfFile>& files, bool corel)
{
    QString summary;
    FilesWritten = 0;
    const int count = int(files.size());
    for (int k = 0; k < count; ++k) {
        const stDxfFile& file = files[size_t(k)];
        Steps.Exchange(k, count);
        Steps.Step(QStringLiteral("Sauvegarde de :") + file.Name);
        Steps.Step(QStringLiteral("Création nouveau dessin"));
        const std::vector<LcHandle> entities = VisibleEntitiesOfExchange(file.Exchange);
        if (entities.empty()) {
            summary += QStringLiteral("Fichier : ") + file.Name + QStringLiteral(" non créé : aucune entité à exporter\n");
            continue;
        }
        if (file.Path.isEmpty()) {
            summary += QStringLiteral("Fichier : ") + file.Name + QStringLiteral(" Erreur à l'écriture\n");
            continue;
        }
        Steps.Step(QStringLiteral("Copie des données"));
        CopyIntoOwnDrawing(entities);
        Steps.Step(QStringLiteral("Transfert des données"));
        Steps.Step(QStringLiteral("Regénération"));
        Own.ZoomExtents();
        Steps.Step(QStringLiteral("Sauvegarde"));
        if (SaveOwnDrawing(file.Path, 0)) {
            ++FilesWritten;
            summary += QStringLiteral("Fichier : ") + file.Name + QStringLiteral(" Sauvegardé\n");
            if (corel)
                CorrectExtents(file.Path);
        } else {
            summary += QStringLiteral("Fichier : ") + file.Name + QStringLiteral(" Erreur à l'écriture\n");
        }
        Steps.Step(QStringLiteral("Dé-sélectionne"));
        lcBlockUnselect(Main.GetModelSpace());
        Main.Redraw();
        Steps.Step(QStringLiteral("Supprime dessin temporaire"));
    }
    return summary;
}
