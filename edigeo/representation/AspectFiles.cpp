// AspectFiles.cpp: the representation window's files: the default table and
// the prototype drawing loaded, the prototype's layer and block lists, the
// prototype view and "Copier", "Charger" and "Sauve Proto", "Charger Table"
// and "Sauve Table" with its write modes.
#include "edigeo/representation/Aspect.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Reader.h"
#include "edigeo/RepresentationFile.h"
#include "edigeo/representation/Representation.h"
#include "platform/FileDialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>

#include <algorithm>

namespace {

// Drawings enter the prototype document through LoadPrototype, and .dlx tables enter and leave the
// reader's classes through ReadDlx and SaveDlx. LoadPrototype rebuilds TableLayer and TableBloc,
// from which FillLayerList and FillBlockList make the two pick lists. TablePath and PrototypePath
// are shared state: saving a table sets the first and loading a prototype sets the second, and
// LoadDefaultRepresentation reads both. Saving over an existing table takes two steps, with the
// path kept in TablePath between them.
const QString kDwgRefusedWrite = QStringLiteral("Le format DWG n'est pas disponible : aucun fichier n'a été écrit.");
const QString kDwgRefusedRead = QStringLiteral("Le format DWG n'est pas disponible : le fichier n'a pas été lu.");

bool HasExtension(const QString& path, const QString& extension)
{
    // The suffix is the text after the last dot, without the dot, so the extension is passed
    // without one: "plan.v2.DWG" matches "dwg".
    return QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0;
}

// The path with its extension replaced (added when it has none); the
// file's folder and base name stay.
QString WithExtension(const QString& path, const QString& extension)
{
    // With "LCD", "C:/d/plan.dxf" splits into folder "C:/d/" and base "plan" (suffix and dot
    // chopped, 3 + 1 characters) and gives "C:/d/plan.LCD". The folder is cut from the text as
    // given, so a relative path stays relative.
    const QFileInfo info(path);
    const QString folder = path.left(path.size() - info.fileName().size());
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.fileName().chopped(info.suffix().size() + 1);
    return folder + base + u'.' + extension;
}

// A file dialog of the window: its kind, title, filter and preselected type.
platform::FileDialogRequest WindowFileRequest(platform::FileDialogKind kind, const QString& title,
                                               const QString& filter, int filterIndex)
{
    platform::FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.filter = filter;
    request.filterIndex = filterIndex;
    return request;
}

// Names sorted alphabetically (blanks and duplicates left out), each with
// the index it came from.
std::vector<std::pair<QString, int>> SortedNames(const QStringList& names)
{
    std::vector<std::pair<QString, int>> sorted;
    for (int i = 0; i < names.size(); ++i)
        if (!names[i].trimmed().isEmpty())
            sorted.emplace_back(names[i], i);
    // Names are ordered without regard to case, then by exact spelling, which puts identical names
    // side by side as std::unique needs. The sort is stable, so of identical names the one with
    // the lowest index comes first and is the one kept. "Mur" and "MUR" differ in spelling and
    // both stay.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        const int order = a.first.compare(b.first, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.first < b.first;
    });
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const auto& a, const auto& b) { return a.first == b.first; }),
                 sorted.end());
    return sorted;
}

} // namespace

// ---- The default table and the prototype

void TAspect::LoadDefaultRepresentation()
{
    if (cEDIGEO* reader = EdigeoReader)
        reader->Classes.ReadDlx(TablePath);
    // The argument refers to the very member that LoadPrototype assigns, so that assignment
    // changes nothing here. The prototype is loaded even when there is no reader to take the
    // table.
    LoadPrototype(PrototypePath);
}

void TAspect::LoadPrototype(const QString& path)
{
    // The document is made once and reused by later loads. Its view leaves room for the caption
    // above and pnProtoBar below; twProtoResize computes the same rectangle, so the two must
    // change together.
    if (!Prototype) {
        Prototype = std::make_unique<cV>(this);
        Prototype->CreateWindowAndDrawing(twProto, 0, cFloatingPanel::kCaptionHeight, twProto->width(),
                                          twProto->height() - pnProtoBar->height() - cFloatingPanel::kCaptionHeight,
                                          8);
    }
    const LcHandle drawing = Prototype->GetDrawing();
    // The engine's loader checks the file; what it cannot read leaves the
    // drawing as the engine leaves it, and the lists follow what it holds.
    lcDrwLoad(drawing, path, nullptr, Prototype->GetWindow());
    // Button8Click proposes this path as its file name, and the next LoadDefaultRepresentation
    // loads it again.
    PrototypePath = path;
    twProto->SetTitle(QStringLiteral("Proto :") + ShortPathText(path));

    TableLayer.clear();
    // The wrapper serves as the cursor of the walk: First and Next place it on a layer, and the
    // getters then read that layer.
    cLayer layer;
    for (LcHandle handle = layer.First(drawing); handle; handle = layer.Next(drawing))
        TableLayer.push_back({layer.GetName(), layer.GetInt1127()});
    TableBloc.clear();
    const LcHandle modelSpace = Prototype->GetModelSpace();
    cBlock block;
    // The model space is met in this walk like a block but is the drawing itself, so it must not
    // be offered as a block symbol.
    for (LcHandle handle = block.First(drawing); handle; handle = block.Next(drawing))
        if (handle != modelSpace)
            TableBloc.append(block.GetName());
    // Both lists are derived from the tables just rebuilt, so they can only be filled once the two
    // walks are over.
    FillLayerList();
    FillBlockList();
    // The blocks come over by name only: the main drawing gets copies.
    if (V)
        lcDrwAddBlockFromDrw(V->GetDrawing(), nullptr, drawing, 1, 0);
    ckVoir->setEnabled(true);
}

