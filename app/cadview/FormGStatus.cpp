// FormGStatus.cpp: the panels of the CAD view window, its nine-panel status
// bar and what its clicks do, and the layout of the engine windows in the
// panels (PanDessinResize).
#include "app/cadview/CadStatusBar.h"
#include "app/cadview/FormG.h"
#include "app/cadview/StickyMenu.h"
#include "app/cadview/TouchKeyboard.h"

#include "drawing/binding/EngineBinding.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/DrawingWrappers.h"

#include <QAction>
#include <QBoxLayout>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>

void TFormG::BuildLayout()
{
    resize(1000, 700);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    dTop = new QWidget(this);
    dTop->setObjectName(QStringLiteral("dTop"));
    auto* dock = new QHBoxLayout(dTop);
    dock->setContentsMargins(2, 2, 2, 2);
    dock->addStretch(1);
    // The document docks its toolbars on the main window's top dock: this
    // one would only be an empty strip.
    dTop->hide();

    auto* middle = new QWidget(this);
    auto* middleRow = new QHBoxLayout(middle);
    middleRow->setContentsMargins(0, 0, 0, 0);
    pcSide = new QTabWidget(middle);
    pcSide->setObjectName(QStringLiteral("pcSide"));
    pcSide->setFixedWidth(220);
    middleRow->addWidget(pcSide);
    // The toolbars' lines beside the side pages, above the drawing row.
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    toolBarRow_ = new QWidget(middle);
    toolBarRow_->setObjectName(QStringLiteral("ToolBars"));
    column->addWidget(toolBarRow_);
    drawingRow_ = new QHBoxLayout;
    drawingRow_->setSpacing(0);
    column->addLayout(drawingRow_);
    middleRow->addLayout(column, 1);
    PanDessin = new QWidget(middle);
    PanDessin->setObjectName(QStringLiteral("PanDessin"));
    PanDessin->installEventFilter(this);
    // The drawing lives in the main window's Panel1: this panel would only
    // be an empty field.
    PanDessin->hide();
    Split = new QFrame(middle);
    Split->setObjectName(QStringLiteral("Split"));
    Split->setFrameShape(QFrame::VLine);
    Split->setFixedWidth(4);
    PanProp = new QWidget(middle);
    PanProp->setObjectName(QStringLiteral("PanProp"));
    PanProp->setFixedWidth(185);
    BuildLayoutOfDrawingRow();

    PanCmd = new QWidget(this);
    PanCmd->setObjectName(QStringLiteral("PanCmd"));
    PanCmd->setFixedHeight(80);
    // The engine's command line is the main window's "Commande :" strip:
    // this panel gives it its size only.
    PanCmd->hide();
    stBar = new cCadStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    Jauge = new QProgressBar(stBar);
    Jauge->setObjectName(QStringLiteral("Jauge"));
    Jauge->setFixedWidth(150);
    stBar->addPermanentWidget(Jauge);
    // A new drawing has no grid.
    stBar->SetPanelDark(8, true);
    // The engine's property window lives in the main window: this panel
    // stays hidden, an empty field, until "PROP" shows it.
    PanProp->hide();
    Split->hide();
    stBar->SetPanelDark(4, true);
    connect(stBar, &cCadStatusBar::panelClick, this, &TFormG::stBarPanelClick);
    connect(stBar, &cCadStatusBar::panelRightClick, this, &TFormG::stBarPanelRightClick);

    layout->addWidget(dTop);
    layout->addWidget(middle, 1);
    layout->addWidget(PanCmd);
    layout->addWidget(stBar);

    Clavier = new cTouchKeyboard(this);
    Clavier->setObjectName(QStringLiteral("Clavier"));
    Clavier->hide();
}

void TFormG::BuildLayoutOfDrawingRow()
{
    for (QWidget* widget : {PanDessin, static_cast<QWidget*>(Split), PanProp})
        drawingRow_->removeWidget(widget);
    if (PropertyPanelLeft == 1) {
        drawingRow_->addWidget(PanProp);
        drawingRow_->addWidget(Split);
        drawingRow_->addWidget(PanDessin, 1);
    } else {
        drawingRow_->addWidget(PanDessin, 1);
        drawingRow_->addWidget(Split);
        drawingRow_->addWidget(PanProp);
    }
}

bool TFormG::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PanDessin && event->type() == QEvent::Resize)
        PanDessinResize();
    else if (watched == DossierNumero && event->type() == QEvent::MouseButtonRelease)
        DossierNumeroClick();
    else if (watched == PageSetUpWatched && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        PlacePageSetUp();
    return QWidget::eventFilter(watched, event);
}

void TFormG::stBarPanelClick(int panel)
{
    if (!stBar->Panel(panel))
        return;
    switch (panel) {
    case 0:
        PopupSysCoord(QCursor::pos() - QPoint(0, 300));
        break;
    case 4:
        if (!PanProp->isHidden()) {
            PanProp->hide();
            Split->hide();
            stBar->SetPanelDark(4, true);
        } else {
            PanProp->show();
            Split->show();
            // The splitter stands on the property panel's side.
            BuildLayoutOfDrawingRow();
            stBar->SetPanelDark(4, false);
        }
        PanDessinResize();
        break;
    case 5:
        ShowMenu(QCursor::pos().x(), QCursor::pos().y());
        SnapOk->setChecked(!SnapOk->isChecked());
        SnapOkExecute();
        break;
    case 7:
        TouchKeyboardAuto = TouchKeyboardAuto ? 0 : 1;
        Clavier->setVisible(TouchKeyboardAuto != 0);
        break;
    case 8:
        if (!V)
            return;
        {
            cView view = V->GetView();
            view.SetGridVisible(!view.GetGridVisible());
            stBar->SetPanelDark(8, !view.GetGridVisible());
        }
        V->Redraw();
        break;
    default:
        break;
    }
}

void TFormG::stBarPanelRightClick(int panel)
{
    if (!stBar->Panel(panel))
        return;
    switch (panel) {
    case 4:
        PropertyPanelLeft = PropertyPanelLeft ? 0 : 1;
        BuildLayoutOfDrawingRow();
        break;
    case 5:
        if (!V)
            return;
        lcWndExeCommand(V->GetWindow(), 1111, 0);
        StoredSnapMask = V->GetView().GetSnapModes();
        UpdateSnapActions(snap);
        break;
    case 7:
        TouchKeyboardAuto = AskYesNo(QStringLiteral("On active le clavier surgissant O/N")) == 1 ? 1 : 0;
        break;
    default:
        break;
    }
}

void TFormG::DossierNumeroClick()
{
    if (TouchKeyboardAuto)
        Clavier->show();
}

void TFormG::PanDessinResize()
{
    if (!V)
        return;
    // The engine window fills the panel that holds it. In the program that is
    // the main window's Panel1, which lays it out itself: sizing it after this
    // hidden panel would leave the main window's drawing area part empty.
    if (PanDessin->findChild<QWidget*>(QStringLiteral("velcadWindow"), Qt::FindDirectChildrenOnly))
        lcWndResize(V->GetWindow(), 0, 0, PanDessin->width(), PanDessin->height());
    lcCmdwinResize(kCommandLineWindow, 0, 20, PanCmd->width(), PanCmd->height() - 20);
    if (QWidget* panel = V->PropertyPanel)
        PropWnd.Resize(0, 20, panel->width(), panel->height() - 50);
    PropWnd.Update(1);
    V->SetFocus();
    update();
}
