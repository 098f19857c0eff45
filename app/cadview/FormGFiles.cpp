// FormGFiles.cpp: the drawing-file commands of the CAD view window (open,
// new, save, save as, recent files, insert, reference, close, print; those
// that replace the drawing ask first when it holds data, and clear the
// main window's readings after), the
// colour button, the layer drop-down and the refresh button of the "Fichier"
// toolbar, the connection commands, and the side pages (folder, page set-up,
// points and topography placeholders, video capture).
#include "app/cadview/ColorSelector.h"
#include "app/cadview/FormG.h"
#include "app/mainwindow/MainForm.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/PaintList.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/DrawingWrappers.h"
#include "drawing/wrappers/TableObjects.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHideEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>
#include <QVBoxLayout>

namespace {

const QString kDrawingFilter = QStringLiteral(
    "Fichiers DWG (*.DWG)|*.DWG|Fichiers d'echange (*.DXF)|*.DXF|Dessin LCD (*.LCD)|*.LCD|Dessins  DXF, DWG,  "
    "LCD|*.DWG;*.DXF;*.LCD");
// The order of these pairs is tied to the switch in fSaveAsExecute, where filter 1 gives .DWG, 2
// gives .DXF and 3 gives .LCD. Move a pair and the switch must move with it, or files get the
// wrong extension.
const QString kSaveFilter =
    QStringLiteral("Dessin AUTOCAD (*.DWG)|*.DWG|Fichier d'Echange (*.DXF)|*.DXF|Fichier QRX (*.lcd)|*.lcd");

// The placeholders of the topography and profile pages: no effect.
int TopoStub1(int) { return 0; }
int TopoStub2(int) { return 0; }
int ProfileStub1(int) { return 0; }
int ProfileStub2(int) { return 0; }

// Judges by the last extension alone, in either case: "plan.dwg" and "plan.DWG" give true,
// "plan.dwg.lcd" gives false. The file itself is not opened.
bool IsDwg(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("DWG"), Qt::CaseInsensitive) == 0;
}

// A DWG file cannot be read here: the box, and true.
bool RefusedDwg(const QString& path)
{
    // The callers stop without a word of their own on true, since the box has then been shown.
    if (!IsDwg(path))
        return false;
    ShowError(QStringLiteral("Le format DWG n'est pas disponible : le fichier n'a pas été lu."));
    return true;
}

// The engine could not read a file: the document's box, unless the engine
// says the user cancelled or the run under way refused it (its box told).
void ReportLoadFailure()
{
    // This is the engine's last error, so call the function straight after the load or insert that
    // failed, before another engine call.
    const int32_t error = lcGetErrorCode();
    if (error != LC_ERROR_SILENT && error != LC_ERROR_BUSY)
        platform::ShowError(QStringLiteral("Impossible de charger le fichier"), QStringLiteral("Talvoren"));
}

// The name with its last extension replaced.
QString WithExtension(const QString& name, const QString& extension)
{
    // The extra 1 takes off the dot. With ".LCD", "plan.v2.dxf" has 11 characters and the suffix
    // "dxf", so the 7 characters "plan.v2" are kept and the result is "plan.v2.LCD". A name
    // without a suffix, "plan", just becomes "plan.LCD".
    const QString suffix = QFileInfo(name).suffix();
    return (suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1)) + extension;
}

// The open dialog of the drawing files.
QString AskDrawingFile()
{
    platform::FileDialogRequest request;
    request.title = QStringLiteral("Ouverture d'un fichier Dessin");
    request.filter = kDrawingFilter;
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
    // A cancelled dialog and an answer without a path both come back as an empty string, which is
    // what the callers test.
    return answer.accepted && !answer.paths.isEmpty() ? answer.paths.first() : QString();
}

} // namespace

void TFormG::ReportFile()
{
    // Needs both the callback and the view. The commands also call it after a cancelled dialog,
    // which just writes the current name again.
    if (StatusTextCallback && V)
        StatusTextCallback(2, 0, QStringLiteral("Fichier : ") + V->GetFileName());
}

