// LayerWindow.cpp: the layer table window's construction and its grid.
#include "app/layers/LayerWindow.h"

#include "app/cadview/ColorSelector.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/TableObjects.h"
#include "platform/Messages.h"
#include "platform/WindowPlace.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// One grid column: the header text and the width in pixels, which FillTable sets at every fill and
// the resize handler puts back for the narrow columns.
struct stColumn {
    const char* header;
    int width;
};
// The position in this table is the column number written as a literal throughout the grid code: 0
// current mark, 1 visible, 2 locked, 3 colour, 4 data table, 5 name, 6 line type, 7 printable.
// Inserting or reordering an entry means changing the click, hint, fill and validate methods with
// it.
constexpr std::array<stColumn, 8> kColumns{{{"A", 20},
                                            {"V", 20},
                                            {"L", 20},
                                            {"C", 20},
                                            {"T", 20},
                                            {"Nom", 150},
                                            {"Typ Ligne", 80},
                                            {"P", 20}}};
constexpr int32_t kColorBorder = 12632256;

// Images of the list the grid uses.
enum : int {
    // The values are the image numbers LayerImage switches on and SetImage stores in kImageRole,
    // so they have gaps and must agree with both. A cell without an image holds -1, which is not
    // listed here.
    imHidden = 0,
    imVisible = 1,
    imNotPrintable = 4,
    imPrintable = 5,
    imUnlocked = 7,
    imLocked = 8,
    imTable = 9,
    imCurrent = 14,
    imNoTable = 15,
};

// The line-type list of column 6: it leaves the grid whenever its list
// closes, with or without a choice.
class cLineTypeList : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Qt calls this itself when the list closes, so hiding the box here covers a choice, Escape
    // and a click elsewhere alike; otherwise the box would stay over the line-type cell.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        hide();
    }
};

// Both ends count: category 1002 and 1005 are data layers, 1001 and 1006 are not. FillTable's
// filter on GIS layers is wider, since it takes every category other than 0.
bool IsDataLayer(const cLayer& layer)
{
    const int32_t category = layer.GetGisType();
    return category >= 1002 && category <= 1005;
}

// The category is tested first, so the column definitions are read only for a data layer. A data
// layer with no columns yet counts as having no table and gets neither an icon nor a toggle in
// column 4.
bool HasDataTable(const cLayer& layer)
{
    return IsDataLayer(layer) && !layer.GetColumnDefs().isEmpty();
}

// Gives 0 while no view is open. Callers that walk or change the drawing test for that before
// going on.
LcHandle ActiveDrawing()
{
    return V ? V->GetDrawing() : 0;
}

// The colour a layer is shown with: colour "7" is the drawing's own (416).
int32_t DisplayColor(const cLayer& layer)
{
    // The colour is held as text, so the test is on the string "7" and not on a number. Every
    // other value goes through ColorTextToInt, and both paths give the packed form that
    // PackedToQColor and the colour selector take.
    if (layer.GetColor() == QLatin1String("7"))
        return lcPropGetInt(layer.GetDrawing(), 416);
    return ColorTextToInt(layer.GetColor());
}

// The layer holds the line type's handle, not its name, so a wrapper is pointed at that handle to
// read the name.
QString LineTypeName(const cLayer& layer)
{
    cLineType type;
    type.SetHandle(layer.GetLinetype());
    return type.GetName();
}

} // namespace

