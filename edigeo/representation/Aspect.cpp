// Aspect.cpp: the representation window's construction, its controls and
// panels, and the handlers of the window itself, its tabs and its buttons
// (the grid is in AspectGrid.cpp, tables and prototype in AspectFiles.cpp).
#include "edigeo/representation/Aspect.h"

#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "edigeo/Reader.h"
#include "edigeo/RepresentationFile.h"
#include "edigeo/representation/GridDelegates.h"
#include "edigeo/representation/PreviewDialog.h"
#include "edigeo/representation/Representation.h"
#include "platform/DialogParent.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

// Builds the window in which the user sets how each class of the exchange is drawn, and answers
// its events. The selected tab gives a class kind, which decides the columns shown and the rows
// FillGrid puts in the table. Changes go straight into the reader's definitions: FormShow takes a
// backup first, Annuler restores it, Appliquer and OK rebuild the drawing from the definitions.
// Closing only hides the window, so its controls and prototype last until it is destroyed. This
// pointer names the window built last and is null after that one is gone.
TAspect* Aspect = nullptr;

namespace {

// Asked for anew at each use rather than kept, since it may be null; the callers here test it and
// do nothing without a reader.
cEDIGEO* Reader()
{
    return EdigeoReader;
}

QPushButton* MakeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // In a QDialog, Enter presses an auto-default button; switching this off keeps Enter in the
    // table from setting off a command.
    button->setAutoDefault(false);
    return button;
}

