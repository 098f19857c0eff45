// Proto.cpp: the definitions editor's construction, the loading of the
// definitions, its tree and the listing of the active document.
#include "app/definitions/Proto.h"

#include "app/cadview/FormG.h"
#include "app/startup/UserFolders.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/DataString.h"
#include "drawing/wrappers/Entity.h"
#include "drawing/wrappers/TableObjects.h"
#include "platform/DialogParent.h"
#include "platform/Messages.h"

#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// Builds the window that shows the definitions drawing as a tree, next to a grid listing the
// entities of the active document. The constructor makes the actions, then the controls that use
// them, then two dialogs sharing one input panel. The first showing loads the definitions file
// into a drawing of its own; the tree is filled from that drawing's entities, one node per entity
// under the root of its kind, and layers the document lacks are copied into it on the way. The
// grid is filled separately, by its own button, from the model space of the document.
struct stRoot {
    const char* text;
    int data;
    int image;
    const char* plain;
};
// FillTree picks a root by its place in this array, while the second value is what the node
// carries as data. The two differ: "Textes" is at place 2 but carries 3. The last text names the
// plain entry put first under the root, and an image of -1 means no icon.
const std::array<stRoot, 4> kRoots{{{"Surfaces", 0, 14, "- Polygone -"},
                                    {"Linéaires", 1, 13, "- Polyligne -"},
                                    {"Textes", 3, 2, "- Texte -"},
                                    {"Cotations", 4, -1, "- Cotation -"}}};

struct stColumn {
    const char* header;
    int width;
};
// The number of columns of the grid comes from this array, so a column added here appears without
// a change in BuildControls.
const std::array<stColumn, 4> kGridColumns{{{"", 20}, {"Objet", 90}, {"Type", 38}, {"Proto", 143}}};

const QString kColorCaption = QStringLiteral("   Couleur    ");

} // namespace

// The numbers drawn here are the ones used in kRoots. Any other number gives a fully transparent
// 16 by 16 icon, not a null one.
QIcon ProtoImage(int image)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (image) {
    case 14: // a surface
        painter.setPen(QColor(0, 90, 0));
        painter.setBrush(QColor(120, 200, 120));
        painter.drawPolygon(QPolygon({QPoint(2, 13), QPoint(5, 3), QPoint(13, 2), QPoint(14, 12)}));
        break;
    case 13: // a line
        painter.setPen(QPen(QColor(0, 0, 160), 2));
        painter.drawPolyline(QPolygon({QPoint(1, 13), QPoint(6, 4), QPoint(10, 11), QPoint(15, 2)}));
        break;
    case 2: // a text
        painter.setPen(QColor(120, 0, 0));
        painter.setFont(QFont(QStringLiteral("Sans"), 11, QFont::Bold));
        painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("T"));
        break;
    default:
        break;
    }
    return QIcon(pixmap);
}

TFProto::TFProto(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FProto"));
    setWindowTitle(QStringLiteral("Définitions"));
    resize(916, 504);
    // The order matters: the buttons and menu entries of BuildControls take the actions made here,
    // and SetTypeIndex and the colour drawing need the controls to exist.
    BuildActions();
    BuildControls();
    BuildDialogs();
    SetTypeIndex(0);
    bProtoCouleurDrawButton();
}

TFProto::~TFProto()
{
    // The panels come back to the editor wherever they are shown; the
    // definitions drawing stays with the engine, which may be gone by now.
    panProtoDessin->setParent(this);
    // Both panels must be children of the editor again before it goes, since a panel left under
    // another parent would live and die with that parent.
    ProtoParam->setParent(this);
    Selection.Clear();
    // The global pointer is cleared only if it still names this editor; another one may have been
    // put there since.
    if (FProto == this)
        FProto = nullptr;
}