// Carries the test on V, so that handlers which may run without a view can call it directly.
void TFormG::RedrawView()
{
    if (V)
        V->Redraw();
}

// True means the caller may go on, either because there is nothing to lose or because the user
// said yes. V is used without a test, so the callers check it first.
bool TFormG::MayReplaceDrawing() const
{
    const bool read = MainForm && MainForm->HasExchanges();
    // Readings held by the main window are reason enough to ask, even over an empty model space;
    // the entities are counted only when there are none.
    if (!read && cBlock(V->GetModelSpace()).GetEntityCount() == 0)
        return true;
    return AskYesNo(QStringLiteral("On efface les données en cours ?")) == 1;
}

// Call it once the new drawing is in place. After a failed load the commands skip it, so the
// readings stay with the drawing they belong to.
void TFormG::DrawingReplaced()
{
    // A window's own document (the DXF export's) holds no reading.
    if (MainForm && !V->OwnDrawingOnly)
        MainForm->ClearReadings();
}

void TFormG::fOuvrirExecute()
{
    // A run reads the entities the opened drawing would replace.
    if (!V || RefusedDuringRun() || !MayReplaceDrawing())
        return;
    // The question about the current data comes before the file is chosen. Nothing has been
    // cleared at this point, so cancelling this dialog after a yes still leaves the drawing and
    // the readings as they were.
    const QString file = AskDrawingFile();
    if (!file.isEmpty()) {
        if (RefusedDwg(file))
            return;
        // Zero means the load failed: the command then stops before the readings are cleared and
        // the layer list is refreshed.
        if (lcDrwLoad(V->GetDrawing(), file, this, V->GetWindow()) == 0) {
            ReportLoadFailure();
            return;
        }
        DrawingReplaced();
        // The opened file brings its own layers, so the drop-down has to be filled again from
        // them.
        V->RefreshLayerDropDown();
    }
    ReportFile();
}

void TFormG::fNewExecute()
{
    // The order of the tests matters: MayReplaceDrawing uses V, and asking the user comes last so
    // that no question appears for a command the run would refuse anyway.
    if (!V || RefusedDuringRun() || !MayReplaceDrawing())
        return;
    V->NewDrawing(QString());
    DrawingReplaced();
    ReportFile();
}

void TFormG::fSauveExecute()
{
    if (!V)
        return;
    const QString name = V->GetFileName();
    // An unsaved drawing reads " " (or "Nouveau"): it needs a name first,
    // and "Sauvegarder sous" writes it.
    if (name == QLatin1String("Nouveau") || name.trimmed().isEmpty()) {
        // Nothing is left to do after this call: fSaveAsExecute shows its own errors and reports
        // the file name itself.
        fSaveAsExecute();
        return;
    }
    // The drawing is written under the name it already has, without a dialog. A failure shows the
    // box, and the drawing keeps its name.
    if (!lcDrwSave(V->GetDrawing(), name, 1, 0))
        ShowError(QStringLiteral("Erreur à l'écriture de :") + name);
    ReportFile();
}