// Draws the icon anew at each call and keeps nothing between calls. The number must not be
// negative, as the default case derives a hue from it; SetImage filters out -1 before calling.
QIcon LayerImage(int image)
{
    // A small drawn glyph per image number of the window's list.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    const QColor eye(214, 170, 40);
    painter.setPen(QPen(ink, 1));
    // Shared by the visible, hidden and current-layer images. It leaves its brush set on the
    // painter, so a case that draws more after it has to choose its own pen or brush.
    const auto eyeGlyph = [&](bool open) {
        painter.setBrush(open ? eye : Qt::transparent);
        painter.drawEllipse(QRectF(1.5, 4.5, 13, 7));
        if (open) {
            painter.setBrush(ink);
            painter.drawEllipse(QRectF(6, 6, 4, 4));
        } else {
            painter.drawLine(2, 13, 14, 3);
        }
    };
    switch (image) {
    case imHidden: eyeGlyph(false); break;
    case imVisible: eyeGlyph(true); break;
    // The two printer states share one drawing: the paper colour differs, and the red bar is added
    // last so that it lies over the printer.
    case imNotPrintable:
    case imPrintable:
        painter.setBrush(QColor(230, 230, 230));
        painter.drawRect(QRectF(4.5, 1.5, 7, 5));
        painter.setBrush(image == imPrintable ? QColor(70, 110, 200) : QColor(170, 170, 170));
        painter.drawRect(QRectF(1.5, 6.5, 13, 6));
        if (image == imNotPrintable) {
            painter.setPen(QPen(QColor(200, 30, 30), 2));
            painter.drawLine(2, 14, 14, 2);
        }
        break;
    case imLocked:
    case imUnlocked:
        painter.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half circle, here the
        // upper one. The open lock has its shackle moved 3 pixels to the right of the body.
        painter.drawArc(QRectF(image == imLocked ? 4.5 : 7.5, 1.5, 7, 9), 0, 180 * 16);
        painter.setBrush(image == imLocked ? QColor(200, 60, 60) : QColor(120, 180, 90));
        painter.drawRect(QRectF(3.5, 7.5, 9, 7));
        break;
    case imTable:
    case imNoTable:
        painter.setBrush(image == imTable ? QColor(255, 255, 255) : QColor(225, 225, 225));
        painter.drawRect(QRectF(1.5, 2.5, 13, 11));
        painter.drawLine(2, 6, 14, 6);
        painter.drawLine(2, 10, 14, 10);
        painter.drawLine(6, 3, 6, 13);
        // The pen is changed only after the table's lines are drawn, so the red strikes the table
        // out without colouring its grid.
        if (image == imNoTable) {
            painter.setPen(QPen(QColor(200, 30, 30), 2));
            painter.drawLine(2, 14, 14, 2);
        }
        break;
    case imCurrent:
        painter.setBrush(QColor(40, 140, 60));
        painter.drawPolygon(QPolygon({QPoint(4, 3), QPoint(13, 8), QPoint(4, 13)}));
        break;
    case 17: // isolate: one layer among others
    case 18: // restore
        painter.setBrush(QColor(200, 200, 200));
        painter.drawRect(QRectF(1.5, 1.5, 9, 9));
        painter.setBrush(image == 17 ? QColor(40, 140, 60) : QColor(214, 170, 40));
        painter.drawRect(QRectF(5.5, 5.5, 9, 9));
        break;
    case 25: // the drawing's current layer
        eyeGlyph(true);
        painter.setPen(QPen(QColor(40, 140, 60), 2));
        painter.drawLine(1, 14, 15, 14);
        break;
    case 27: // closed
        painter.setBrush(QColor(120, 180, 90));
        painter.drawPolygon(QPolygon({QPoint(2, 12), QPoint(5, 3), QPoint(13, 2), QPoint(14, 12)}));
        break;
    case 28: // linear
        painter.setPen(QPen(QColor(60, 90, 200), 2));
        painter.drawPolyline(QPolygon({QPoint(1, 13), QPoint(6, 5), QPoint(10, 10), QPoint(15, 2)}));
        break;
    case 29: // block reference
        painter.setBrush(QColor(230, 150, 60));
        painter.drawRect(QRectF(3.5, 3.5, 9, 9));
        painter.drawLine(3, 3, 12, 12);
        break;
    case 30: // other point-like
        painter.setBrush(QColor(200, 60, 60));
        painter.drawEllipse(QRectF(4.5, 4.5, 7, 7));
        break;
    case 31: // text
        painter.setFont(QFont(QStringLiteral("Sans"), 11, QFont::Bold));
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("T"));
        break;
    default:
        // Any other number gets a coloured square whose hue depends on it, so different numbers
        // can be told apart: image 10 gives 470 % 360, hue 110. The remainder keeps the hue within
        // the 0 to 359 that Qt accepts.
        painter.setBrush(QColor::fromHsv((image * 47) % 360, 120, 230));
        painter.drawRect(QRectF(2.5, 2.5, 11, 11));
    }
    return QIcon(pixmap);
}