void TFProto::BuildActions()
{
    // Each action is a child of the editor and calls its handler through triggered, so a button
    // and a menu entry that share an action end in the same method.
    auto make = [this](QAction*& action, const char* name, const QString& caption, void (TFProto::*handler)()) {
        action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
    };
    make(ProtoPlus, "ProtoPlus", QStringLiteral("+"), &TFProto::ProtoPlusExecute);
    make(ProtoMoins, "ProtoMoins", QStringLiteral("-"), &TFProto::ProtoMoinsExecute);
    make(ProtoModif, "ProtoModif", QStringLiteral("Modif"), &TFProto::ProtoModifExecute);
    make(ProtoSelect, "ProtoSelect", QStringLiteral("ProtoSelect"), &TFProto::ProtoSelectExecute);
    make(ProtoAnnule, "ProtoAnnule", QStringLiteral("Annuler"), &TFProto::ProtoAnnuleExecute);
    ProtoAnnule->setToolTip(QStringLiteral("Annule la commande en cours"));
}

void TFProto::BuildControls()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter);

    // ---- The tree of definitions with its four buttons
    panProtoDessin = new QWidget(splitter);
    panProtoDessin->setObjectName(QStringLiteral("panProtoDessin"));
    auto* left = new QVBoxLayout(panProtoDessin);
    left->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    // Makes one button for an action. With caption the action's text is shown; without it the text
    // is painted into a 16 by 16 icon, because an icon-only button would show no text. ProtoAnnule
    // gets a cross, as its word wouldn't fit the square.
    auto glow = [this, buttons](QToolButton*& button, const char* name, QAction* action, bool caption) {
        button = new QToolButton(panProtoDessin);
        button->setObjectName(QString::fromLatin1(name));
        button->setDefaultAction(action);
        button->setToolButtonStyle(caption ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        if (!caption) {
            // The action's text drawn as the button's glyph.
            QPixmap glyph(16, 16);
            glyph.fill(Qt::transparent);
            QPainter painter(&glyph);
            painter.setFont(QFont(QStringLiteral("Sans"), 12, QFont::Bold));
            painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter,
                             action == ProtoAnnule ? QStringLiteral("×") : action->text());
            painter.end();
            action->setIcon(QIcon(glyph));
            // Set after the icon: a change of the default action makes the button take over the
            // action's properties again, its tooltip among them.
            button->setToolTip(action->toolTip().isEmpty() ? action->text() : action->toolTip());
        }
        buttons->addWidget(button);
    };
    glow(AdvGlowButton1, "AdvGlowButton1", ProtoPlus, false);
    glow(AdvGlowButton2, "AdvGlowButton2", ProtoMoins, false);
    glow(AdvGlowButton3, "AdvGlowButton3", ProtoModif, true);
    glow(AdvGlowButton4, "AdvGlowButton4", ProtoAnnule, false);
    buttons->addStretch();
    left->addLayout(buttons);
    TV = new QTreeWidget(panProtoDessin);
    TV->setObjectName(QStringLiteral("TV"));
    TV->setHeaderHidden(true);
    TV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TV->setSelectionBehavior(QAbstractItemView::SelectRows);
    TV->setSelectionMode(QAbstractItemView::SingleSelection);
    TV->setAutoExpandDelay(300);
    // Without this policy the tree wouldn't emit customContextMenuRequested, on which the popup
    // menu below depends.
    TV->setContextMenuPolicy(Qt::CustomContextMenu);
    left->addWidget(TV);
    connect(TV, &QTreeWidget::itemClicked, this, [this] { ProtoSelectExecute(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char* name, const QString& text, QAction* action) {
        QAction* entry = PopupMenu1->addAction(text);
        entry->setObjectName(QString::fromLatin1(name));
        // The entry has its own wording, so it can't be the action itself ("+" against "Ajouter");
        // it passes its click on to that action.
        connect(entry, &QAction::triggered, action, &QAction::trigger);
    };
    item("Ajouter1", QStringLiteral("Ajouter"), ProtoPlus);
    item("Supprimer1", QStringLiteral("Supprimer"), ProtoMoins);
    item("Modifier1", QStringLiteral("Modifier"), ProtoModif);
    connect(TV, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(TV->viewport()->mapToGlobal(at)); });

    // ---- The listing of the document
    ProtoParam = new QGroupBox(QStringLiteral("Paramétage du prototype"), splitter);
    ProtoParam->setObjectName(QStringLiteral("ProtoParam"));
    // The editor watches this panel and, further down, the grid for the mouse coming in;
    // eventFilter tells them apart by their addresses.
    ProtoParam->installEventFilter(this);
    auto* right = new QVBoxLayout(ProtoParam);
    auto* tools = new QHBoxLayout;
    AdvToolBarButton2 = new QToolButton(ProtoParam);
    AdvToolBarButton2->setObjectName(QStringLiteral("AdvToolBarButton2"));
    AdvToolBarButton2->setText(QStringLiteral("Charger"));
    connect(AdvToolBarButton2, &QToolButton::clicked, this, &TFProto::AdvToolBarButton2Click);
    AdvToolBarButton1 = new QToolButton(ProtoParam);
    AdvToolBarButton1->setObjectName(QStringLiteral("AdvToolBarButton1"));
    AdvToolBarButton1->setText(QStringLiteral("Ouvrir"));
    tools->addWidget(AdvToolBarButton2);
    tools->addWidget(AdvToolBarButton1);
    tools->addStretch();
    right->addLayout(tools);
    Table = new QTableWidget(1, int(kGridColumns.size()), ProtoParam);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->hide();
    Table->verticalHeader()->setDefaultSectionSize(20);
    Table->horizontalHeader()->setMinimumSectionSize(16); // before the widths: 20 must hold
    for (int c = 0; c < int(kGridColumns.size()); ++c) {
        Table->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kGridColumns[c].header)));
        Table->setColumnWidth(c, kGridColumns[c].width);
    }
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->installEventFilter(this);
    right->addWidget(Table);

    splitter->addWidget(panProtoDessin);
    splitter->addWidget(ProtoParam);
    splitter->setSizes({360, 556});

    // ---- The input panel of both dialogs
    panProto = new QWidget(this);
    panProto->setObjectName(QStringLiteral("panProto"));
    panProto->hide();
    auto* input = new QGridLayout(panProto);
    input->addWidget(new QLabel(QStringLiteral("Libellé"), panProto), 0, 0, 1, 2);
    aeLayer = new QLineEdit(panProto);
    aeLayer->setObjectName(QStringLiteral("aeLayer"));
    aeLayer->setPlaceholderText(QStringLiteral("libellé du Modèle"));
    input->addWidget(aeLayer, 1, 0, 1, 2);
    rgType = new QGroupBox(QStringLiteral("Type"), panProto);
    rgType->setObjectName(QStringLiteral("rgType"));
    rgType->setToolTip(QStringLiteral("Indiquez le Type d'élément"));
    auto* types = new QHBoxLayout(rgType);
    rgTypeItems = new QButtonGroup(rgType);
    int id = 0;
    for (const char* text : {"Surfacique", "Linéaire"}) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), rgType);
        // The ids follow the order of the texts, 0 for "Surfacique" and 1 for "Linéaire";
        // TypeIndex and SetTypeIndex work with these ids.
        radio->setObjectName(QStringLiteral("rgType%1").arg(id));
        rgTypeItems->addButton(radio, id++);
        types->addWidget(radio);
    }
    input->addWidget(rgType, 2, 0, 1, 2);
    bProtoCouleur = new QPushButton(kColorCaption, panProto);
    bProtoCouleur->setObjectName(QStringLiteral("bProtoCouleur"));
    bProtoCouleur->setToolTip(QStringLiteral("Couleur"));
    connect(bProtoCouleur, &QPushButton::clicked, this, &TFProto::bProtoCouleurClick);
    bColor = new QPushButton(kColorCaption, panProto);
    bColor->setObjectName(QStringLiteral("bColor"));
    bColor->setToolTip(QStringLiteral("Couleur"));
    bColor->setFlat(true);
    bColor->setMinimumWidth(160);
    input->addWidget(bProtoCouleur, 3, 0);
    input->addWidget(bColor, 3, 1);
}