void TAspect::FillLayerList()
{
    const bool hasZero = std::any_of(TableLayer.begin(), TableLayer.end(),
                                     [](const stPrototypeLayer& layer) { return layer.Name == QLatin1String("0"); });
    // The layer is added to TableLayer itself, not just to the list, so that its item has a valid
    // index and finds colour 7 like the others. A second call finds it there and adds nothing.
    if (!hasZero)
        TableLayer.push_back({QStringLiteral("0"), 7});
    QStringList names;
    for (const stPrototypeLayer& layer : TableLayer)
        names.append(layer.Name);
    lbLayer->clear();
    for (const auto& [name, index] : SortedNames(names)) {
        auto* item = new QListWidgetItem(name, lbLayer);
        // The index is the place in TableLayer, not in the sorted list, and lbLayerClick uses it
        // to find the colour. Layers loaded as MUR, BATI, with "0" added last, are listed as 0,
        // BATI, MUR with the indices 2, 1, 0.
        item->setData(Qt::UserRole, index);
    }
}

void TAspect::FillBlockList()
{
    // No index is stored with a block, since lbBlocClick needs its name alone.
    lbBloc->clear();
    for (const auto& entry : SortedNames(TableBloc))
        lbBloc->addItem(entry.first);
}

void TAspect::ckVoirClick()
{
    twProto->setVisible(ckVoir->isChecked());
    if (twProto->isVisible())
        twProto->raise();
}

void TAspect::twProtoResize()
{
    // Until the first LoadPrototype there is no engine window to resize.
    if (!Prototype)
        return;
    lcWndResize(Prototype->GetWindow(), 0, cFloatingPanel::kCaptionHeight, twProto->width(),
                twProto->height() - pnProtoBar->height() - cFloatingPanel::kCaptionHeight);
}

// Takes the look of the first entity selected in the prototype into the current grid row. Only
// cells are written: the class gets the values when CommitRow next runs on that row.
void TAspect::bCopieClick()
{
    if (!Prototype || RefillWhenStale())
        return;
    cSelect set;
    set.AddEngineSelection(Prototype->GetModelSpace());
    const int row = Table->currentRow();
    if (set.Count() == 0 || row < 0)
        return;
    const cEnt entity(set.Item(0));
    // Name and colour both come from the entity's layer; a colour set on the entity itself is not
    // looked at.
    const cLayer layer(entity.GetLayer());
    SetCellText(row, ColLayer, layer.GetName());
    SetCellText(row, ColColor, QString::number(layer.GetInt1127()));
    const int type = EntType(entity.Handle());
    // Fill and border are copied from a closed polyline on the first tab only, and the block name
    // from a block reference on the fourth only. Any other pairing of tab and entity copies just
    // layer and colour.
    if (tsDef->currentIndex() == 0 && type == LC_ENT_POLYLINE && lcPropGetBool(entity.Handle(), LC_PROP_PLINE_CLOSED)) {
        SetCellText(row, ColFill,
                    lcPropGetBool(entity.Handle(), LC_PROP_PLINE_FLAG_3311) ? QStringLiteral("1") : QStringLiteral("0"));
        SetCellText(row, ColBorder, QString::number(lcPropGetInt(entity.Handle(), LC_PROP_ENT_INT_3011)));
    } else if (tsDef->currentIndex() == 3 && type == LC_ENT_BLOCKREF) {
        SetCellText(row, ColBlock, cBlock(cBlockRef(entity.Handle()).GetRefBlock()).GetName());
    }
}

void TAspect::Button1Click()
{
    platform::FileDialogRequest request = WindowFileRequest(
        platform::FileDialogKind::Open, QStringLiteral("Chargement d'un Prototype"),
        QStringLiteral("Fichier Dessin    (*.LCD)|*.LCD|Dessins AUTOCAD   (*.DWG)|*.DWG|Fichiers d'échange  "
                       "(*DXF)|*.DXF|Tous les Formats reconnus|*.DXF;*.DWG;*.VEC"),
        4);
    request.initialFolder = SettingsFolder;
    request.fileMustExist = true;
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
    if (!answer.accepted || answer.paths.isEmpty())
        return;
    const QString path = answer.paths.first();
    // The refusal comes before LoadPrototype, so the prototype in use and its lists stay as they
    // were.
    if (HasExtension(path, QStringLiteral("DWG"))) {
        ShowError(kDwgRefusedRead);
        return;
    }
    LoadPrototype(path);
}