// True only when the file was written and the drawing has taken its new name. A missing view, a
// cancelled dialog, the DWG format and a failed write all give false.
bool TFormG::fSaveAsExecute()
{
    if (!V)
        return false;
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.title = QStringLiteral("Enregistrement du dessin");
    request.defaultExtension = QStringLiteral(".lcd");
    request.filter = kSaveFilter;
    // An unsaved drawing is named " ": trimmed, it gives the dialog an empty name in place of a
    // blank one.
    request.fileName = V->GetFileName().trimmed();
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
    bool written = false;
    if (answer.accepted && !answer.paths.isEmpty()) {
        QString name = answer.paths.first();
        // The chosen filter wins over the extension in the name: "plan.dxf" saved under filter 3
        // becomes "plan.LCD". With an index outside 1 to 3 the name stays as the dialog gave it.
        switch (answer.filterIndex) {
        case 1: name = WithExtension(name, QStringLiteral(".DWG")); break;
        case 2: name = WithExtension(name, QStringLiteral(".DXF")); break;
        case 3: name = WithExtension(name, QStringLiteral(".LCD")); break;
        default: break;
        }
        // Tested after the extension has been settled, so filter 1 ends here whatever the user
        // typed, and so does a .dwg name kept by the default case. The engine is not called for
        // it.
        if (IsDwg(name)) {
            ShowError(QStringLiteral("Le format DWG n'est pas disponible : aucun fichier n'a été écrit."));
        } else if (!lcDrwSave(V->GetDrawing(), name, 1, 0)) {
            ShowError(QStringLiteral("Erreur à l'écriture de :") + name);
        } else {
            // The name changes only after a successful write. After a failure the drawing keeps
            // the old one, and the next fSauveExecute goes on using that.
            V->Drawing.SetFileName(name);
            written = true;
        }
    }
    ReportFile();
    return written;
}

void TFormG::fRecentExecute()
{
    if (!V || RefusedDuringRun() || !MayReplaceDrawing())
        return;
    // The marker stands where a path would be. No file name is known on this side, so RefusedDwg
    // cannot be asked beforehand as it is in fOuvrirExecute; a file that cannot be loaded is told
    // by ReportLoadFailure.
    if (lcDrwLoad(V->GetDrawing(), QStringLiteral("<Recent>"), this, V->GetWindow()) == 0)
        ReportLoadFailure();
    else
        DrawingReplaced();
    ReportFile();
}

// The file is added to the drawing in place, so there is no question about the current data, and
// neither the readings nor the drawing's name are touched. A run still refuses it, because it
// changes the drawing.
void TFormG::fAddDrwExecute()
{
    if (!V || RefusedDuringRun())
        return;
    const QString file = AskDrawingFile();
    if (file.isEmpty() || RefusedDwg(file))
        return;
    if (lcDrwInsert(V->GetDrawing(), file, 2, this) == 0)
        ReportLoadFailure();
}

void TFormG::fFileBlocAddExecute()
{
    if (!V || RefusedDuringRun())
        return;
    // Opens on the first filter, *.LCD; the reference panel's Button2Click passes 5 for the filter
    // of all supported formats. A refused DWG file has been told by the time the empty string
    // comes back.
    const QString file = AskReferenceFile(1);
    if (file.isEmpty())
        return;
    // Drops the last extension only: "site.v2.dxf" gives "site.v2". The same name serves for the
    // block and for the layer.
    const QString blockName = QFileInfo(file).completeBaseName();
    const LcHandle drawing = V->GetDrawing();
    // The block first: a file the engine cannot read makes neither layer
    // nor reference.
    const LcHandle block = lcDrwAddBlockFile(drawing, blockName, file, 1, 0);
    if (block == 0) {
        ReportLoadFailure();
        return;
    }
    cLayer().FindOrAdd(drawing, blockName, QStringLiteral("1"), 0, 0);
    const LcHandle reference = cBlockRef().Add(V->GetModelSpace(), block, 0.0, 0.0, 0.0, 1.0, 0.0);
    V->Regen(reference);
}

// An empty string stands for a cancelled dialog, an answer without a path and a DWG file alike.
// The last has had its box inside RefusedDwg, so callers just stop.
QString TFormG::AskReferenceFile(int filterIndex)
{
    platform::FileDialogRequest request;
    request.title = parentWidget() ? parentWidget()->windowTitle() : QString();
    request.filter = QStringLiteral(
        "Fichiers Dravenor (*.lcd)|*.LCD|Format DXF (*.DXF) |*.DXF|Format DWG (*.DWG)|*.DWG|Format VECAD "
        "(*.VEC)|*.VEC|Tous les formats supportés|*.LCD;*.DXF;*.DWG;*.VEC");
    request.filterIndex = filterIndex;
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
    if (!answer.accepted || answer.paths.isEmpty() || RefusedDwg(answer.paths.first()))
        return QString();
    return answer.paths.first();
}