// Builds the window in three parts, the drop-down grid, the tree panel with its toolbar and the
// status bar, then connects the signals once the widgets they need exist. No layer is read here:
// the grid is filled by showEvent, by opening the drop-down or by a change of filter, and the tree
// by FillTree.
TTFLayer::TTFLayer(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TFLayer"));
    setWindowTitle(QStringLiteral("Gestion des Layers"));
    // Shown again where it was left: placed anew, the window manager's frame
    // was added to its place at every showing.
    platform::KeepWindowPlace(*this);
    auto* layout = new QVBoxLayout(this);

    // The drop-down "Layer" (the current layer's name) opens the grid.
    auto* top = new QHBoxLayout;
    ddLayer = new QToolButton(this);
    ddLayer->setObjectName(QStringLiteral("ddLayer"));
    ddLayer->setText(QStringLiteral("Layer"));
    ddLayer->setCheckable(true);
    ddLayer->setArrowType(Qt::DownArrow);
    ddLayer->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ddLayer->setMinimumWidth(120);
    top->addWidget(ddLayer);
    top->addStretch();
    layout->addLayout(top);

    panGrid = new QWidget(this);
    panGrid->setObjectName(QStringLiteral("panGrid"));
    auto* gridLayout = new QVBoxLayout(panGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    auto* gridBar = new QHBoxLayout;
    cbChoix = new QComboBox(panGrid);
    cbChoix->setObjectName(QStringLiteral("cbChoix"));
    cbChoix->addItems({QStringLiteral("Tous les layers"), QStringLiteral("Layers SIG"), QStringLiteral("Points"),
                       QStringLiteral("Lignes"), QStringLiteral("Contours"), QStringLiteral("Textes")});
    // The position in this list is what FillTable tests: 0 shows every layer, 1 those with a
    // category other than 0. Inserting an entry before them would change what the filter does.
    cbChoix->setCurrentIndex(0);
    gridBar->addWidget(cbChoix);
    Ajoute = new QPushButton(QStringLiteral("Ajouter"), panGrid);
    Ajoute->setObjectName(QStringLiteral("Ajoute"));
    Supprime = new QPushButton(QStringLiteral("Supprimer"), panGrid);
    Supprime->setObjectName(QStringLiteral("Supprime"));
    Vider = new QPushButton(QStringLiteral("Vider"), panGrid);
    Vider->setObjectName(QStringLiteral("Vider"));
    gridBar->addWidget(Ajoute);
    gridBar->addWidget(Supprime);
    gridBar->addWidget(Vider);
    gridBar->addStretch();
    gridLayout->addLayout(gridBar);

    Table = new QTableWidget(panGrid);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setColumnCount(int(kColumns.size()));
    Table->verticalHeader()->hide();
    Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 6);
    Table->horizontalHeader()->setMinimumSectionSize(16);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Triggers apply to the whole table, so which cells can be edited is decided by the item
    // flags: the code that fills a row clears the editable flag on everything but the name.
    Table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Mouse and tooltip events reach the viewport, not the table itself, so the filter has to sit
    // there. The header has a viewport of its own and needs a second filter.
    Table->viewport()->installEventFilter(this);
    Table->horizontalHeader()->viewport()->installEventFilter(this);
    gridLayout->addWidget(Table);
    auto* footer = new QHBoxLayout;
    footer->addStretch();
    const auto footerButton = [this, footer](const char* name, const QString& text) {
        auto* button = new QPushButton(text, panGrid);
        button->setObjectName(QString::fromLatin1(name));
        footer->addWidget(button);
        return button;
    };
    ddLayerFermer = footerButton("ddLayerFermer", QStringLiteral("Fermer"));
    ddLayerAJouter = footerButton("ddLayerAJouter", QStringLiteral("AJouter"));
    ddLayerSupprimer = footerButton("ddLayerSupprimer", QStringLiteral("Supprimer"));
    ddLayerVider = footerButton("ddLayerVider", QStringLiteral("Vider"));
    gridLayout->addLayout(footer);
    // The grid starts closed to match the unchecked ddLayer button; the button's toggled signal is
    // what shows it.
    panGrid->hide();
    layout->addWidget(panGrid, 3);

    // The tree panel: the tree and its toolbar.
    panTVLayer = new QWidget(this);
    panTVLayer->setObjectName(QStringLiteral("panTVLayer"));
    auto* treeLayout = new QVBoxLayout(panTVLayer);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    cbMode = new QComboBox(panTVLayer);
    cbMode->setObjectName(QStringLiteral("cbMode"));
    cbMode->addItems({QStringLiteral("Par Layer"), QStringLiteral("Par Type"), QStringLiteral("Par Bloc")});
    cbMode->setCurrentIndex(0);
    treeLayout->addWidget(cbMode);
    // The tree is given the window as well as its parent panel, because its drag handlers ask the
    // window for the selected layer and let it decide on each move.
    TVLayer = new cLayerTree(this, panTVLayer);
    TVLayer->setObjectName(QStringLiteral("TVLayer"));
    TVLayer->setHeaderHidden(true);
    TVLayer->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double click must not open an editor in the tree, as it is connected to TVLayerDblClick.
    TVLayer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeLayout->addWidget(TVLayer);
    TVTable = new QTreeWidget(this);
    TVTable->setObjectName(QStringLiteral("TVTable"));
    TVTable->setHeaderHidden(true);
    TVTable->hide();
    TVBloc = new QTreeWidget(this);
    TVBloc->setObjectName(QStringLiteral("TVBloc"));
    TVBloc->setHeaderHidden(true);
    TVBloc->hide();
    asGroupe = new QInputDialog(this);
    asGroupe->setObjectName(QStringLiteral("asGroupe"));
    auto* tbOptions = new QHBoxLayout;
    // Buttons are made as children of the window, but adding them to tbOptions, which goes into
    // the panel's layout, makes Qt move them under panTVLayer. Hiding that panel therefore hides
    // them too.
    const auto tool = [this](const char* name, const QString& hint, const QIcon& icon) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(hint);
        button->setIcon(icon);
        return button;
    };
    bIsole = tool("bIsole", QStringLiteral("Affiche uniquement le layer sélectionné"), LayerImage(17));
    bGrouper = tool("bGrouper", QString(), QIcon());
    bGrouper->setText(QStringLiteral("Grouper"));
    // From here the object names differ from the field names: the AdvToolBarButton number in the
    // string matches the slot connected below, so bDispatche is button 2 and bTronconne is button
    // 3.
    bSupprimeLayer = tool("AdvToolBarButton1", QStringLiteral("Supprimer un Layer"), style()->standardIcon(QStyle::SP_TrashIcon));
    bDispatche = tool("AdvToolBarButton2", QStringLiteral("Dispatcher suivant le type d'objet"),
                      style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    bTronconne = tool("AdvToolBarButton3", QStringLiteral("Tronconne les polylignes en segments"),
                      style()->standardIcon(QStyle::SP_LineEditClearButton));
    bRafraichi = tool("AdvToolBarButton4", QStringLiteral("Rafraichi la liste des layers"),
                      style()->standardIcon(QStyle::SP_BrowserReload));
    // This list sets the order from left to right, which is not the order of the button numbers.
    for (QToolButton* b : {bIsole, bGrouper, bSupprimeLayer, bDispatche, bTronconne, bRafraichi})
        tbOptions->addWidget(b);
    tbOptions->addStretch();
    treeLayout->addLayout(tbOptions);
    layout->addWidget(panTVLayer, 2);
    TVLayer->viewport()->installEventFilter(this);
    popTVLayer = new QMenu(this);
    popTVLayer->setObjectName(QStringLiteral("popTVLayer"));
    Voirlatable1 = popTVLayer->addAction(QStringLiteral("Voir la table"));
    CreeruneTable1 = popTVLayer->addAction(QStringLiteral("Creer/ gérer une Table"));
    Infos1 = popTVLayer->addAction(QStringLiteral("Infos"));
    Slectionner1 = popTVLayer->addAction(QStringLiteral("Sélectionner"));
    Grouper2 = popTVLayer->addAction(QStringLiteral("Grouper"));
    Isole2 = popTVLayer->addAction(QStringLiteral("Isole"));
    Isole2->setCheckable(true);
    Grouper2->setVisible(false);
    Isole2->setVisible(false);
    TVLayer->setContextMenuPolicy(Qt::CustomContextMenu);
    // popTVLayerPopup runs before the menu opens, so what it changes in the actions is already
    // there when the menu shows. The position comes in viewport coordinates, so it is the viewport
    // that converts it to the screen.
    connect(TVLayer, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        popTVLayerPopup();
        popTVLayer->popup(TVLayer->viewport()->mapToGlobal(at));
    });
    connect(Voirlatable1, &QAction::triggered, this, &TTFLayer::Voirlatable1Click);
    connect(Infos1, &QAction::triggered, this, &TTFLayer::Infos1Click);
    connect(Slectionner1, &QAction::triggered, this, &TTFLayer::Slectionner1Click);
    connect(Grouper2, &QAction::triggered, this, &TTFLayer::Grouper2Click);
    connect(TVTable, &QTreeWidget::itemChanged, this, [this] { TVTableChange(); });

    // The colour selector and the line-type list are children of the grid's viewport, so the
    // rectangle from visualItemRect can be used directly as their geometry when they are laid over
    // a cell.
    aeColor = new cColorSelector(Table->viewport());
    aeColor->setObjectName(QStringLiteral("aeColor"));
    aeColor->hide();
    TableCombo = new cLineTypeList(Table->viewport());
    TableCombo->setObjectName(QStringLiteral("TableCombo"));
    TableCombo->hide();

    stBar = new QStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    for (int width : {80, 100, 130, 50}) {
        auto* panel = new QWidget(stBar);
        panel->setFixedWidth(width);
        stBar->addWidget(panel);
    }
    layout->addWidget(stBar);

    // Column 0 makes the layer current, while the other columns toggle or edit a property, so
    // Table1ClickCell is not called for column 0.
    connect(Table, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 0)
            TableFixedCellClick(row);
        else
            Table1ClickCell(row, column);
    });
    // The signal also comes when the code itself sets a text, an icon or data on an item. The
    // filling_ flag tells those from the user's typing; without it, filling the grid would run the
    // rename check on every name.
    connect(Table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_ && item->column() == 5)
            TableCellValidate(item->row(), 5, item->text());
    });
    connect(Table->horizontalHeader(), &QHeaderView::sectionClicked, this, &TTFLayer::TableHeaderClick);
    connect(Table->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int old, int now) {
        // Only the name and the line type may be widened.
        if (column != 5 && column != 6 && now != old && now != kColumns[column].width) {
            // Putting the width back would emit sectionResized again from inside its own handler,
            // so the header's signals are held during the call.
            QSignalBlocker blocker(Table->horizontalHeader());
            Table->horizontalHeader()->resizeSection(column, kColumns[column].width);
        }
    });
    // activated comes only from the user's choice, so preselecting the layer's present line type
    // in Table1ClickCell does not set it again. It also comes when the same entry is chosen.
    connect(TableCombo, &QComboBox::activated, this, &TTFLayer::TableComboChange);
    connect(aeColor, &cColorSelector::selectColor, this, &TTFLayer::aeColorSelectColor);
    connect(Ajoute, &QPushButton::clicked, this, &TTFLayer::AjouteClick);
    connect(Supprime, &QPushButton::clicked, this, &TTFLayer::SupprimeClick);
    connect(Vider, &QPushButton::clicked, this, &TTFLayer::ViderClick);
    // The button is the single switch for the grid: opening refills it, and closing reloads the
    // tree, which then shows what was changed in the grid.
    connect(ddLayer, &QToolButton::toggled, this, [this](bool open) {
        panGrid->setVisible(open);
        if (open)
            ddLayerDropDown();
        else
            ddLayerDropUp();
    });
    connect(TVLayer, &QTreeWidget::itemExpanded, this, &TTFLayer::TVLayerExpanding);
    connect(TVLayer, &QTreeWidget::itemDoubleClicked, this, [this] { TVLayerDblClick(); });
    connect(bIsole, &QToolButton::clicked, this, &TTFLayer::bIsoleClick);
    connect(bGrouper, &QToolButton::clicked, this, &TTFLayer::bGrouperClick);
    connect(bSupprimeLayer, &QToolButton::clicked, this, &TTFLayer::AdvToolBarButton1Click);
    connect(bTronconne, &QToolButton::clicked, this, &TTFLayer::AdvToolBarButton3Click);
    connect(bDispatche, &QToolButton::clicked, this, &TTFLayer::AdvToolBarButton2Click);
    connect(bRafraichi, &QToolButton::clicked, this, &TTFLayer::AdvToolBarButton4Click);
    connect(cbChoix, &QComboBox::activated, this, [this](int) { FillTable(); });
    resize(420, 480);
}