QCheckBox* MakeCheck(const QString& text, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QListWidget* MakeList(const QString& name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

TAspect::TAspect(QWidget* owner) : QDialog(owner)
{
    Aspect = this;
    setObjectName(QStringLiteral("Aspect"));
    setWindowTitle(QStringLiteral("Représentation graphique"));
    // Shown beside the batch, layer and definitions windows, which stay on
    // top: it stays on top as they do, or they would cover it.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setProperty("HelpContext", 6000);
    TablePath = DefaultDlxPath();
    PrototypePath = SettingsFolder + QStringLiteral("/proto.lcd");
    // BuildPanels hands Table to each floating panel, and SetTabColumns writes into the header
    // items, so the controls have to be built before both.
    BuildControls();
    BuildPanels();
    SetTabColumns(4);
    if (cEDIGEO* reader = Reader())
        reader->Classes.ReadDlx(TablePath);
    Label2->setText(QStringLiteral("Table : Defaut.dlx"));
}

TAspect::~TAspect()
{
    // The prototype's drawing goes before the panel that holds its window.
    Prototype.reset();
    // A window built later may have taken the pointer over; only the one it still names may clear
    // it.
    if (Aspect == this)
        Aspect = nullptr;
}

void TAspect::BuildControls()
{
    auto* layout = new QVBoxLayout(this);
    tsDef = new QTabBar(this);
    tsDef->setObjectName(QStringLiteral("tsDef"));
    // The order of the tabs is fixed by the number tables in KindOfTab and TabOfKind; moving or
    // inserting one means changing both.
    for (const char* tab : {"Surfaces", "Lignes", "Textes", "Ponctuels", "Autre"})
        tsDef->addTab(QString::fromUtf8(tab));
    tsDef->setExpanding(false);
    layout->addWidget(tsDef);

    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);
    Table = new QTableWidget(this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setColumnCount(ColumnCount);
    Table->setRowCount(1);
    Table->verticalHeader()->hide();
    Table->verticalHeader()->setDefaultSectionSize(20);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Double click is not among the triggers, because TableDblClickCell handles it.
    Table->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    Table->setContextMenuPolicy(Qt::CustomContextMenu);
    // setItemDelegate does not take ownership, so the delegate gets Table as its parent and is
    // deleted with it.
    Table->setItemDelegate(new cAspectGridDelegate(*this, Table));
    // Read by column number in the loop below, so the list needs one text per column, in the order
    // of the Col constants, as do the widths further down.
    const QStringList headers{QString(),         QStringLiteral("Code"), QStringLiteral("Libelle"),
                              QStringLiteral("Nbre"), QStringLiteral("V"),    QStringLiteral("Layer"),
                              QStringLiteral("Coul"), QStringLiteral("Trame"), QStringLiteral("Bord"),
                              QStringLiteral("Bloc"), QString()};
    for (int column = 0; column < ColumnCount; ++column) {
        auto* header = new QTableWidgetItem(headers[column]);
        header->setToolTip(TableGridHint(column));
        Table->setHorizontalHeaderItem(column, header);
    }
    Table->horizontalHeader()->setSectionResizeMode(ColFixed, QHeaderView::Fixed);
    Table->setColumnWidth(ColFixed, 20);
    const int widths[ColumnCount] = {20, 80, 260, 50, 24, 150, 44, 30, 44, 110, 40};
    for (int column = 1; column < ColumnCount; ++column)
        Table->setColumnWidth(column, widths[column]);
    Table->setColumnHidden(ColClass, true);
    // Lets eventFilter see the table lose the focus, which the table gives no signal for.
    Table->installEventFilter(this);
    body->addWidget(Table, 1);

    auto* side = new QVBoxLayout;
    body->addLayout(side);
    Button5 = MakeButton(QStringLiteral("Charger Table"), QStringLiteral("Button5"), this);
    Button3 = MakeButton(QStringLiteral("Sauve Table"), QStringLiteral("Button3"), this);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ckTous = MakeCheck(QStringLiteral("Visibilite"), QStringLiteral("ckTous"), this);
    ckTous->setToolTip(QStringLiteral("Tous visibles / Invisibles"));
    ckPresents = MakeCheck(QStringLiteral("Présents dans transfert"), QStringLiteral("ckPresents"), this);
    ckPresents->setChecked(true);
    Button7 = MakeButton(QStringLiteral("Imprimer"), QStringLiteral("Button7"), this);
    gbPrototype = new QGroupBox(QStringLiteral("Prototype"), this);
    gbPrototype->setObjectName(QStringLiteral("gbPrototype"));
    auto* protoLayout = new QVBoxLayout(gbPrototype);
    Button1 = MakeButton(QStringLiteral("Charger"), QStringLiteral("Button1"), gbPrototype);
    ckVoir = MakeCheck(QStringLiteral("Voir"), QStringLiteral("ckVoir"), gbPrototype);
    ckVoir->setEnabled(false);
    Button8 = MakeButton(QStringLiteral("Sauve Proto"), QStringLiteral("Button8"), gbPrototype);
    Button1->setProperty("HelpContext", 6020);
    Button8->setProperty("HelpContext", 6020);
    protoLayout->addWidget(Button1);
    protoLayout->addWidget(ckVoir);
    protoLayout->addWidget(Button8);
    Jauge = new QProgressBar(this);
    Jauge->setObjectName(QStringLiteral("Jauge"));
    // Shown only while RunOverClasses is at work.
    Jauge->hide();
    Button2 = MakeButton(QStringLiteral("Appliquer"), QStringLiteral("Button2"), this);
    BitBtn2 = MakeButton(QStringLiteral("OK"), QStringLiteral("BitBtn2"), this);
    BitBtn1 = MakeButton(QStringLiteral("Annuler"), QStringLiteral("BitBtn1"), this);
    // The buttons have different types, so the list type is spelled out as QWidget*. Order here is
    // order from top to bottom.
    for (QWidget* w : std::initializer_list<QWidget*>{Button5, Button3, Label2, ckTous, ckPresents, Button7, gbPrototype})
        side->addWidget(w);
    // The stretch takes the spare height, which holds the progress bar and the three closing
    // buttons at the bottom.
    side->addStretch(1);
    for (QWidget* w : std::initializer_list<QWidget*>{Jauge, Button2, BitBtn2, BitBtn1})
        side->addWidget(w);
    resize(960, 560);

    // Connected last on purpose: QTabBar already emits currentChanged when its first tab is added,
    // and the handler needs the table, which does not exist at that point.
    connect(tsDef, &QTabBar::currentChanged, this, [this] { AdvPageControl1Change(); });
    connect(Table, &QTableWidget::cellClicked, this, &TAspect::TableClickCell);
    connect(Table, &QTableWidget::cellDoubleClicked, this, &TAspect::TableDblClickCell);
    // The position arrives in viewport coordinates, which is what indexAt expects. A click below
    // the last row has no valid index and is ignored.
    connect(Table, &QTableWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = Table->indexAt(at);
        if (index.isValid())
            TableRightClickCell(index.row(), index.column());
    });
    // Reports a row only when the cursor leaves it; moving between columns of one row does
    // nothing, nor does the first selection, where rowLeft is -1.
    connect(Table, &QTableWidget::currentCellChanged, this, [this](int row, int, int rowLeft, int) {
        if (rowLeft >= 0 && rowLeft != row)
            TableCellChanging(rowLeft);
    });
    connect(Button5, &QPushButton::clicked, this, &TAspect::Button5Click);
    connect(Button3, &QPushButton::clicked, this, &TAspect::Button3Click);
    // The check boxes use clicked rather than toggled, so setting one from code with setChecked
    // does not run its handler.
    connect(ckTous, &QCheckBox::clicked, this, &TAspect::ckTousClick);
    connect(ckPresents, &QCheckBox::clicked, this, &TAspect::ckPresentsClick);
    connect(Button7, &QPushButton::clicked, this, &TAspect::Button7Click);
    connect(Button1, &QPushButton::clicked, this, &TAspect::Button1Click);
    connect(ckVoir, &QCheckBox::clicked, this, &TAspect::ckVoirClick);
    connect(Button8, &QPushButton::clicked, this, &TAspect::Button8Click);
    connect(Button2, &QPushButton::clicked, this, &TAspect::Button2Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TAspect::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TAspect::BitBtn1Click);
}

void TAspect::BuildPanels()
{
    // Builds the panel around a single list; list is a reference to the member pointer, so the
    // call fills in both the panel and its list.
    const auto pickPanel = [this](const QString& title, const QString& name, const QString& listName,
                                  QListWidget*& list) {
        auto* panel = new cFloatingPanel(title, name, Table);
        list = MakeList(listName, panel->Body());
        panel->BodyLayout()->addWidget(list);
        return panel;
    };
    pnLayer = pickPanel(QStringLiteral("Layers"), QStringLiteral("pnLayer"), QStringLiteral("lbLayer"), lbLayer);
    pnBloc = pickPanel(QStringLiteral("Liste des Blocs"), QStringLiteral("pnBloc"), QStringLiteral("lbBloc"), lbBloc);
    pnCouleur = pickPanel(QStringLiteral("Couleur"), QStringLiteral("pnCouleur"), QStringLiteral("lbCouleur"),
                          lbCouleur);
    pnCouleurBord = pickPanel(QStringLiteral("Bordure"), QStringLiteral("pnCouleurBord"),
                              QStringLiteral("lbCouleurBord"), lbCouleurBord);
    // The flag tells the two colour lists apart for the delegate: true for the border list, which
    // has the extra first row.
    lbCouleur->setItemDelegate(new cColorListDelegate(*this, false, lbCouleur));
    lbCouleurBord->setItemDelegate(new cColorListDelegate(*this, true, lbCouleurBord));
    // With this row first, the row number in the border list is the colour number, and 0 means no
    // border. In lbCouleur, colour n is at row n - 1.
    lbCouleurBord->addItem(QStringLiteral("Aucune"));
    for (int n = 1; n <= 254; ++n) {
        lbCouleur->addItem(QString::number(n));
        lbCouleurBord->addItem(QString::number(n));
    }
    // Row 6 is colour 7, by the shift of one in this list; the border list starts on "Aucune".
    lbCouleur->setCurrentRow(6);
    lbCouleurBord->setCurrentRow(0);
    connect(lbLayer, &QListWidget::itemClicked, this, &TAspect::lbLayerClick);
    connect(lbBloc, &QListWidget::itemClicked, this, &TAspect::lbBlocClick);
    connect(lbCouleur, &QListWidget::itemClicked, this, &TAspect::lbCouleurClick);
    connect(lbCouleurBord, &QListWidget::itemClicked, this, &TAspect::lbCouleurBordClick);

    pnFichiers = new cFloatingPanel(QStringLiteral("Fichiers Existants ..."), QStringLiteral("pnFichiers"), Table);
    auto* modes = new QGroupBox(QStringLiteral("Mode d'écriture"), pnFichiers->Body());
    modes->setObjectName(QStringLiteral("rgMode"));
    auto* modesLayout = new QVBoxLayout(modes);
    // Radio buttons with the same parent exclude each other, so giving them all modes as parent is
    // what makes one choice out of the three.
    const auto radio = [&](const QString& text, const QString& name) {
        auto* button = new QRadioButton(text, modes);
        button->setObjectName(name);
        modesLayout->addWidget(button);
        return button;
    };
    rbRemplacer = radio(QStringLiteral("Remplacer le fichier"), QStringLiteral("rbRemplacer"));
    rbModifier = radio(QStringLiteral("Ajoute et modifie les définitions "), QStringLiteral("rbModifier"));
    rbAjouter = radio(QStringLiteral("Ajouter les nouvelles définitions"), QStringLiteral("rbAjouter"));
    rbModifier->setChecked(true);
    pnFichiers->BodyLayout()->addWidget(modes);
    auto* fileButtons = new QHBoxLayout;
    bAnnule = MakeButton(QStringLiteral("Annuler"), QStringLiteral("bAnnule"), pnFichiers->Body());
    Button6 = MakeButton(QStringLiteral("OK"), QStringLiteral("Button6"), pnFichiers->Body());
    fileButtons->addWidget(bAnnule);
    fileButtons->addWidget(Button6);
    pnFichiers->BodyLayout()->addLayout(fileButtons);
    Button4 = MakeButton(QStringLiteral("Ajoute les nouvelles définitions"), QStringLiteral("Button4"),
                         pnFichiers->Body());
    pnFichiers->BodyLayout()->addWidget(Button4);
    pnFichiers->resize(300, 210);
    connect(bAnnule, &QPushButton::clicked, this, &TAspect::bAnnuleClick);
    connect(Button6, &QPushButton::clicked, this, &TAspect::Button6Click);

    twProto = new cFloatingPanel(QStringLiteral("Prototype"), QStringLiteral("twProto"), Table);
    pnProtoBar = new QWidget(twProto->Body());
    pnProtoBar->setObjectName(QStringLiteral("pnProtoBar"));
    pnProtoBar->setFixedHeight(30);
    auto* barLayout = new QHBoxLayout(pnProtoBar);
    barLayout->setContentsMargins(4, 2, 16, 2);
    Label1 = new QLabel(QStringLiteral("----"), pnProtoBar);
    Label1->setObjectName(QStringLiteral("Label1"));
    bCopie = MakeButton(QStringLiteral("Copier"), QStringLiteral("bCopie"), pnProtoBar);
    barLayout->addWidget(Label1, 1);
    barLayout->addWidget(bCopie);
    // The stretch above the bar pushes it to the bottom of the panel and leaves the rest free.
    twProto->BodyLayout()->addStretch(1);
    twProto->BodyLayout()->addWidget(pnProtoBar);
    twProto->resize(380, 340);
    connect(twProto, &cFloatingPanel::Resized, this, &TAspect::twProtoResize);
    connect(bCopie, &QPushButton::clicked, this, &TAspect::bCopieClick);
}

// ---- The window

void TAspect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, for instance when the window is restored
    // after being minimised. FormShow must not run then: its new backup would replace the old one,
    // and Annuler could no longer undo the changes made before.
    if (!event->spontaneous())
        FormShow();
}