// Called with true when a run starts and with false when it ends. In between, runDisabled_
// remembers which actions were greyed here, so that an action which was already grey before the
// run stays grey after it.
void TFormG::FollowRunState(bool underWay)
{
    if (underWay) {
        // Each start needs its end before the next start. A second start in a row would empty the
        // list while the actions are already grey, find none enabled to put in it, and leave the
        // end with nothing to enable again.
        runDisabled_.clear();
        // The erase, undo and redo are greyed as well, so that the user
        // sees them out of reach; the drawing held for the run refuses them
        // (and every other change) however they are asked.
        for (QAction* action : {fOuvrir, fNew, fRecent, fAddDrw, fFileBlocAdd, oErase, oUndo, oRefaire})
            if (action && action->isEnabled()) {
                runDisabled_.append(action);
                action->setEnabled(false);
            }
        return;
    }
    // The const view keeps the loop from detaching, and so copying, the Qt list.
    for (QAction* action : std::as_const(runDisabled_))
        action->setEnabled(true);
    runDisabled_.clear();
}

void TFormG::FFermerExecute()
{
    if (V)
        V->CanClose();
}

void TFormG::fImprimeExecute()
{
    if (!V)
        return;
    // What is printed is the model space: the symbol blocks that every
    // drawing carries print nothing of their own.
    if (cBlock(V->GetModelSpace()).GetEntityCount() > 0)
        lcWndExeCommand(V->GetWindow(), 7, 0);
    else
        ShowInfo(QStringLiteral("Dessin Vide"));
}

void TFormG::dImageExecute()
{
    if (V)
        lcWndExeCommand(V->GetWindow(), 510, 0);
}

// Lifts the page set-up panel out of its tab and lays it over the drawing of the parent window. It
// stays there until this window is hidden and ReturnPageSetUp takes it home. When it is already
// out, the command just places it again and brings it to the front.
void TFormG::dMiseEnPageExecute()
{
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    if (panMEP->window() != owner) {
        // Its tab's page lets it go and takes it back on the way home.
        QWidget* viewport = panMEP->parentWidget();
        // A widget inside a scroll area has the viewport as its parent and the area itself one
        // step above. The cast gives null when the tab's page is not built that way, and
        // ReturnPageSetUp then has no area to put the panel back into.
        PageSetUpPage = qobject_cast<QScrollArea*>(viewport ? viewport->parentWidget() : nullptr);
        // The area must give the panel up first: it would otherwise go on treating it as its own
        // content while the panel sits on another window.
        if (PageSetUpPage && PageSetUpPage->widget() == panMEP)
            PageSetUpPage->takeWidget();
        // Changing a widget's parent hides it in Qt, hence the show() further down, after the
        // panel has been placed.
        panMEP->setParent(owner);
    }
    PlacePageSetUp();
    panMEP->show();
    panMEP->raise();
}

// Looks for the best area in steps: the first visible canvas under the main window's Panel1, then
// Panel1 itself, then the plain parent when that is not a main window or has no Panel1. Null comes
// back only when this window has no parent.
QWidget* TFormG::PageSetUpArea() const
{
    // The main window's drawing: its engine window's canvas, above the
    // command line.
    auto* main = qobject_cast<TMainForm*>(parentWidget());
    if (!main || !main->Panel1)
        return parentWidget();
    for (QWidget* canvas : main->Panel1->findChildren<QWidget*>(QStringLiteral("velcadCanvas")))
        if (canvas->isVisible())
            return canvas;
    return main->Panel1;
}