// Nothing is deleted by hand: the widgets, menu and dialog made in the constructor have the window
// or one of its children as parent, and Qt deletes them with it.
TTFLayer::~TTFLayer() = default;

// FollowReading skips the grid while the window is hidden, so it is refilled at each showing to
// catch up with the drawing.
void TTFLayer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FillTable();
}

// The tree is rebuilt even while hidden, but the grid waits for showEvent, which would fill it
// again anyway.
void TTFLayer::FollowReading()
{
    FillTree();
    if (isVisible())
        FillTable();
}

// Receives the events of the tree's viewport and of the grid's two viewports. Returning true keeps
// an event from the widget, false lets it through as usual.
bool TTFLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TVLayer->viewport() && event->type() == QEvent::MouseButtonPress) {
        // A press in a node's icon zone acts on it; elsewhere it only selects.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (QTreeWidgetItem* node = TVLayer->itemAt(at)) {
            const int left = TVLayer->visualItemRect(node).left();
            // The zone is the 29 pixels after the item's left edge, both limits excluded: with
            // left at 20, x from 21 to 49 counts. Such a press is swallowed, so it neither changes
            // the selection nor starts a drag.
            if (at.x() > left && at.x() < left + 30) {
                IconZoneClick(node);
                return true;
            }
        }
        return false;
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        QString hint;
        if (watched == Table->viewport()) {
            const QModelIndex index = Table->indexAt(help->pos());
            if (index.isValid())
                TableGridHint(index.row(), index.column(), hint);
        } else {
            // Row -1 stands for no cell and makes TableGridHint give the sorting hint; the column
            // is not looked at then.
            TableGridHint(-1, 0, hint);
        }
        if (!hint.isEmpty())
            QToolTip::showText(help->globalPos(), hint, Table);
        // The event is consumed even when the hint is empty, as over the blank area below the
        // rows, so the widget does not look for a tooltip of its own.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The handle is kept in the item of column 0 and so moves with its row when the grid is sorted. A