void TFProto::BuildDialogs()
{
    // Each dialog is made with nothing but its OK and Cancel buttons. Its layout must remain a
    // QVBoxLayout, because RunInputDialog casts it to that type and inserts the input panel above
    // the buttons.
    auto make = [this](QDialog*& dialog, const char* name) {
        dialog = new QDialog(this);
        dialog->setObjectName(QString::fromLatin1(name));
        dialog->setWindowTitle(QStringLiteral("Ajout d'une définition"));
        auto* layout = new QVBoxLayout(dialog);
        auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        box->setObjectName(QStringLiteral("buttons"));
        connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        layout->addWidget(box);
    };
    make(InputProto, "InputProto");
    make(iModifProto, "iModifProto");
}

void TFProto::RunInputDialog(QDialog* dialog, void (TFProto::*handler)(int))
{
    auto* layout = static_cast<QVBoxLayout*>(dialog->layout());
    // Inserting at place 0 puts the panel above the buttons and makes it a child of the dialog. It
    // was hidden explicitly, so it has to be shown explicitly too.
    layout->insertWidget(0, panProto);
    panProto->show();
    const int result = platform::ExecModal(*dialog);
    // Taking the widget out of the layout doesn't change its parent, hence the setParent that
    // follows. The panel is back in the editor before the handler runs, so a handler that starts
    // the other dialog finds it free. The handler receives 1 for OK and 2 for any other way of
    // closing.
    layout->removeWidget(panProto);
    panProto->hide();
    panProto->setParent(this);
    (this->*handler)(result == QDialog::Accepted ? 1 : 2);
}