// Does nothing while the panel is in its tab, since its parent is then not the owner. The size and
// place are worked out afresh on each call from where the drawing area and this window are now.
void TFormG::PlacePageSetUp()
{
    QWidget* owner = parentWidget();
    QWidget* area = PageSetUpArea();
    if (!owner || !area || panMEP->parentWidget() != owner)
        return;
    // One area is watched at a time. When the visible canvas has changed, the filter leaves the
    // old one before it goes to the new one, so events of a canvas no longer used do not reach
    // this window through it.
    if (PageSetUpWatched != area) {
        if (PageSetUpWatched)
            PageSetUpWatched->removeEventFilter(this);
        PageSetUpWatched = area;
        area->installEventFilter(this);
    }
    constexpr int kMargin = 6;
    // The panel is a child of the owner, so the drawing's rectangle is needed in the owner's
    // coordinates, not in those of its direct parent.
    const QRect drawing(area->mapTo(owner, QPoint(0, 0)), area->size());
    // The preferred size, raised to the smallest usable one and then cut to the drawing. The cut
    // comes last, so in a small drawing the panel shrinks rather than stick out.
    const QSize size = panMEP->sizeHint().expandedTo(panMEP->minimumSizeHint()).boundedTo(drawing.size());
    // Top-right corner, 6 pixels in from both edges. QRect::right() is one less than left plus
    // width, hence the + 1: for a drawing 800 wide from 0 and a panel 200 wide, x is 799 + 1 - 6 -
    // 200 = 594, and the panel ends at 794.
    QRect place(QPoint(drawing.right() + 1 - kMargin - size.width(), drawing.top() + kMargin), size);
    // Clear of this window, when it covers that corner of the drawing: the
    // drawing's bottom-right corner, or the top-left one.
    if (isVisible()) {
        // The frame with its title bar counts as cover too. It comes in screen coordinates, so its
        // corner is mapped to the owner before it is compared with the panel's place; its size
        // does not change.
        const QRect global = windowHandle() ? windowHandle()->frameGeometry() : frameGeometry();
        const QRect frame(owner->mapFromGlobal(global.topLeft()), global.size());
        const QPoint bottomRight(place.left(), drawing.bottom() + 1 - kMargin - size.height());
        const QPoint topLeft(drawing.left() + kMargin, place.top());
        // The place is tested before each move: the top-right corner is kept when it is clear,
        // then the bottom-right one is tried, then the top-left one. That last corner is taken
        // without a further test.
        for (const QPoint corner : {bottomRight, topLeft}) {
            if (!place.intersects(frame))
                break;
            place.moveTopLeft(corner);
        }
    }
    panMEP->setGeometry(place);
}

// Undoes dMiseEnPageExecute. When the panel already belongs to this window it returns at once, so
// hideEvent may call it whether or not the panel was ever lifted out.
void TFormG::ReturnPageSetUp()
{
    if (panMEP->window() == this)
        return;
    if (PageSetUpWatched)
        PageSetUpWatched->removeEventFilter(this);
    PageSetUpWatched = nullptr;
    panMEP->hide();
    // The scroll area becomes the panel's parent again and shows it in its tab as before. Without
    // a remembered area the panel just becomes a child of this window, so that it does not stay on
    // the owner.
    if (PageSetUpPage)
        PageSetUpPage->setWidget(panMEP);
    else
        panMEP->setParent(this);
    PageSetUpPage = nullptr;
}

void TFormG::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous event comes from the window system, as when the user minimises the window, and
    // leaves the panel over the drawing. Only a hide asked for by the program brings it back to
    // its tab.
    if (!event->spontaneous())
        ReturnPageSetUp();
}

void TFormG::divCaptureVideoExecute()
{
    ShowVideoForm(divCaptureVideo->isChecked() ? 1 : 0);
}