// negative row, a missing item or an item without a handle all give 0, and callers recognise an
// empty row by the wrapper's null handle.
LcHandle TTFLayer::RowLayer(int row) const
{
    const QTableWidgetItem* item = row >= 0 ? Table->item(row, 0) : nullptr;
    return item ? LcHandle(item->data(kLayerRole).toUInt()) : 0;
}

int TTFLayer::LayerRow(LcHandle layer) const
{
    // The handle is tested in the loop condition so that 0 finds nothing; otherwise it would match
    // the blank trailing row, whose RowLayer is 0 as well.
    for (int row = 0; layer && row < Table->rowCount(); ++row)
        if (RowLayer(row) == layer)
            return row;
    return -1;
}

// Sorting moves whole rows, so a row number taken before this call may stand for another layer
// after it. Code that must outlast a sort keeps the handle and looks the row up with LayerRow.
void TTFLayer::SortTable()
{
    const Qt::SortOrder order = sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder;
    Table->sortItems(sortColumn_, order);
    Table->horizontalHeader()->setSortIndicator(sortColumn_, order);
}

void TTFLayer::TableHeaderClick(int column)
{
    // Must come before sortColumn_ is updated, as it compares with the previous column. With
    // column 5 ascending, a click on 5 turns it descending, a second click ascending again, and a
    // click on 6 starts ascending.
    sortDescending_ = column == sortColumn_ && !sortDescending_;
    sortColumn_ = column;
    SortTable();
}

// Creates the item on first use and reuses it later, so the fill and the toggles share this
// method. An image of -1 leaves the cell without an icon but still records -1 in kImageRole. The
// table owns the new item once it is set.
void TTFLayer::SetImage(int row, int column, int image)
{
    QTableWidgetItem* item = Table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        Table->setItem(row, column, item);
    }
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setData(kImageRole, image);
    item->setIcon(image >= 0 ? LayerImage(image) : QIcon());
}

void TTFLayer::SetColorCell(int row, int32_t color)
{
    QPixmap swatch(14, 14);
    swatch.fill(PackedToQColor(color));
    QPainter painter(&swatch);
    painter.setPen(PackedToQColor(kColorBorder));
    // With a one-pixel pen, drawRect covers one pixel more than the given size, so 13 by 13 from
    // the corner frames the full 14-pixel swatch.
    painter.drawRect(0, 0, 13, 13);
    // Painting is ended explicitly because the pixmap is copied into an icon while the painter is
    // still in scope.
    painter.end();
    QTableWidgetItem* item = Table->item(row, 3);
    if (!item) {
        item = new QTableWidgetItem;
        Table->setItem(row, 3, item);
    }
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setData(kColorRole, color);
    item->setIcon(QIcon(swatch));
}