void TAspect::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // As in showEvent, minimising the window does not count as hiding it.
    if (!event->spontaneous())
        FormHide();
}

void TAspect::closeEvent(QCloseEvent* event)
{
    // The event is refused and the window merely hidden. QDialog's own handler is not called, as
    // it would go through reject and so undo the changes; closing by the title bar keeps them in
    // the definitions.
    event->ignore();
    FormCloseQuery();
}

void TAspect::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // This event is sent on losing activation as well as on gaining it; the second test keeps the
    // gain only.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

bool TAspect::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: it goes on to the base class, so the table still handles its own
    // loss of focus.
    if (watched == Table && event->type() == QEvent::FocusOut)
        TableExit();
    return QDialog::eventFilter(watched, event);
}

void TAspect::reject()
{
    // QDialog calls this for Escape, which thus does the same as Annuler, restoring the
    // definitions before hiding.
    BitBtn1Click();
}

void TAspect::FormShow()
{
    SetWaitCursor(1);
    FillLayerList();
    FillBlockList();
    HidePickPanels();
    // Taken before the grid is filled and open to editing, so that the backup holds the
    // definitions as they were when the window appeared.
    BackupClasses();
    // The columns of "Surfaces" with it, whichever tab was shown last.
    SetTabColumns(4);
    FillGrid(4);
    LoadPrototype(PrototypePath);
    SetWaitCursor(0);
}

