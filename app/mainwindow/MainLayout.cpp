// MainLayout.cpp: the controls of the main window and of its navigation
// panels, laid out as the window shows them.
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/NavBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the main window's widget tree in one pass: small helpers create and name a control, and
// BuildControls puts it under a parent and keeps its pointer in the form. The central column
// stacks the top dock, the splitter and the progress panel, and the splitter takes the spare
// height. The navigation pages are made without a parent and go to navBar at the end, whose stack
// then owns them. Named gives back the pointer with its own type, so that creating, naming and
// storing fit in one expression.
template <class Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A drop-down list as wide as its panel, whatever the length of its items.
QComboBox* List(QWidget* parent, const char* name)
{
    auto* list = Named(new QComboBox(parent), name);
    // With this policy the size hint follows the 12 characters set below and not the longest item,
    // so filling the list with long entries does not push the navigation panel wider.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(12);
    return list;
}

QPlainTextEdit* Memo(QWidget* parent, const char* name)
{
    auto* memo = Named(new QPlainTextEdit(parent), name);
    // A long line stays one line and scrolls sideways.
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

} // namespace

// To be run once per form, before other code uses the controls: a second run would build a second
// set and overwrite the pointers to the first.
void TMainForm::BuildControls()
{
    setObjectName(QStringLiteral("MainForm"));
    resize(kClientWidth, kClientHeight);
    setWindowState(Qt::WindowMaximized);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    // Top dock with its toolbar; the second toolbar lies outside the dock.
    // 44 high with its own toolbar; a toolbar docked on it (the conversion
    // command's) goes on a row of its own below, the dock growing to hold
    // it, so that neither gives up its controls to the other.
    dTop = Named(new QWidget(central), "dTop");
    dTop->setMinimumHeight(44);
    // The fixed policy gives the dock the height its layout asks for, but not less than the 44
    // above: a hint of 30 gives 44, a hint of 70 gives 70.
    dTop->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* dockLayout = new QVBoxLayout(dTop);
    dockLayout->setContentsMargins(2, 2, 2, 2);
    AdvToolBar2 = Named(new QToolBar(dTop), "AdvToolBar2");
    AdvToolBar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    dockLayout->addWidget(AdvToolBar2);
    AdvToolBar1 = Named(new QToolBar(central), "AdvToolBar1");
    AdvToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AdvToolBar1->hide();
    layout->addWidget(dTop);

    AdvSplitter1 = Named(new QSplitter(Qt::Horizontal, central), "AdvSplitter1");
    navBar = Named(new NavBar(AdvSplitter1), "navBar");
    auto* drawingArea = new QWidget(AdvSplitter1);
    auto* drawingLayout = new QHBoxLayout(drawingArea);
    drawingLayout->setContentsMargins(0, 0, 0, 0);
    drawingLayout->setSpacing(0);
    Panel1 = Named(new QWidget(drawingArea), "Panel1");
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    PanProp = Named(new QWidget(drawingArea), "PanProp");
    PanProp->setFixedWidth(185);
    // A hidden widget takes no room in the layout: in an area 1000 wide Panel1 gets all 1000, and
    // 815 once PanProp is shown.
    PanProp->hide();
    drawingLayout->addWidget(Panel1, 1);
    drawingLayout->addWidget(PanProp);
    // The bar goes in before the drawing area, since the stretch factors below go by position: 0
    // is the bar, which keeps its width, and 1 the drawing area, which takes the extra width when
    // the window grows. NavBar::SetCollapsed relies on this order too, as it takes width from the
    // widget after the bar.
    AdvSplitter1->addWidget(navBar);
    AdvSplitter1->addWidget(drawingArea);
    AdvSplitter1->setStretchFactor(0, 0);
    AdvSplitter1->setStretchFactor(1, 1);
    layout->addWidget(AdvSplitter1, 1);

    PanelJauge = Named(new QWidget(central), "PanelJauge");
    auto* jaugeLayout = new QHBoxLayout(PanelJauge);
    Jauge = Named(new QProgressBar(PanelJauge), "Jauge");
    Jauge->setFixedWidth(280);
    JaugeLabel = Named(new QLabel(PanelJauge), "JaugeLabel");
    jaugeLayout->addWidget(Jauge);
    jaugeLayout->addWidget(JaugeLabel, 1);
    // While hidden the panel takes no height; when it is shown, the splitter above gives up the
    // room.
    PanelJauge->hide();
    layout->addWidget(PanelJauge);

    stBar = Named(new cMainStatusBar(this), "stBar");
    setStatusBar(stBar);

    gTimer = Named(new QTimer(this), "gTimer");
    // Only the period, in milliseconds, is set here; the timer does not run until it is started.
    gTimer->setInterval(100);

    MainMenu1 = Named(menuBar(), "MainMenu1");
    Popup = Named(new QMenu(this), "Popup");
    // The signal comes because of Panel1's custom menu policy, and its point is in Panel1's own
    // coordinates, while popup wants a screen position.
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { Popup->popup(Panel1->mapToGlobal(at)); });

    // A filter alternates caption and pattern, separated by a bar; a pattern may join several
    // masks with a semicolon, as in the first pair of OpenDialog2.
    OpenDialog1.filter = QStringLiteral("Fichiers EDIGEO |*.THF");
    OpenDialog1.multiSelect = true;
    // Models and chains together first: a model just saved is listed.
    OpenDialog2.filter = QStringLiteral(
        "Modeles et Enchainements|*.MDL;*.MDC|Traitement d'un Modèle|*.MDL|Enchainement de modeles|*.MDC");
    OpenDialog2.defaultExtension = QStringLiteral("MDL");
    OpenDialog2.multiSelect = true;
    OpenDialog2.fileMustExist = true;
    SaveDialog1.kind = platform::FileDialogKind::Save;
    SaveDialog2.kind = platform::FileDialogKind::Save;
    SaveDialog2.filter = QStringLiteral("Format VEC (QRX) |*.VEC");
    SaveDialog2.defaultExtension = QStringLiteral(".VEC");
    SaveDialog2.overwritePrompt = true;
    SaveParLot.kind = platform::FileDialogKind::Save;

    // Navigation panel 0, "Informations".
    navInfo = Named(new QWidget, "navInfo");
    auto* info = new QVBoxLayout(navInfo);
    bActive = Named(new QPushButton(QStringLiteral("Activer"), navInfo), "bActive");
    clbInfo = Named(new QListWidget(navInfo), "clbInfo");
    clbInfo->setFixedHeight(124);
    QPalette tip = clbInfo->palette();
    tip.setColor(QPalette::Base, tip.color(QPalette::ToolTipBase));
    clbInfo->setPalette(tip);
    auto* zoomRow = new QHBoxLayout;
    zSelect = Named(new QToolButton(navInfo), "zSelect");
    zAuto = Named(new QCheckBox(QStringLiteral("Auto"), navInfo), "zAuto");
    zoomRow->addWidget(zSelect);
    zoomRow->addWidget(zAuto);
    zoomRow->addStretch(1);
    pcInfo = Named(new QTabWidget(navInfo), "pcInfo");
    tsInfo = Named(new QWidget, "tsInfo");
    Memo1 = Memo(tsInfo, "Memo1");
    (new QVBoxLayout(tsInfo))->addWidget(Memo1);
    tsGeometrie = Named(new QWidget, "tsGeometrie");
    MemoGeo = Memo(tsGeometrie, "MemoGeo");
    (new QVBoxLayout(tsGeometrie))->addWidget(MemoGeo);
    pcInfo->addTab(tsInfo, QStringLiteral("Informations"));
    pcInfo->addTab(tsGeometrie, QStringLiteral("Géométrie"));
    info->addWidget(bActive);
    info->addWidget(clbInfo);
    // zoomRow was made without a parent; adding it here gives it to the page's layout, which then
    // owns it.
    info->addLayout(zoomRow);
    info->addWidget(pcInfo, 1);

    // Navigation panel 1, "Fichiers chargés".
    navTHF = Named(new QWidget, "navTHF");
    auto* files = new QVBoxLayout(navTHF);
    cbFicTHF = List(navTHF, "cbFicTHF");
    bDeselectTHF = Named(new QToolButton(navTHF), "bDeselectTHF");
    bDeselectTHF->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Memo2 = Memo(navTHF, "Memo2");
    files->addWidget(cbFicTHF);
    files->addWidget(bDeselectTHF);
    files->addWidget(Memo2, 1);

    // Navigation panel 2, "Système de Coordonnées".
    navCoord = Named(new QWidget, "navCoord");
    auto* coords = new QVBoxLayout(navCoord);
    cbSysSource = List(navCoord, "cbSysSource");
    cbSysDest = List(navCoord, "cbSysDest");
    ckConvert = Named(new QCheckBox(QStringLiteral("Affiche les coordonnées"), navCoord), "ckConvert");
    Button17 = Named(new QPushButton(QStringLiteral("Convertir tout le dessin"), navCoord), "Button17");
    coords->addWidget(cbSysSource);
    coords->addWidget(cbSysDest);
    coords->addWidget(ckConvert);
    coords->addWidget(Button17);
    coords->addStretch(1);

    // Navigation panel 3, "Reconnaissance d'Ilôts": the island window docks here.
    navRecon = Named(new QWidget, "navRecon");
    new QVBoxLayout(navRecon);

    // Navigation panel 4, "Outils": the buttons of BuildNavigationButtons.
    navTools = Named(new QWidget, "navTools");
    new QVBoxLayout(navTools);

    // The panels get their indexes from the order of these calls, 0 to 4, so code that names a
    // panel by number depends on it. The first call also makes navInfo the active panel.
    navBar->AddPanel(QStringLiteral("Informations"), navInfo);
    navBar->AddPanel(QStringLiteral("Fichiers chargés"), navTHF);
    navBar->AddPanel(QStringLiteral("Système de Coordonnées"), navCoord);
    navBar->AddPanel(QStringLiteral("Reconnaissance d'Ilôts"), navRecon);
    navBar->AddPanel(QStringLiteral("Outils"), navTools);
    navBar->SetCollapsedCaption(QStringLiteral("Fonctions"));
}