// Fills the grid by keeping one spare row at the bottom: each layer's handle goes into it, and
// FillRow completes it and appends the next spare. A filtered layer is not completed, so the next
// one overwrites its handle. With three layers shown the count goes 1, 2, 3, 4 and is cut back to
// 3. Without a drawing, or with nothing to show, one blank row remains.
void TTFLayer::FillTable()
{
    filling_ = true;
    // With sorting on, Qt would move a row as soon as its items were set, and the following
    // columns would be written to the wrong one.
    Table->setSortingEnabled(false);
    Table->clearContents();
    Table->setRowCount(1);
    for (int c = 0; c < int(kColumns.size()); ++c) {
        Table->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kColumns[c].header)));
        // Widths start over at every fill, so a name column the user has widened returns to 150.
        Table->horizontalHeader()->resizeSection(c, kColumns[c].width);
    }
    const LcHandle drawing = ActiveDrawing();
    if (drawing) {
        const bool all = cbChoix->currentIndex() == 0;
        const bool gis = cbChoix->currentIndex() == 1;
        cLayer layer;
        for (LcHandle h = layer.First(drawing); h; h = layer.Next(drawing)) {
            const int last = Table->rowCount() - 1;
            auto* first = new QTableWidgetItem;
            first->setFlags(first->flags() & ~Qt::ItemIsEditable);
            first->setData(kLayerRole, uint(h));
            Table->setItem(last, 0, first);
            if (all || (gis && layer.GetGisType() != 0))
                FillRow(last);
        }
        if (Table->rowCount() > 1)
            Table->setRowCount(Table->rowCount() - 1);
        // A row left with a handle but no fill (a filtered layer) is empty again.
        const int last = Table->rowCount() - 1;
        if (Table->item(last, 5) == nullptr)
            Table->setItem(last, 0, nullptr);
        SortTable();
    }
    filling_ = false;
}

// Needs the layer's handle already in column 0 of the row, since everything else is read through
// it. It also adds a blank row at the bottom, which FillTable uses for the next layer and removes
// at the end.
void TTFLayer::FillRow(int row)
{
    // The flag is restored rather than cleared, because FillTable and AjouteClick call this in the
    // middle of their own filling and still need it set.
    const bool wasFilling = filling_;
    filling_ = true;
    const cLayer layer(RowLayer(row));
    SetImage(row, 1, layer.GetVisible() ? imVisible : imHidden);
    SetImage(row, 2, layer.GetLocked() ? imLocked : imUnlocked);
    auto* type = new QTableWidgetItem(LineTypeName(layer));
    type->setFlags(type->flags() & ~Qt::ItemIsEditable);
    Table->setItem(row, 6, type);
    SetColorCell(row, DisplayColor(layer));
    // Three states: the table shown, the table struck out when its flag is off, and no icon when
    // the layer has no data table.
    SetImage(row, 4, HasDataTable(layer) ? (layer.GetDataTableFlag() ? imTable : imNoTable) : -1);
    SetImage(row, 7, layer.GetPrintable() ? imPrintable : imNotPrintable);
    // This item keeps the default flags and can therefore be edited; the type and image items have
    // theirs cleared.
    Table->setItem(row, 5, new QTableWidgetItem(layer.GetName()));
    Table->setRowCount(Table->rowCount() + 1);
    filling_ = wasFilling;
}

// Looks at the names in the grid, not in the drawing, and compares them exactly, case included. A
// layer left out by the filter is not seen.
int TTFLayer::NameExists(const QString& name) const
{
    for (int row = 0; row < Table->rowCount(); ++row)
        if (const QTableWidgetItem* item = Table->item(row, 5); item && item->text() == name)
            return 1;
    return 0;
}

void TTFLayer::RefreshRow(int row)
{
    // Going through row 0 and back changes the current cell even when the clicked row was already
    // current, except for row 0 itself. The column is kept, or set to 0 when nothing was current.
    Table->setCurrentCell(0, Table->currentColumn() < 0 ? 0 : Table->currentColumn());
    Table->setCurrentCell(row, Table->currentColumn());
    if (V)
        V->Redraw();
}

// Handles a click by column; the blank trailing row has no handle and is ignored. The toggles read
// the property back after setting it, so the icon shows what the layer now holds and not what was
// asked for. A click on the name falls to the default, as editing starts with a double click.
void TTFLayer::Table1ClickCell(int row, int column)
{
    cLayer layer(RowLayer(row));
    if (!layer.GetHandle())
        return;
    switch (column) {
    case 1:
        layer.SetVisible(!layer.GetVisible());
        SetImage(row, 1, layer.GetVisible() ? imVisible : imHidden);
        RefreshRow(row);
        break;
    case 2:
        layer.SetLocked(!layer.GetLocked());
        SetImage(row, 2, layer.GetLocked() ? imLocked : imUnlocked);
        RefreshRow(row);
        break;
    case 7:
        layer.SetPrintable(!layer.GetPrintable());
        SetImage(row, 7, layer.GetPrintable() ? imPrintable : imNotPrintable);
        RefreshRow(row);
        break;
    case 3:
        // Stored before the selector is clicked, because aeColorSelectColor receives nothing but
        // the colour and finds its layer through these two fields.
        colorRow_ = row;
        colorColumn_ = 3;
        aeColor->SetColor(DisplayColor(layer));
        aeColor->setGeometry(Table->visualItemRect(Table->item(row, 3)));
        aeColor->show();
        aeColor->click();
        aeColor->hide();
        break;
    case 4:
        colorRow_ = row;
        // Any column other than 3 makes aeColorSelectColor ignore a colour, so this also closes
        // the colour choice left from an earlier click.
        colorColumn_ = 4;
        if (HasDataTable(layer)) {
            layer.SetDataTableFlag(!layer.GetDataTableFlag());
            SetImage(row, 4, layer.GetDataTableFlag() ? imTable : imNoTable);
        }
        break;
    case 6: {
        // Kept as a handle and not as a row, since the grid can be sorted or refilled while the
        // list is open.
        comboLayer_ = layer.GetHandle();
        QSignalBlocker blocker(TableCombo);
        TableCombo->clear();
        cLineType type;
        const LcHandle drawing = layer.GetDrawing();
        for (LcHandle h = type.First(drawing); h; h = type.Next(drawing)) {
            const QString name = type.GetName();
            // These two names make an entity take its line type from its layer or its block, so
            // they are not offered as a layer's own.
            if (name == QLatin1String("ByLayer") || name == QLatin1String("ByBlock"))
                continue;
            TableCombo->addItem(name, uint(h));
        }
        // The entries carry the handle as an unsigned integer, and the search uses the same type
        // so that the values compare equal. A line type that is not in the list gives -1, which
        // leaves the box without a selection.
        TableCombo->setCurrentIndex(TableCombo->findData(uint(layer.GetLinetype())));
        TableCombo->setGeometry(Table->visualItemRect(Table->item(row, 6)));
        TableCombo->show();
        TableCombo->showPopup();
        break;
    }
    default:
        break;
    }
}