void TAspect::Button8Click()
{
    if (!Prototype)
        return;
    platform::FileDialogRequest request = WindowFileRequest(
        platform::FileDialogKind::Save, QStringLiteral("Sauvegarde du prototype"),
        QStringLiteral("Fichier Dessin (*.LCD)|*.LCD|Dessins AUTOCAD (*.DWG)|*.DWG|Fichiers d'échange (*.DXF)|*.DXF"), 1);
    request.fileName = PrototypePath;
    request.overwritePrompt = true;
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
    if (!answer.accepted || answer.paths.isEmpty())
        return;
    // The type chosen gives the extension; a name that has it already in
    // another case keeps its own spelling.
    static const char* const extensions[] = {"LCD", "DWG", "DXF"};
    QString name = answer.paths.first();
    // The filter index counts from 1. With type 1, "plan.dxf" becomes "plan.LCD" while "plan.lcd"
    // is left alone; an index outside 1 to 3 leaves the name as typed.
    if (answer.filterIndex >= 1 && answer.filterIndex <= 3) {
        const QString extension = QString::fromLatin1(extensions[answer.filterIndex - 1]);
        if (!HasExtension(name, extension))
            name = WithExtension(name, extension);
    }
    // Tested once the extension is settled, so that "plan" saved with the DWG type is refused as
    // well as a typed "plan.dwg".
    if (HasExtension(name, QStringLiteral("DWG"))) {
        ShowError(kDwgRefusedWrite);
        return;
    }
    NameUnnamedLineTypes();
    if (!lcDrwSave(Prototype->GetDrawing(), name, 1, 0))
        ShowError(QStringLiteral("Écriture du prototype ") + name + QStringLiteral(" impossible"));
}

// ---- Tables

void TAspect::Button5Click()
{
    platform::FileDialogRequest request = WindowFileRequest(
        platform::FileDialogKind::Open, QStringLiteral("Chargement d'une table"),
        QStringLiteral("Paramètres structure|*.dlx"), 1);
    request.initialFolder = SettingsFolder;
    request.fileName = QStringLiteral("Defaut.dlx");
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
    if (answer.accepted && !answer.paths.isEmpty()) {
        const QString path = answer.paths.first();
        if (HasExtension(path, QStringLiteral("DLX"))) {
            if (cEDIGEO* reader = EdigeoReader) {
                reader->Classes.ReadDlx(path);
                // The classes take the table's rows now, so that applying
                // gives the table's look.
                TakeTableRows(reader->Classes);
            }
            Label2->setText(QStringLiteral("Table : ") + QFileInfo(path).fileName());
        } else {
            ShowError(QStringLiteral("Uniquement fichier de type \".DLX\""));
        }
    }
    // Runs whatever the outcome, also after a cancelled dialog or a refused file.
    FormShow();
}

// A new file is written at once. For an existing one this method only opens pnFichiers and
// returns, and the writing is left to Button6Click once a mode is chosen.
void TAspect::Button3Click()
{
    const QString chosen = platform::AskSaveFile(QStringLiteral("Sauvegarde de la table"), SettingsFolder,
                                                 QStringLiteral("Defaut.dlx"),
                                                 QStringLiteral("Table Structure *.DLX|*.DLX"), QStringLiteral("dlx"));
    if (chosen.isEmpty())
        return;
    // Set before the panel opens because Button6Click has no other way to know the file. The
    // existence test below also needs the final name: for "plan.txt" it looks for "plan.dlx".
    TablePath = WithExtension(chosen, QStringLiteral("dlx"));
    if (QFileInfo::exists(TablePath)) {
        // Centres the panel over the grid: a grid 800 wide and a panel 300 wide give x = 250.
        pnFichiers->ShowAt(QPoint((Table->width() - pnFichiers->width()) / 2, (Table->height() - pnFichiers->height()) / 2));
        pnFichiers->setFocus();
        return;
    }
    if (cEDIGEO* reader = EdigeoReader)
        SaveDlx(reader->Classes, TablePath, DlxSaveMode::Replace);
}

void TAspect::Button6Click()
{
    pnFichiers->hide();
    // With neither of the first two buttons checked, the mode is AddNew.
    const DlxSaveMode mode = rbRemplacer->isChecked()  ? DlxSaveMode::Replace
                             : rbModifier->isChecked() ? DlxSaveMode::AddAndModify
                                                       : DlxSaveMode::AddNew;
    if (cEDIGEO* reader = EdigeoReader)
        SaveDlx(reader->Classes, TablePath, mode);
}

void TAspect::bAnnuleClick()
{
    // Nothing has been written at this point, so hiding the panel is enough to give up the save.
    pnFichiers->hide();
}