void TFProto::showEvent(QShowEvent* event)
{
    // LoadPrototypes stores the name it is given, so once a name is known a later showing doesn't
    // load again and the tree is kept.
    if (FileName.isEmpty())
        LoadPrototypes(DefinitionsFile());
    QWidget::showEvent(event);
}

bool TFProto::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        if (watched == ProtoParam)
            ProtoParamMouseEnter();
        else if (watched == Table)
            TableMouseEnter();
    }
    // The entry of the mouse is only observed: the event is passed on, so the panel and the grid
    // still get it.
    return QWidget::eventFilter(watched, event);
}

void TFProto::TableMouseEnter()
{
    Table->setFocus();
}

int TFProto::TypeIndex() const
{
    // The id is -1 when neither radio button is checked.
    return rgTypeItems->checkedId();
}

void TFProto::SetTypeIndex(int index)
{
    // An index without a button, such as -1, means no choice at all and goes on to the clearing
    // below.
    if (QAbstractButton* button = rgTypeItems->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // buttons are cleared and put back afterwards.
    rgTypeItems->setExclusive(false);
    for (QAbstractButton* button : rgTypeItems->buttons())
        button->setChecked(false);
    rgTypeItems->setExclusive(true);
}

LcHandle TFProto::DefinitionsBlock() const
{
    return Definitions.GetBlock539();
}

// ---- Loading and the tree

int TFProto::LoadPrototypes(const QString& fileName)
{
    // An empty name means the file already known. A different name drops the Loaded mark and so
    // forces a new load; the same name again returns 1 at once and leaves drawing and tree
    // untouched.
    if (!fileName.isEmpty()) {
        if (fileName != FileName)
            Loaded = 0;
        FileName = fileName;
    }
    if (Loaded)
        return 1;
    // This check comes before anything is released, so when the file can't be found the drawing
    // and the tree of the last load stay as they were.
    if (FileName.isEmpty() || !QFileInfo(FileName).isFile())
        return 0;
    // Holds for the rest of the method, so deleting the old drawing, loading and filling the tree
    // all run under it.
    const cEngineEventsOff eventsOff;
    // The drawing of what was loaded before (or the empty one made with the
    // editor) goes with the engine's other drawings.
    Selection.Clear();
    // The selection is emptied first because it may hold entities of the drawing deleted here. The
    // wrapper then gets a new drawing, and the file is loaded into that one.
    if (Definitions.GetHandle() != 0)
        lcDeleteDrawing(Definitions.GetHandle());
    Definitions = cDrw();
    lcDrwLoad(Definitions.GetHandle(), FileName, nullptr, 0);
    FillTree();
    Loaded = 1;
    return 1;
}

QTreeWidgetItem* TFProto::AddNode(QTreeWidgetItem* parent, const QString& text, qint64 data, int image)
{
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(TV);
    node->setText(0, text);
    // The data is a 64-bit number so that an entity handle fits; the roots store their small code
    // in the same role and the plain entries store -1.
    node->setData(0, kDataRole, data);
    node->setData(0, kImageRole, image);
    if (image >= 0)
        node->setIcon(0, ProtoImage(image));
    return node;
}

void TFProto::FillTree()
{
    // Clearing the tree deletes its nodes, so no pointer to a node from before a call may be used
    // after it.
    TV->clear();
    std::array<QTreeWidgetItem*, 4> roots{};
    for (std::size_t i = 0; i < kRoots.size(); ++i) {
        roots[i] = AddNode(nullptr, QString::fromUtf8(kRoots[i].text), kRoots[i].data, kRoots[i].image);
        // Put in before the entities, so the plain entry is always the first child of its root;
        // its -1 tells it apart from an entry with a handle.
        AddNode(roots[i], QString::fromUtf8(kRoots[i].plain), -1, -1);
    }
    Selection.Clear();
    Selection.SelectBlock(DefinitionsBlock(), 0, false, true);
    // Without a document the tree is still filled; only the copying of layers and the redraw at
    // the end are left out.
    const LcHandle document = V ? V->GetDrawing() : 0;
    for (int32_t i = 0; i < Selection.Count(); ++i) {
        const cEnt entity(Selection.Item(i));
        cLayer layer(entity.GetLayer());
        // Across by name: no handle of one drawing goes into the other. A
        // layer the drawing has already (a class layer of a reading, a
        // layer the user changed) keeps its own look and data.
        if (document != 0 && FindTableObject(document, layer.GetName(), LC_OBJ_LAYER) == 0)
            cLayer().CopyTo(document, layer.GetHandle());
        QTreeWidgetItem* root = nullptr;
        // A polyline goes under "Surfaces" when its class is 1 and under "Linéaires" otherwise, so
        // a polyline of class 4 is still a line. Among the other entities only class 4 is listed,
        // under "Textes"; the rest get no node, though their layers have been copied by then.
        if (entity.GetType() == LC_ENT_POLYLINE)
            root = entity.GetGeomClass() == 1 ? roots[0] : roots[1];
        else if (entity.GetGeomClass() == 4)
            root = roots[2];
        if (root)
            AddNode(root, layer.GetName(), qint64(entity.Handle()), -1);
    }
    for (QTreeWidgetItem* root : roots)
        root->setExpanded(true);
    if (V)
        V->Regen(0);
}

bool TFProto::NameExists(const QString& name) const
{
    // Only the name asked for is trimmed; the comparison is exact, so "Mur" and "mur" are two
    // names. The drawing itself is searched, not the tree.
    const QString wanted = name.trimmed();
    const LcHandle block = DefinitionsBlock();
    for (LcHandle e = lcBlockGetFirstEnt(block); e != 0; e = lcBlockGetNextEnt(block, e))
        if (cLayer(cEnt(e).GetLayer()).GetName() == wanted)
            return true;
    return false;
}

bool TFProto::SaveDefinitions()
{
    // The switch is off just for the save and is put on again before the result is looked at, so a
    // failed save doesn't leave it off.
    lcPropPutBool(0, LC_PROP_G_SWITCH_23, false);
    const bool written = lcDrwSave(Definitions.GetHandle(), FileName, 1, 0) != 0;
    lcPropPutBool(0, LC_PROP_G_SWITCH_23, true);
    if (!written)
        platform::ShowError(QStringLiteral("Erreur à l'écriture de :") + FileName);
    return written;
}

// ---- The colour button

QString TFProto::ShownColorText() const
{
    if (!V)
        return QString();
    const cDrw document(V->GetDrawing());
    const QString text = document.GetName();
    // These two words name no colour of their own, so the colour of the current layer is answered
    // for them, whatever their case.
    if (text.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0)
        return cLayer(document.GetCurrentLayer()).GetColor();
    return text;
}

void TFProto::bProtoCouleurDrawButton()
{
    if (!V)
        return;
    const cDrw document(V->GetDrawing());
    const QString text = document.GetName();
    // For "ByLayer" the swatch takes the colour of the current layer, while the caption set at the
    // end keeps the word itself.
    const int32_t colour = text.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0
                               ? ColorTextToInt(cLayer(document.GetCurrentLayer()).GetColor())
                               : ColorTextToInt(text);
    // A swatch 18 pixels wide, 3 pixels inside the button's top, bottom and left.
    const QSize size = bProtoCouleur->iconSize().expandedTo(QSize(18, 12));
    QPixmap swatch(18, size.height());
    // Red is in the lowest byte, then green, then blue: 255 paints a red swatch and 65280 a green
    // one.
    swatch.fill(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    bProtoCouleur->setIcon(QIcon(swatch));
    bProtoCouleur->setIconSize(swatch.size());
    bColor->setText(QStringLiteral("    ") + text);
}

void TFProto::bProtoCouleurClick()
{
    if (V)
        lcWndExeCommand(V->GetWindow(), 503, 0);
    // Drawn again whether or not the command ran, so the button follows the state of the document
    // at that moment.
    bProtoCouleurDrawButton();
}

// ---- The listing of the document

void TFProto::AdvToolBarButton2Click()
{
    // The loaded drawing replaces the document's, as the CAD view window's
    // "Ouvrir" does.
    if (!V || RefusedDuringRun() || (G && !G->MayReplaceDrawing()))
        return;
    // Only a non-zero answer is reported as a replaced drawing. The grid is filled in both cases;
    // after a load that didn't happen it simply lists the current document again.
    if (lcDrwLoad(V->GetDrawing(), QStringLiteral("<Dialog>"), this, V->GetWindow()) != 0 && G)
        G->DrawingReplaced();
    // The window keeps its title "Définitions": the file loaded is the
    // document's, which the main window's caption names.
    FillGrid();
}

void TFProto::FillGrid()
{
    // The spans of the heading rows go first, since they would otherwise still cover cells of the
    // new rows. What remains is a single row, and takeItem hands its items over, so they are
    // deleted here; without a document the grid stays like this.
    Table->clearSpans();
    Table->setRowCount(1);
    for (int c = 0; c < Table->columnCount(); ++c)
        delete Table->takeItem(0, c);
    if (!V)
        return;
    // One row per entity of the model space, in order: its type name under
    // "Objet" (the handle beside it) and its definition code under "Proto".
    struct stRow {
        QString type;
        LcHandle entity;
        QString code;
    };
    std::vector<stRow> rows;
    const LcHandle model = V->GetModelSpace();
    for (LcHandle e = lcBlockGetFirstEnt(model); e != 0; e = lcBlockGetNextEnt(model, e)) {
        const cEnt entity(e);
        // The code comes from the entity's "PRO" data; where that is empty, the number from
        // GetInt3001 stands in, written as text.
        QString code = EntGetXData(e, QStringLiteral("PRO"));
        if (code.isEmpty())
            code = QString::number(entity.GetInt3001());
        rows.push_back({entity.GetTypeName(), e, code});
    }
    // Grouped on the type: a heading row per type, its entities below in
    // their order.
    std::stable_sort(rows.begin(), rows.end(), [](const stRow& a, const stRow& b) { return a.type < b.type; });
    Table->setRowCount(0);
    QString group;
    for (const stRow& row : rows) {
        // The test for an empty table is needed beside the change of type: group starts empty, so
        // a first type with an empty name would otherwise get no heading.
        if (Table->rowCount() == 0 || row.type != group) {
            group = row.type;
            const int heading = Table->rowCount();
            Table->insertRow(heading);
            auto* cell = new QTableWidgetItem(group);
            QFont bold = cell->font();
            bold.setBold(true);
            cell->setFont(bold);
            cell->setBackground(palette().alternateBase());
            Table->setItem(heading, kObjectColumn, cell);
            // The heading spans from its own column to the last one, so its text isn't cut at the
            // width of "Objet".
            Table->setSpan(heading, kObjectColumn, 1, Table->columnCount() - kObjectColumn);
        }
        const int r = Table->rowCount();
        Table->insertRow(r);
        auto* type = new QTableWidgetItem(row.type);
        // The handle is kept on the type cell of entity rows only; a heading has none, which tells
        // the two kinds of row apart.
        type->setData(kEntityRole, qint64(row.entity));
        Table->setItem(r, kObjectColumn, type);
        Table->setItem(r, kCodeColumn, new QTableWidgetItem(row.code));
    }
    // One empty row closes the list, so three entities of two types make six rows: two headings,
    // three entities and this one. An empty model space shows this row alone.
    Table->insertRow(Table->rowCount());
}

cDefinitionsEditor* MakeDefinitionsEditor(QWidget* owner)
{
    // The editor is handed out through its interface; an owner given here becomes its Qt parent
    // and deletes it with itself.
    return new TFProto(owner);
}