// The window is built on the first call, even one with flag 0, and kept for the later ones, which
// only show or hide it. As a child of this window it is freed with it.
void TFormG::ShowVideoForm(int flag)
{
    if (!VideoForm) {
        VideoForm = new QWidget(this, Qt::Tool);
        VideoForm->setObjectName(QStringLiteral("VideoForm"));
        VideoForm->setWindowTitle(QStringLiteral("Capture Vidéo"));
        auto* layout = new QVBoxLayout(VideoForm);
        layout->addWidget(new QLabel(QStringLiteral("Aucun périphérique de capture vidéo disponible"), VideoForm));
    }
    VideoForm->setVisible(flag != 0);
}

void TFormG::WEBNomExecute()
{
    ShowInfo(LocalAddress(1));
}

void TFormG::WEBIPExecute()
{
    ShowInfo(LocalAddress(0));
}

void TFormG::WEBConnectExecute()
{
    ShowInfo(QString::number(InternetConnected()));
}

void TFormG::TopoExecuteExecute(QAction* action)
{
    // A null action, or one whose data is no number, passes 0.
    TopoStub1(action ? action->data().toInt() : 0);
}

void TFormG::ProfExecExecute(QAction* action)
{
    ProfileStub1(action ? action->data().toInt() : 0);
    ProfileStub2(0);
}

void TFormG::ckDessinClick()
{
    TopoStub2(14);
    RedrawView();
}

void TFormG::ckCodeVisibleClick()
{
    for (int i = 0; i < cklCode->count(); ++i)
        cklCode->item(i)->setCheckState(cklCode->item(i)->checkState());
}

// The engine's command runs first, and the button is then painted from the drawing's current
// colour. It therefore shows the colour in force whether or not the user changed it.
void TFormG::bColorClick()
{
    if (!V)
        return;
    lcWndExeCommand(V->GetWindow(), 503, 0);
    bColor->repaint();
    const QString current = V->Drawing.GetName();
    // "ByLayer" is no colour in itself, so the button takes that of the current layer. Its caption
    // still reads "ByLayer", as the text is set from the name and not from the colour found.
    const QString colourText =
        current == QLatin1String("ByLayer") ? cLayer(V->Drawing.GetCurrentLayer()).GetColor() : current;
    bColorValue = ColorTextToInt(colourText);
    bColorFontColor = bColorValue == 0 ? 1 : 0;
    // Red is in the lowest byte and blue in the third, while the style sheet wants red first: 255
    // gives "#ff0000" and 16711680 gives "#0000ff". Each part is padded to two digits, without
    // which 0 would shorten the text and spoil the colour.
    const auto rgb = [](int32_t c) {
        return QStringLiteral("#%1%2%3")
            .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
            .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
    };
    bColor->setStyleSheet(
        QStringLiteral("QToolButton { background-color: %1; color: %2; }").arg(rgb(bColorValue), rgb(bColorFontColor)));
    bColor->setText(current);
}

void TFormG::SetText(const QString& text)
{
    ddLayer->setText(text);
}

void TFormG::AdvToolBarButton1Click()
{
    if (!V)
        return;
    V->PaintList->Clear();
    lcWndExeCommand(V->GetWindow(), 1003, 0);
    // The layer window is a service that need not be there; without it the view alone is redrawn.
    if (cLayerWindowService* layers = WorkspaceServices.LayerWindow)
        layers->Refresh(1);
    V->Redraw();
}

void TFormG::Button5Click()
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Folder;
    request.title = QStringLiteral("Sélection d'un répertoire");
    request.initialFolder = aeDir->text();
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
    // Starts from the text in the field, so the setting is written even when the dialog is
    // cancelled. A folder typed by hand is stored that way too.
    QString folder = request.initialFolder;
    if (answer.accepted && !answer.paths.isEmpty()) {
        folder = answer.paths.first();
        aeDir->setText(folder);
    }
    WriteSettings(QStringLiteral("DOSSIER"), QStringLiteral("Repert"), folder);
}