// Ends the choice begun in column 6. The remembered handle is taken and cleared first, so each
// opening of the list serves for one change at most, even when the method returns early.
void TTFLayer::TableComboChange(int index)
{
    cLayer layer(comboLayer_);
    comboLayer_ = 0;
    TableCombo->hidePopup();
    TableCombo->hide();
    // The layer may have gone from the drawing while the list was open.
    if (!layer.GetHandle() || index < 0
        || FindTableObject(ActiveDrawing(), layer.GetName(), LC_OBJ_LAYER) != layer.GetHandle())
        return;
    layer.SetLinetype(LcHandle(TableCombo->itemData(index).toUInt()));
    // The row is looked up now and may be missing if the grid was refilled under another filter;
    // the layer then still has its new line type and just the cell update is skipped.
    if (const int row = LayerRow(layer.GetHandle()); row >= 0 && Table->item(row, 6)) {
        filling_ = true;
        Table->item(row, 6)->setText(LineTypeName(layer));
        filling_ = false;
    }
    if (V)
        V->Redraw();
    TableControlEditDone();
}

void TTFLayer::TableControlEditDone()
{
    platform::ShowInfo(QStringLiteral("Fin"), QString());
}

// Applies the chosen colour to the row stored by Table1ClickCell. Unlike the visible, locked and
// printable toggles, which end with a redraw, a colour change also calls Regen for the layer, and
// the redraw comes after it.
void TTFLayer::aeColorSelectColor(int32_t color)
{
    if (colorColumn_ != 3)
        return;
    cLayer layer(RowLayer(colorRow_));
    if (!layer.GetHandle())
        return;
    layer.SetColorValue(color);
    SetColorCell(colorRow_, color);
    RefreshRow(colorRow_);
    if (V) {
        V->Regen(layer.GetHandle());
        V->Redraw();
    }
}

// Clears the mark on every row before setting the new one, so at most one row carries the arrow. A
// row without an item in column 0 leaves the grid with no mark.
void TTFLayer::MarkCurrent(int row)
{
    for (int r = 0; r < Table->rowCount(); ++r)
        if (Table->item(r, 0))
            Table->item(r, 0)->setIcon(QIcon()), Table->item(r, 0)->setData(kImageRole, -1);
    if (QTableWidgetItem* item = Table->item(row, 0)) {
        item->setData(kImageRole, int(imCurrent));
        item->setIcon(LayerImage(imCurrent));
    }
}

// Runs after the cell already shows the typed text, and either renames the layer or puts the old
// name back. A row without a layer is ignored.
void TTFLayer::TableCellValidate(int row, int column, const QString& text)
{
    cLayer layer(RowLayer(row));
    if (column != 5 || !layer.GetHandle())
        return;
    if (text != layer.GetName()) {
        // The other rows, and the row's own name, count as shown.
        filling_ = true;
        // The old name goes back first, otherwise NameExists would find the typed text in this
        // very row. Renaming "Murs" to "Toits" restores "Murs", searches for "Toits", and then
        // either leaves "Murs" with a message or renames. Setting the text emits itemChanged,
        // which filling_ keeps from calling this method again.
        Table->item(row, 5)->setText(layer.GetName());
        const bool taken = NameExists(text);
        if (taken) {
            filling_ = false;
            platform::ShowInfo(QStringLiteral("Ce nom existe déjà"), QString());
        } else {
            layer.SetName(text);
            // The name is read back from the layer, so the cell shows what was really stored.
            Table->item(row, 5)->setText(layer.GetName());
            filling_ = false;
        }
    }
    // Done whether or not the name changed: the row gets its arrow when its layer is the drawing's
    // current one. No other row's mark is cleared here.
    if (lcPropGetHandle(layer.GetDrawing(), LC_PROP_DRW_LAYER) == layer.GetHandle()) {
        if (QTableWidgetItem* item = Table->item(row, 0)) {
            item->setData(kImageRole, int(imCurrent));
            item->setIcon(LayerImage(imCurrent));
        }
    }
}

