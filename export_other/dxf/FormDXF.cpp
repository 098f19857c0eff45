// FormDXF.cpp: the DXF/DWG export window: its controls, the class grid,
// the parameter files, the two exports and the batch entry points.
#include "export_other/dxf/FormDXF.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/NothingExported.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "platform/AllNoneBox.h"
#include "platform/DialogParent.h"
#include "platform/FileDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <map>

// Exports the visible part of the main drawing to DXF, as one file or one per exchange, from a
// modal window or a batch call. The grid gathers the reader's classes into Rows, and a tick there
// shows or hides layers of the main drawing; the export then copies whatever lies on visible
// layers into a second, hidden document and saves that. Both documents must exist before an export
// starts. Making the second one can take the active place from the main one, so the main document
// is activated again after creation and on closing.
TFormDXF* FormDXF = nullptr;

// Answers null without a reader. The caller owns the window, as ShowDxfWindow does with its
// unique_ptr; the box is only ever ticked here, so false leaves it as it was built.
TFormDXF* MakeDxfWindow(cEDIGEO* reader, QWidget* owner, bool oneFilePerExchange)
{
    if (!reader)
        return nullptr;
    auto* window = new TFormDXF(*reader, owner);
    if (oneFilePerExchange)
        window->ckUnParLot->setChecked(true);
    return window;
}

// The window is destroyed on return, which also runs the destructor's clean-up. Without a reader
// the answer is 0, the same value as QDialog::Rejected.
int ShowDxfWindow(cEDIGEO* reader, QWidget* owner, bool oneFilePerExchange)
{
    const std::unique_ptr<TFormDXF> window(MakeDxfWindow(reader, owner, oneFilePerExchange));
    return window ? platform::ExecModal(*window) : 0;
}