namespace {

// Hands back the widget with its own type, so that a control can be made, named and passed on in
// one expression.
template <class Widget>
Widget* Named(const char* name, Widget* widget)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The controls get the page as their parent at once. The layouts start without one and are owned
// from the moment they are added to the layout above them.
void AddPointDisplayControls(QWidget* page, QBoxLayout* points)
{
    // The point display's colours, sizes, decimals and drop-downs: their
    // handlers do nothing.
    auto* form = new QFormLayout;
    auto* colours = new QHBoxLayout;
    colours->addWidget(Named("fColPoint", new cColorSelector(page)));
    colours->addWidget(Named("fColTexte", new cColorSelector(page)));
    colours->addStretch();
    form->addRow(QStringLiteral("Couleurs"), colours);
    auto* size = Named("seTaille", new QSpinBox(page));
    size->setRange(1, 100);
    form->addRow(QStringLiteral("Taille"), size);
    auto* height = Named("seHauteur", new QDoubleSpinBox(page));
    height->setRange(0.1, 100);
    height->setValue(1);
    form->addRow(QStringLiteral("Hauteur"), height);
    auto* decimals = Named("seDecimales", new QSpinBox(page));
    decimals->setRange(0, 6);
    decimals->setValue(2);
    form->addRow(QStringLiteral("Décimales"), decimals);
    points->addLayout(form);
    // Two drop-downs side by side, the third below them: the page is narrow.
    auto* dropDowns = new QGridLayout;
    int place = 0;
    for (const auto& [name, text] : {std::pair{"ddVisu", "Visu"}, std::pair{"ddOptions", "Options"},
                                     std::pair{"ddParamPoints", "Param Points"}}) {
        auto* button = Named(name, new QToolButton(page));
        button->setText(QString::fromLatin1(text));
        button->setArrowType(Qt::DownArrow);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Places 0 and 1 fill row 0, columns 0 and 1. Place 2 goes to row 1, column 0 and spans
        // both columns.
        dropDowns->addWidget(button, place / 2, place % 2, 1, place == 2 ? 2 : 1);
        ++place;
    }
    points->addLayout(dropDowns);
}

} // namespace

// Needs pcSide to exist. The fields set here are used without a test by the handlers, by the page
// set-up methods and by FillPageSetup, so this must run before them.
void TFormG::BuildSidePanels()
{
    // "Dossier"
    auto* folderPage = new QWidget(pcSide);
    folderPage->setObjectName(QStringLiteral("tsDossier"));
    auto* folderForm = new QFormLayout(folderPage);
    DossierNumero = new QLineEdit(folderPage);
    DossierNumero->setObjectName(QStringLiteral("DossierNumero"));
    DossierNumero->installEventFilter(this);
    folderForm->addRow(QStringLiteral("Numéro"), DossierNumero);
    auto* dirRow = new QHBoxLayout;
    aeDir = new QLineEdit(folderPage);
    aeDir->setObjectName(QStringLiteral("aeDir"));
    Button5 = new QPushButton(QStringLiteral("..."), folderPage);
    Button5->setObjectName(QStringLiteral("Button5"));
    dirRow->addWidget(aeDir, 1);
    dirRow->addWidget(Button5);
    folderForm->addRow(QStringLiteral("Répertoire"), dirRow);
    connect(Button5, &QPushButton::clicked, this, &TFormG::Button5Click);
    pcSide->addTab(folderPage, QStringLiteral("Dossier"));

    // Page set-up
    panMEP = new QWidget(pcSide);
    panMEP->setObjectName(QStringLiteral("panMEP"));
    auto* pageForm = new QFormLayout(panMEP);
    cbFormatPage = new QComboBox(panMEP);
    cbFormatPage->setObjectName(QStringLiteral("cbFormatPage"));
    cbOrientation = new QComboBox(panMEP);
    cbOrientation->setObjectName(QStringLiteral("cbOrientation"));
    cbEchelle = new QComboBox(panMEP);
    cbEchelle->setObjectName(QStringLiteral("cbEchelle"));
    pageForm->addRow(QStringLiteral("Format"), cbFormatPage);
    pageForm->addRow(QStringLiteral("Orientation"), cbOrientation);
    pageForm->addRow(QStringLiteral("Echelle"), cbEchelle);
    // This is the page that dMiseEnPageExecute takes out of the tab and ReturnPageSetUp puts back.
    pcSide->addTab(panMEP, QStringLiteral("Mise en Page"));

    // "points"
    auto* pointPage = new QWidget(pcSide);
    pointPage->setObjectName(QStringLiteral("tsPoints"));
    auto* points = new QVBoxLayout(pointPage);
    cbCodes = new QComboBox(pointPage);
    cbCodes->setObjectName(QStringLiteral("cbCodes"));
    cklCode = new QListWidget(pointPage);
    cklCode->setObjectName(QStringLiteral("cklCode"));
    ckCodeVisible = new QCheckBox(QStringLiteral("Tout visible / invisble"), pointPage);
    ckCodeVisible->setObjectName(QStringLiteral("ckCodeVisible"));
    ckDessin = new QCheckBox(QStringLiteral("DESSIN"), pointPage);
    ckDessin->setObjectName(QStringLiteral("ckDessin"));
    points->addWidget(cbCodes);
    points->addWidget(cklCode, 1);
    points->addWidget(ckCodeVisible);
    points->addWidget(ckDessin);
    AddPointDisplayControls(pointPage, points);
    // Changing the code runs the point page's "Visu", which does nothing.
    connect(cbCodes, &QComboBox::currentIndexChanged, this, [] {});
    connect(ckCodeVisible, &QCheckBox::clicked, this, &TFormG::ckCodeVisibleClick);
    connect(ckDessin, &QCheckBox::clicked, this, &TFormG::ckDessinClick);
    pcSide->addTab(pointPage, QStringLiteral("points"));
    // As high as the pages need, not as high as their lists would like: the
    // window is no higher than its controls.
    pcSide->setMaximumHeight(pcSide->minimumSizeHint().height());
}