void TTFLayer::TableFixedCellClick(int row)
{
    cLayer layer(RowLayer(row));
    if (!layer.GetHandle())
        return;
    layer.SetCurrent();
    MarkCurrent(row);
}

// A negative row means the header. For an unknown column the hint is left as it came in, empty
// from eventFilter, and no tooltip appears.
void TTFLayer::TableGridHint(int row, int column, QString& hint) const
{
    if (row < 0) {
        hint = QStringLiteral("Cliquez pour trier la colonne");
        return;
    }
    switch (column) {
    case 0:
        // The second line is the number of the layer's entities in the model space, counted each
        // time the hint is asked for, or 0 without a view.
        hint = QStringLiteral("Activee  le Layer\n")
               + QString::number(V ? cLayer(RowLayer(row)).CountEntities(V->GetModelSpace()) : 0);
        break;
    case 1: hint = QStringLiteral("Visibilité"); break;
    case 2: hint = QStringLiteral("Vérrouillage"); break;
    case 3: hint = QStringLiteral("Couleur du trait ou remplissage"); break;
    case 4: hint = QStringLiteral("Table de données associées"); break;
    case 5: hint = QStringLiteral("Nom du layer"); break;
    case 6: hint = QStringLiteral("Type de trait"); break;
    case 7: hint = QStringLiteral("Imprimable"); break;
    default: break;
    }
}

// Adds a layer under the first free name and appends its row without sorting, so the new row stays
// at the bottom and its number remains valid to the end of the method.
void TTFLayer::AjouteClick()
{
    const LcHandle drawing = ActiveDrawing();
    if (!drawing || ChangeRefusedDuringRun())
        return;
    int number = 1;
    // The first name has a space and the later ones an underscore. With "Nouveau 1" and
    // "Nouveau_2" in the grid, the loop stops at "Nouveau_3".
    QString name = QStringLiteral("Nouveau ") + QString::number(number);
    while (NameExists(name))
        name = QStringLiteral("Nouveau_") + QString::number(++number);
    cLayer layer;
    const LcHandle handle = layer.FindOrAdd(drawing, name, QStringLiteral("7"), 0, 0);
    if (!handle) {
        platform::ShowInfo(QStringLiteral("Impossible de créer le Layer : ") + name, QString());
        return;
    }
    // The trailing row is empty when the fill left one; otherwise a new one.
    int row = Table->rowCount() - 1;
    // The name cell tells whether the last row is in use, as FillRow sets it for every layer it
    // shows. FillRow then leaves a blank row below, which the next addition takes.
    if (row < 0 || Table->item(row, 5)) {
        Table->setRowCount(Table->rowCount() + 1);
        row = Table->rowCount() - 1;
    }
    filling_ = true;
    auto* first = new QTableWidgetItem;
    first->setFlags(first->flags() & ~Qt::ItemIsEditable);
    first->setData(kLayerRole, uint(handle));
    Table->setItem(row, 0, first);
    FillRow(row);
    filling_ = false;
    // The name cell becomes current, so the edit key can rename the new layer at once.
    Table->setCurrentCell(row, 5);
    if (V)
        V->Regen(handle);
}

void TTFLayer::SupprimeClick()
{
    if (RefusedDuringRun())
        return;
    // With no current row, currentRow is -1, RowLayer gives 0 and nothing happens; the blank row
    // ends the same way.
    cLayer layer(RowLayer(Table->currentRow()));
    if (!layer.GetHandle())
        return;
    // Read before the deletion, so the failure message does not depend on the wrapper afterwards.
    const QString name = layer.GetName();
    if (layer.Delete())
        FillTable();
    else
        platform::ShowInfo(QStringLiteral("Impossible de supprimer le Layer ") + name, QString());
}

// Empties the current row's layer but keeps the layer itself. The view is redrawn before the grid
// is refilled, and a failure leaves both as they were.
void TTFLayer::ViderClick()
{
    if (RefusedDuringRun())
        return;
    cLayer layer(RowLayer(Table->currentRow()));
    if (!layer.GetHandle())
        return;
    // The drawing's handle: the layer is emptied in every block.
    if (layer.Clear(layer.GetDrawing())) {
        if (V)
            V->Redraw();
        FillTable();
    } else {
        platform::ShowInfo(QStringLiteral("Impossible de vider le Layer : ") + layer.GetName(), QString());
    }
}

void TTFLayer::ddLayerDropDown()
{
    FillTable();
}

// Layers may have been added, renamed or deleted in the grid, so the tree is rebuilt when it
// closes.
void TTFLayer::ddLayerDropUp()
{
    FillTree();
    Refresh(1);
}

void TTFLayer::ResetGisLayers()
{
    // A new drawing has nothing isolated to restore.
    isolatedDrawing_ = 0;
    const LcHandle drawing = ActiveDrawing();
    if (!drawing)
        return;
    cLayer layer;
    // Layers of category 0 are passed over, and the flag is written only where it is set, so the
    // other layers are not touched.
    for (LcHandle h = layer.First(drawing); h; h = layer.Next(drawing))
        if (layer.GetGisType() != 0 && layer.GetDataTableFlag())
            layer.SetDataTableFlag(false);
}

// Returns a plain QWidget, so callers do not need the window's class. A given owner deletes the
// window through Qt's parent rule; with a null owner the caller has to.
QWidget* MakeLayerWindow(QWidget* owner)
{
    return new TTFLayer(owner);
}