void TAspect::FormActivate()
{
    // The reader's classes may have changed while another window was active, so the grid is
    // checked on each return.
    RefillWhenStale();
    // An open file panel is waiting for an answer and gets the focus back.
    if (pnFichiers->isVisible())
        pnFichiers->setFocus();
}

void TAspect::FormHide()
{
    twProto->hide();
}

void TAspect::FormCloseQuery()
{
    twProto->hide();
    hide();
}

int TAspect::KindOfTab(int tab)
{
    // Indexed by tab: "Ponctuels", tab 3, gives kind 2. An index out of range, such as the -1 of a
    // bar without a current tab, counts as surfaces.
    static const int kinds[] = {4, 3, 5, 2, 0};
    return tab >= 0 && tab < 5 ? kinds[tab] : 4;
}

// Not a strict inverse of KindOfTab: kinds 1 and 2 share the tab "Ponctuels", so kind 1 goes to
// tab 3 and comes back as 2. A kind without a tab gives -1.
int TAspect::TabOfKind(int kind)
{
    switch (kind) {
    case 4: return 0;
    case 3: return 1;
    case 5: return 2;
    case 2:
    case 1: return 3;
    case 0: return 4;
    default: return -1;
    }
}

void TAspect::SetTabColumns(int kind)
{
    const bool surfaces = kind == 4;
    const bool blocks = kind == 2 || kind == 0;
    // Fill and border columns only lose their titles outside surfaces and stay in place, while the
    // block column is really hidden unless the kind is 2 or 0.
    Table->horizontalHeaderItem(ColFill)->setText(surfaces ? QStringLiteral("Tr") : QString());
    Table->horizontalHeaderItem(ColBorder)->setText(surfaces ? QStringLiteral("Bord") : QString());
    Table->horizontalHeaderItem(ColBlock)->setText(blocks ? QStringLiteral("Bloc") : QString());
    Table->setColumnHidden(ColBlock, !blocks);
    Table->setColumnHidden(ColClass, true);
}