// Fills the three lists made by BuildSidePanels. Each is cleared first, so a second call does not
// double the entries but does put the choices back to their defaults.
void TFormG::FillPageSetup()
{
    // The number goes with the entry as its item data, so a format can be told from that and not
    // from its caption or its position: A4 is the second entry but carries 5.
    const struct {
        const char* text;
        int number;
    } sizes[] = {{"<Personalisé>", 0},     {"A4 (210 x 297)", 5},    {"A3 (420 x 297)", 4},
                 {"A2 (420 x 594)", 3},    {"A1 (594 x 841)", 2},    {"A0 (840 x 1189)", 1},
                 {"B6 (125 x 176)", 17},   {"B5 (176 x 250)", 16},   {"B4 (250 x 353)", 15},
                 {"B3 (353 x 500)", 14},   {"B2 (500 x 707)", 13},   {"B1 (707 x 1000)", 12},
                 {"B0 (1000 x 1414)", 11}};
    cbFormatPage->clear();
    for (const auto& size : sizes)
        cbFormatPage->addItem(QString::fromUtf8(size.text), size.number);
    cbFormatPage->setCurrentIndex(0);
    cbOrientation->clear();
    cbOrientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Paysage")});
    cbEchelle->clear();
    cbEchelle->addItems({QStringLiteral("< perso>"), QStringLiteral("1/50"), QStringLiteral("1/100"),
                         QStringLiteral("1/200"), QStringLiteral("1/500"), QStringLiteral("1/1000"),
                         QStringLiteral("1/1250"), QStringLiteral("1/2000"), QStringLiteral("1/2500"),
                         QStringLiteral("1/5000"), QStringLiteral("1/10000"), QStringLiteral("1/20000"),
                         QStringLiteral("1/25000"), QStringLiteral("1/50000")});
    // Must come after the entries are in and match one of them exactly: on a list that cannot be
    // edited, Qt ignores a text it does not find, and the first entry would stay chosen.
    cbEchelle->setCurrentText(QStringLiteral("1/500"));
}