namespace {

// The one-file dialog's filters (two blanks before the bar with COREL).
const QString kOneFileCorelFilter = QStringLiteral("Format DXF  |*.DXF");
// The order of the filters is the format number: the dialog's filterIndex is read as 1 for DXF and
// 2 for DWG, and Mode is handed back as the index. Swapping the two entries would swap the
// formats.
const QString kOneFileFilter = QStringLiteral("Format DXF |*.DXF|AUTOCAD *.DWG|*.DWG");
const QString kPerExchangeFilter = QStringLiteral("Fichier DXF |*.DXF|AUTOCAD DWG |*.DWG");
const QString kParameterFilter = QStringLiteral("Parametres DXF (*.DXI)|*.DXI");
const QString kOpenParameterFilter = QStringLiteral("Paramexport DXF (*.DXI)|*.DXI");
const QString kAutomaticQuestion =
    QStringLiteral("Nom des fichiers Automatique (basé sur INSEE+Section+No feuille ?");

// The engine-wide setting 429, 0 while an export runs and given back
// afterwards, whatever way the export ends.
class cSetting429 {
public:
    // Reads the present value before writing 0; the member initialiser runs ahead of the body, so
    // the destructor has the earlier value to give back.
    cSetting429() : kept_(lcPropGetInt(0, LC_PROP_G_VALUE_429)) { lcPropPutInt(0, LC_PROP_G_VALUE_429, 0); }
    ~cSetting429() { lcPropPutInt(0, LC_PROP_G_VALUE_429, kept_); }
    // A copy would give the kept value back a second time, possibly while the export still runs.
    cSetting429(const cSetting429&) = delete;
    cSetting429& operator=(const cSetting429&) = delete;

private:
    int32_t kept_;
};

// The hourglass while it lives.
class cWaitCursor {
public:
    cWaitCursor() { SetWaitCursor(1); }
    ~cWaitCursor() { SetWaitCursor(0); }
    cWaitCursor(const cWaitCursor&) = delete;
    cWaitCursor& operator=(const cWaitCursor&) = delete;
};

// Hands the same pointer back with its own type, so a widget can be created, named and stored in
// one expression.
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A class of kind 4 labelled "Parcelle" reads "Parcelle (surf)"; a kind outside 2 to 5 adds
// nothing.
QString KindSuffix(int kind)
{
    switch (kind) {
    case 2: return QStringLiteral(" (point)");
    case 3: return QStringLiteral(" (ligne)");
    case 4: return QStringLiteral(" (surf)");
    case 5: return QStringLiteral(" (texte)");
    default: return QString();
    }
}

// Without a "/" lastIndexOf gives -1, so mid(0) answers the whole text.
QString FileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

// The status bar's step texts and the exchange indicator.
class TFormDXF::cWindowSteps : public cDxfSteps {
public:
    explicit cWindowSteps(TFormDXF& window) : window_(window) {}
    void Step(const QString& text) override { window_.SetStep(text); }
    void Exchange(int index, int count) override
    {
        // The index counts from 0, so with three files the bar goes through 0, 1 and 2 and is not
        // full while the last one is being written.
        window_.Circ->setRange(0, count);
        window_.Circ->setValue(index);
        // Lets the bar repaint in the middle of the run, but holds back clicks and keys, which
        // could otherwise close the window or change ticks under the export.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    TFormDXF& window_;
};

// ---- Construction

TFormDXF::TFormDXF(cEDIGEO& reader, QWidget* owner) : QDialog(owner), Reader(reader)
{
    setObjectName(QStringLiteral("FormDXF"));
    setWindowTitle(QStringLiteral("Export DXF ou DWG"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Steps = std::make_unique<cWindowSteps>(*this);
    // The order of these calls counts: the handlers connect to widgets made here, FormCreate puts
    // the own document into Panel5, and the class table needs both the grid and the "Tous/Aucun"
    // box.
    BuildControls();
    ConnectHandlers();
    FormCreate();
    FillClassTable();
    // A Reset frees the classes the rows point to, a reading adds to them.
    FollowReading(Reader.Notice, this, [this] { FillClassTable(); }, [this] {
        Rows.clear();
        ShowClassRows();
    });
    // Held at 0 while the window exists; the destructor sets it to 1. The pointer may be null,
    // hence the test in both places.
    if (DxfInfoFollowsSelection)
        *DxfInfoFollowsSelection = 0;
    resize(460, 560);
}

TFormDXF::~TFormDXF()
{
    if (DxfInfoFollowsSelection)
        *DxfInfoFollowsSelection = 1;
    // The own document goes first, while Panel5, which hosts its engine window, still exists: Qt
    // deletes the child widgets later, in the base destructor. Main is activated after that, so it
    // ends up as the active document.
    Own.reset();
    FormCloseQuery();
    // Another window may have taken the global pointer, so it is cleared only when it points here.
    if (FormDXF == this)
        FormDXF = nullptr;
}

void TFormDXF::BuildControls()
{
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    Label1 = Named(new QLabel(QStringLiteral("---"), this), "Label1");
    bCharge = Named(new QPushButton(QStringLiteral("Charge"), this), "bCharge");
    Button4 = Named(new QPushButton(QStringLiteral("Sauve"), this), "Button4");
    top->addWidget(Label1, 1);
    top->addWidget(bCharge);
    top->addWidget(Button4);
    layout->addLayout(top);

    // The columns are made while the header is hidden: a shown header
    // measures its titles at once, a hidden one when the window is first
    // laid out, which the batch run's windows never are.
    Table = Named(new QTableWidget(this), "Table");
    Table->horizontalHeader()->hide();
    Table->setColumnCount(5);
    Table->setHorizontalHeaderLabels({QString(), QStringLiteral("Code"), QStringLiteral("Libelle"),
                                      QStringLiteral("Nbre"), QString()});
    const int widths[] = {20, 81, 243, 41, 13};
    for (int c = 0; c < 5; ++c)
        Table->setColumnWidth(c, widths[c]);
    // The last column carries the key of the row's first class, kept in the table without being
    // shown.
    Table->setColumnHidden(4, true);
    Table->horizontalHeader()->show();
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->setVisible(false);
    layout->addWidget(Table, 1);

    // The own document's engine window lives in this panel, never shown.
    tw1 = Named(new QWidget(this), "tw1");
    tw1->setWindowTitle(QStringLiteral("Dessin"));
    tw1->setVisible(false);
    auto* drawingLayout = new QVBoxLayout(tw1);
    Panel5 = Named(new QWidget(tw1), "Panel5");
    // FormCreate reads this size when it creates the engine window.
    Panel5->resize(400, 300);
    drawingLayout->addWidget(Panel5);

    auto* boxes = new QHBoxLayout;
    CheckBox1 = Named(new QCheckBox(QStringLiteral("Tous/Aucun"), this), "CheckBox1");
    ckUnParLot = Named(new QCheckBox(QStringLiteral("Un fichier par lot"), this), "ckUnParLot");
    ckCOREL = Named(new QCheckBox(QStringLiteral("Compatibilité COREL (DXF)"), this), "ckCOREL");
    boxes->addWidget(CheckBox1);
    boxes->addWidget(ckUnParLot);
    boxes->addWidget(ckCOREL);
    boxes->addStretch(1);
    layout->addLayout(boxes);

    auto* buttons = new QHBoxLayout;
    Button2 = Named(new QPushButton(QStringLiteral("&Sauve Défaut"), this), "Button2");
    Button3 = Named(new QPushButton(QStringLiteral("Charge Défaut"), this), "Button3");
    Progress = Named(new QProgressBar(this), "Progress");
    // An empty range makes Qt show a busy bar without a percentage, since the preparation has no
    // count to show.
    Progress->setRange(0, 0);
    Progress->setVisible(false);
    Circ = Named(new QProgressBar(this), "Circ");
    Circ->setVisible(false);
    BitBtn1 = Named(new QPushButton(QStringLiteral("&Fermer"), this), "BitBtn1");
    Button1 = Named(new QPushButton(QStringLiteral("Export"), this), "Button1");
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    buttons->addWidget(Progress);
    buttons->addWidget(Circ);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(Button1);
    layout->addLayout(buttons);

    stBar = Named(new QStatusBar(this), "stBar");
    stBar->setSizeGripEnabled(false);
    layout->addWidget(stBar);
}

void TFormDXF::ConnectHandlers()
{
    connect(bCharge, &QPushButton::clicked, this, [this] { bChargeClick(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // Goes through done so that the main document is activated before the dialog ends.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // A box the program sets runs its handler as a click does. Its state,
    // not its toggle: a click on the partly ticked box ticks it without
    // toggling.
    connect(CheckBox1, &QCheckBox::stateChanged, this, [this](int state) {
        if (state != Qt::PartiallyChecked)
            CheckBox1Click();
    });
    connect(Table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Qt sends this signal also for the items ShowClassRows puts into the table. Without the
        // Filling test each refill would be taken for clicks and would set the layers again, row
        // by row.
        if (!Filling && item->column() == 0)
            TableCheckBoxClick(item->row(), item->checkState() == Qt::Checked);
    });
}

void TFormDXF::FormCreate()
{
    // V is read before the own document is made, because from then on V could be that new
    // document. Main may be null, and the exports test for it.
    Main = V;
    Own = std::make_unique<cV>(this);
    Own->OwnDrawingOnly = true;
    // The engine window gets at least one pixel each way, even if the panel had no size.
    Own->CreateWindowAndDrawing(Panel5, 0, 0, std::max(1, Panel5->width()), std::max(1, Panel5->height()), 8);
    if (Main)
        Main->Activate();
}

// Looks for Main's address among the open documents and uses the pointer only once it is found, so
// a document closed meanwhile is not touched. closeEvent, done and the destructor all call this,
// so it must bear running more than once for one closing.
void TFormDXF::FormCloseQuery()
{
    // The main document again (unless it went meanwhile).
    for (int i = 0; Main && i < cLV::Count(); ++i)
        if (cLV::Item(i) == Main) {
            Main->Activate();
            return;
        }
}

void TFormDXF::closeEvent(QCloseEvent* event)
{
    FormCloseQuery();
    QDialog::closeEvent(event);
}

void TFormDXF::done(int result)
{
    FormCloseQuery();
    QDialog::done(result);
}

void TFormDXF::SetStep(const QString& text)
{
    // The texts pile up over the window's life, while the status bar shows just the latest.
    StepTexts.append(text);
    stBar->showMessage(text);
    // Painted at once, because the export runs in the window's own thread and an ordinary update
    // would wait until control returns to the event loop.
    stBar->repaint();
}

// Main and Own are dereferenced here, so both must be set. The result holds references into the
// window and must not outlive it.
cDxfExport TFormDXF::Export()
{
    return cDxfExport(Reader, *Main, *Own, *Steps);
}

// ---- The class grid

void TFormDXF::FillClassTable()
{
    // Rebuilt from the reader's classes each time; the ticks come from the layers' visibility and
    // not from the rows shown before.
    Rows.clear();
    // Holds positions in Rows instead of pointers, since Rows may move its elements as it grows.
    std::map<QString, size_t> rowOf;
    for (cDefinition* definition : Reader.Classes.InKeyOrder()) {
        // Only a class with objects and a layer follows that layer's visibility; one lacking
        // either starts as ticked.
        if (definition->ObjectCount > 0 && definition->Layer)
            definition->VIS = cLayer(definition->Layer).GetVisible() ? 1 : 0;
        else
            definition->VIS = 1;
        // Classes with the same LAB share a row: two of them with 12 and 3 objects show one row
        // with 15. Label and tick are those of the first class met, in key order.
        const auto found = rowOf.find(definition->LAB);
        if (found != rowOf.end()) {
            stDxfRow& row = Rows[found->second];
            row.Count += definition->ObjectCount;
            row.Classes.push_back(definition);
            continue;
        }
        stDxfRow row;
        row.Code = definition->LAB;
        row.Label = definition->LIB + KindSuffix(definition->Kind);
        row.Count = definition->ObjectCount;
        row.Ticked = definition->VIS != 0;
        row.Classes.push_back(definition);
        // The size before the push is the position the new row is about to take.
        rowOf[definition->LAB] = Rows.size();
        Rows.push_back(row);
    }
    ShowClassRows();
}

// Rows is the master and the table its picture: whoever changes ticks in Rows calls this
// afterwards. Every row holds at least one class, which front() below relies on.
void TFormDXF::ShowClassRows()
{
    Filling = true;
    Table->setRowCount(int(Rows.size()));
    for (int r = 0; r < int(Rows.size()); ++r) {
        const stDxfRow& row = Rows[size_t(r)];
        const QStringList texts{QString(), row.Code, row.Label, QString::number(row.Count),
                                row.Classes.front()->GetKey()};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // Plain flags without editing; the first column alone gets a tick box, which is why
            // the change handler looks at column 0.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c == 0) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(row.Ticked ? Qt::Checked : Qt::Unchecked);
            }
            // The table takes ownership of the item and deletes the one it replaces.
            Table->setItem(r, c, item);
        }
    }
    Filling = false;
    ShowAllNoneState();
}

void TFormDXF::ShowAllNoneState()
{
    bool anyOn = false, anyOff = false;
    // The conditional picks the flag to set: rows ticked, unticked, ticked leave both true, and an
    // empty grid leaves both false.
    for (const stDxfRow& row : Rows)
        (row.Ticked ? anyOn : anyOff) = true;
    platform::ShowRowsState(CheckBox1, anyOn, anyOff);
}

void TFormDXF::TableCheckBoxClick(int row, bool checked)
{
    if (row < 0 || row >= int(Rows.size()))
        return;
    stDxfRow& chosen = Rows[size_t(row)];
    // Recorded before ShowAllNoneState runs below, as that reads the ticks from Rows and not from
    // the table.
    chosen.Ticked = checked;
    // Every class of the row: the row stands for them all (its count is
    // theirs).
    for (cDefinition* definition : chosen.Classes) {
        // VIS and the layer are kept in step. What is exported depends on the layer's visibility,
        // so a class without a layer changes its flag alone.
        definition->VIS = checked ? 1 : 0;
        if (definition->Layer)
            cLayer(definition->Layer).SetVisible(checked);
    }
    ShowAllNoneState();
    if (Main)
        Main->Redraw();
}

void TFormDXF::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    // Walks the reader's classes directly, then brings Rows into line, so that the redrawn grid
    // and NoClassSelected agree with the layers.
    for (cDefinition* definition : Reader.Classes.InKeyOrder()) {
        definition->VIS = on ? 1 : 0;
        if (definition->Layer)
            cLayer(definition->Layer).SetVisible(on);
    }
    if (Main)
        Main->Redraw();
    for (stDxfRow& row : Rows)
        row.Ticked = on;
    ShowClassRows();
}

// ---- Parameters

stDxfParameters TFormDXF::Parameters() const
{
    stDxfParameters p;
    p.OnePerExchange = ckUnParLot->isChecked();
    p.Corel = ckCOREL->isChecked();
    // The format has no control of its own: Mode is a member, changed by an export or by loaded
    // parameters.
    p.Mode = Mode;
    return p;
}

void TFormDXF::SetParameters(const stDxfParameters& parameters)
{
    ckUnParLot->setChecked(parameters.OnePerExchange);
    ckCOREL->setChecked(parameters.Corel);
    // Takes effect at the next one-file export, as the filter its dialog proposes first.
    Mode = parameters.Mode;
}

void TFormDXF::Button2Click()
{
    const QString path = DxfDefaultParamPath();
    // Writes the two switches only; the format in the same file is stored by the exports.
    if (!WriteDxfSwitches(path, Parameters()))
        ShowError(QStringLiteral("Impossible d'écrire le fichier ") + path);
}

void TFormDXF::Button3Click()
{
    stDxfParameters p;
    const QString path = DxfDefaultParamPath();
    // A missing default file is no error: p keeps its initial values, so both boxes are cleared
    // and Mode becomes 1. A file that exists but cannot be read changes nothing.
    if (QFileInfo(path).exists() && !ReadDxfParameters(path, p)) {
        ShowInfo(QStringLiteral("Impossible d'ouvrir le fichier ") + path);
        return;
    }
    SetParameters(p);
}

void TFormDXF::Button4Click()
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.title = QStringLiteral("Sauve paramètres DXF/DWG");
    request.initialFolder = SettingsFolder;
    request.filter = kParameterFilter;
    request.overwritePrompt = true;
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
    if (!answer.accepted || answer.paths.isEmpty())
        return;
    const QString path = platform::PathWithExtension(answer.paths.first(), QStringLiteral(".DXI"));
    // As with the default file, the format is not written here.
    if (!WriteDxfSwitches(path, Parameters())) {
        ShowError(QStringLiteral("Impossible d'écrire le fichier ") + path);
        return;
    }
    ShowInfo(QStringLiteral("Fichier de paramètres ") + path + QStringLiteral(" sauvegardé"));
}

void TFormDXF::bChargeClick()
{
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Open;
    request.title = QStringLiteral("Parametres Export DXF/DWG");
    request.initialFolder = SettingsFolder;
    request.filter = kOpenParameterFilter;
    request.defaultExtension = QStringLiteral(".DXI");
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
    if (!answer.accepted || answer.paths.isEmpty())
        return;
    LoadParameters(answer.paths.first());
}

void TFormDXF::LoadParameters(const QString& fileName)
{
    stDxfParameters p = Parameters();
    // On success all three fields are replaced, a key absent from the file giving its default and
    // not the present choice. On failure the boxes and the file name shown stay as they were.
    if (!ReadDxfParameters(fileName, p)) {
        ShowInfo(QStringLiteral("Impossible d'ouvrir le fichier ") + fileName);
        return;
    }
    Label1->setText(QFileInfo(fileName).fileName());
    SetParameters(p);
}

// ---- The exports

void TFormDXF::Button1Click()
{
    if (!Main || !Own || RefusedDuringRun())
        return;
    // Nothing ticked: said before any dialog; the window stays open for
    // the ticks.
    if (NoClassSelected()) {
        SayNoClassSelected(Reader);
        return;
    }
    // This object and the setting below live until the method returns, so they cover the dialogs
    // and each early return of both exports.
    const cRunUnderWay run(QStringLiteral("Transfert DXF"));
    const cSetting429 setting;
    Main->Regen(0);
    if (ckUnParLot->isChecked())
        ExportPerLot();
    else
        ExportOneFile();
}

void TFormDXF::ExportOneFile()
{
    cDxfExport run = Export();
    platform::FileDialogRequest request;
    request.kind = platform::FileDialogKind::Save;
    request.fileName = run.BasePath();
    request.filter = ckCOREL->isChecked() ? kOneFileCorelFilter : kOneFileFilter;
    // Filters count from 1. With COREL the list holds only DXF, so the index is 1; otherwise the
    // last format is proposed, and a Mode of 0 or less read from a file is raised to 1.
    request.filterIndex = ckCOREL->isChecked() ? 1 : std::max(1, Mode);
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
    if (!answer.accepted || answer.paths.isEmpty()) {
        // Cancelling this dialog closes the window, whereas in ExportPerLot it only goes back to
        // it.
        done(QDialog::Rejected);
        return;
    }
    const int format = ckCOREL->isChecked() ? 1 : answer.filterIndex;
    // Refused before anything is renamed, copied or stored: Mode keeps its value and the window
    // stays open for another choice.
    if (format == 2) {
        ShowError(kDwgRefused);
        return;
    }
    QString file;
    {
        // The block ends ahead of the message below, so the hourglass is gone when the user has to
        // answer it.
        const cWaitCursor wait;
        SetStep(QStringLiteral("Purge des Layers"));
        SetStep(QStringLiteral("Vérif Type ligne"));
        // Must come before the copy, because a clone finds its linetype by name and an empty name
        // could not be found.
        cDxfExport::NameUnnamedLinetypes(Main->GetDrawing());
        Main->Regen(0);
        SetStep(QStringLiteral("Purge des Données"));
        file = platform::PathWithExtension(answer.paths.first(), QStringLiteral(".DXF"));
        Mode = format;
        WriteDxfMode(DxfDefaultParamPath(), Mode);
        SetStep(QStringLiteral("Copie des données"));
        // The ticks act here: they have already set the layers' visibility, by which
        // VisibleEntities chooses.
        run.CopyIntoOwnDrawing(run.VisibleEntities());
        Main->Redraw();
        SetStep(QStringLiteral("Sauvegarde de :") + file);
        if (run.SaveOwnDrawing(file, 1)) {
            LastSummary = QStringLiteral("Fichier : ") + file + QStringLiteral(" Sauvegardé\n");
            // Does nothing unless COREL is ticked. When it runs, it loads the saved file into the
            // own drawing, so it has to follow the save.
            PatchDxfExtents(file);
        } else {
            LastSummary = QStringLiteral("Fichier : ") + file + QStringLiteral(" Erreur àl'écriture\n");
        }
    }
    // A failed save is reported through the same message, and the window closes as accepted either
    // way.
    ShowInfo(LastSummary);
    done(QDialog::Accepted);
}

void TFormDXF::ExportPerLot()
{
    cDxfExport run = Export();
    cDxfExport::NameUnnamedLinetypes(Main->GetDrawing());
    const QString exchangeFolder = run.ExchangeFolder(0);
    QString folder = exchangeFolder;
    QString prefix;
    int format = 1;
    // Any answer but 1 leads to the prefix dialog. With automatic names the prefix stays empty and
    // the format stays 1.
    const bool automatic = AskYesNo(kAutomaticQuestion) == 1;
    if (automatic) {
        const QString chosen = platform::AskFolder(QStringLiteral("Répertoire des fichiers à créer"), exchangeFolder);
        if (chosen.isEmpty())
            return;
        folder = chosen;
    } else {
        platform::FileDialogRequest request;
        request.kind = platform::FileDialogKind::Save;
        request.title = QStringLiteral("Préfixe des noms de fichiers Dxf/DWG");
        request.initialFolder = exchangeFolder;
        request.filter = kPerExchangeFilter;
        request.filterIndex = 1;
        request.defaultExtension = QStringLiteral(".DXF");
        request.overwritePrompt = true;
        const platform::FileDialogAnswer answer = platform::ShowFileDialog(request);
        if (!answer.accepted || answer.paths.isEmpty())
            return;
        if (answer.filterIndex == 2) {
            ShowError(kDwgRefused);
            return;
        }
        const QString name = FileNamePart(answer.paths.first());
        // Cut at the first dot: "PLAN.DXF" gives "PLAN" and "A.B.DXF" gives "A". Without a dot
        // indexOf gives -1, and left then keeps the whole name.
        prefix = name.left(name.indexOf(QLatin1Char('.')));
        format = answer.filterIndex;
    }

    std::vector<stDxfFile> files;
    {
        const cWaitCursor wait;
        Progress->setVisible(true);
        // Gives the busy bar a chance to appear before the regenerations hold up the event loop.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        SetStep(QStringLiteral("Purge des Layers"));
        SetStep(QStringLiteral("Vérif Type ligne"));
        Main->Regen(0);
        SetStep(QStringLiteral("Purge des Données"));
        SetStep(QStringLiteral("Purge des Layers"));
        SetStep(QStringLiteral("Regénération"));
        Main->Regen(0);
        // The names are settled before the question, so the list confirmed is the one written,
        // duplicates already numbered. With the prefix "PLAN", exchange 0 of base name "E000AB01"
        // asks for "PLAN-0-E000AB01".
        files = run.PerExchangeFiles(folder, prefix, automatic, QStringLiteral(".DXF"));
        Progress->setVisible(false);
    }
    // Up to this point no file has been written and Mode is unchanged, so refusing just returns to
    // the open window.
    if (AskYesNo(cDxfExport::ConfirmationText(files, format == 2)) != 1)
        return;
    // Redraws what the question box covered before the long run starts.
    repaint();
    Mode = format;
    WriteDxfMode(DxfDefaultParamPath(), Mode);
    {
        const cWaitCursor wait;
        Circ->setRange(0, int(files.size()));
        Circ->setVisible(true);
        // Files are handled one after the other through the single own document, and a failed one
        // adds its line to the summary without stopping the rest.
        LastSummary = run.ExportFiles(files, ckCOREL->isChecked());
        Circ->setVisible(false);
    }
    ShowInfo(QStringLiteral("Fichiers exportés\n") + LastSummary);
    done(QDialog::Accepted);
}

// ---- Batch entry points

LcHandle TFormDXF::PrepareExport()
{
    // Copies without saving. The handle answered belongs to the own document: the next copy
    // replaces that drawing, and it does not outlast the window. 0 means that a document is
    // missing.
    if (!Main || !Own)
        return 0;
    cDxfExport run = Export();
    cDxfExport::NameUnnamedLinetypes(Main->GetDrawing());
    Main->Regen(0);
    run.CopyIntoOwnDrawing(run.VisibleEntities());
    return run.OwnDrawing();
}

bool TFormDXF::NoClassSelected() const
{
    // A tick alone is not enough, since classes without objects start ticked: a grid whose only
    // ticked rows count 0 answers true.
    for (const stDxfRow& row : Rows)
        if (row.Ticked && row.Count > 0)
            return false;
    return true;
}

void TFormDXF::PatchDxfExtents(const QString& fileName)
{
    if (!Own || !ckCOREL->isChecked() || QFileInfo(fileName).suffix().toUpper() != QLatin1String("DXF"))
        return;
    Export().CorrectExtents(fileName);
}

void TFormDXF::SetBatchParameters(const QString& outputFolder, const QString& prefix, QString& result, int corel,
                                  const QString& extension)
{
    // Tested first and without regard to case, so ".dxf" passes while anything else gets the
    // refusal text before any work.
    if (extension.compare(QLatin1String(".DXF"), Qt::CaseInsensitive) != 0) {
        result = kDwgRefused;
        return;
    }
    if (!Main || !Own)
        return;
    if (NoClassSelected()) {
        result = kNoClassSelected;
        return;
    }
    const cSetting429 setting;
    cDxfExport run = Export();
    cDxfExport::NameUnnamedLinetypes(Main->GetDrawing());
    // An empty prefix asks for the automatic names; an exchange without one falls back to its
    // numbered name, here beginning with "-0-" for the first.
    const std::vector<stDxfFile> files =
        run.PerExchangeFiles(outputFolder, prefix, prefix.isEmpty(), QStringLiteral(".DXF"));
    // COREL comes from the argument, not from the window's box, and any value but 0 turns it on.
    LastSummary = run.ExportFiles(files, corel != 0);
    result = QStringLiteral("Fichiers exportés\n") + LastSummary;
}