void TAspect::AdvPageControl1Change()
{
    // When this answers true the rest is skipped, so the grid is not filled a second time.
    if (RefillWhenStale())
        return;
    HidePickPanels();
    const int kind = KindOfTab(tsDef->currentIndex());
    SetTabColumns(kind);
    FillGrid(kind);
    Table->viewport()->update();
}

void TAspect::ckPresentsClick()
{
    // Takes the same path as a change of tab, so open pick panels are closed before the rows
    // change.
    AdvPageControl1Change();
}

void TAspect::ckTousClick()
{
    cEDIGEO* reader = Reader();
    if (!reader)
        return;
    RefillWhenStale();
    const int kind = KindOfTab(tsDef->currentIndex());
    const int visible = ckTous->isChecked() ? 1 : 0;
    // Sets the classes of the current tab's kind; the other kinds keep their own visibility.
    for (cDefinition* definition : reader->Classes.InKeyOrder())
        if (definition->Kind == kind)
            definition->VIS = visible;
    // A second pass, over all kinds, once the flags are final. Where classes share a layer the
    // last one in key order decides: with VIS 1 and then 0, the layer ends up hidden.
    for (cDefinition* definition : reader->Classes.InKeyOrder())
        if (definition->Layer)
            cLayer(definition->Layer).SetVisible(definition->VIS != 0);
    FillGrid(kind);
    Table->viewport()->update();
    if (V)
        V->Redraw();
}

void TAspect::Button2Click()
{
    ApplyRepresentation();
}

void TAspect::BitBtn2Click()
{
    ApplyRepresentation();
    hide();
}

void TAspect::BitBtn1Click()
{
    // Goes back to the last backup in all tabs, not just the one on show. The regeneration below
    // then redraws from the restored state.
    if (cEDIGEO* reader = Reader())
        for (cDefinition* definition : reader->Classes.InKeyOrder())
            definition->RestoreBackup();
    SetWaitCursor(0);
    if (V)
        V->Regen(0);
    hide();
}

void TAspect::BackupClasses()
{
    if (cEDIGEO* reader = Reader())
        for (cDefinition* definition : reader->Classes.InKeyOrder())
            definition->MakeBackup();
}

// The common frame of the long passes over the classes: wait cursor, progress bar and final
// regeneration. Without a reader or a view, run is not called at all.
void TAspect::RunOverClasses(const std::function<void(cEDIGEO&, const RepresentationProgress&)>& run)
{
    cEDIGEO* reader = Reader();
    if (!reader || !V)
        return;
    SetWaitCursor(1);
    // A range of 0 to 0 would turn the bar into Qt's endless busy indicator, hence at least 1 when
    // there are no classes.
    Jauge->setRange(0, std::max(1, reader->Classes.Count()));
    Jauge->setValue(0);
    Jauge->show();
    run(*reader, [this](int index, int) {
        Jauge->setValue(index);
        // Lets the bar repaint during the run. User input is held back until later, so a click
        // cannot start a second pass or change a class halfway through this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    Jauge->hide();
    SetWaitCursor(0);
    V->Regen(0);
}

void TAspect::ApplyRepresentation()
{
    // Both V and the reader have been tested by RunOverClasses before this body runs. The
    // prototype's blocks are copied in before the classes are applied, since those look them up in
    // the drawing.
    RunOverClasses([this](cEDIGEO& reader, const RepresentationProgress& progress) {
        // The prototype's symbols are there by name for the point classes.
        if (Prototype)
            lcDrwAddBlockFromDrw(V->GetDrawing(), nullptr, Prototype->GetDrawing(), 1, 0);
        ApplyModifiedClasses(reader, progress);
    });
}

void TAspect::RebuildSurfaceFills()
{
    // Redoes the fills alone; neither the prototype's blocks nor the other settings of the classes
    // are applied here.
    RunOverClasses([](cEDIGEO& reader, const RepresentationProgress& progress) { RebuildClassFills(reader, progress); });
}

void TAspect::NameUnnamedLineTypes()
{
    // The call below needs its leading :: to reach the free function; without it the name would
    // mean this method.
    if (!V)
        return;
    ::NameUnnamedLineTypes(V->GetDrawing());
    V->Regen(0);
}

void TAspect::Button7Click()
{
    // The preview lives on the stack while ExecModal runs and calls back into PaintGridPages with
    // the printer to draw on, so the pages come from the grid of this window.
    cPreviewDialog preview([this](QPrinter* printer) { PaintGridPages(printer); }, this);
    platform::ExecModal(preview);
}
