// FKML.cpp: the window "Paramétrage Export KML": its controls, the layer
// table with its editors, hints and colour selector, the .KNI files, the
// source system and the export run.
#include "export_other/kml/FKML.h"

#include "export_other/kml/FWImage.h"

#include "drawing/common/CoordConversion.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/WorkspaceServices.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/ConceptualModel.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/Reader.h"
#include "edigeo/RefSystems.h"
#include "platform/DialogParent.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/Shell.h"
#include "platform/WindowPlace.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// Lets the user set, layer by layer, how the drawing goes to a KML or KMZ file, then runs that
// export. FillLayerTable takes the layers for which the reader knows a class, completes each from
// the Settings file and has SetRow write it into the grid; Rows reads the grid back for saving and
// for RunKmlExport. In between, the grid cells are the only store of the user's choices: texts in
// the cells, and layer handle, visibility and colours under kObjectRole. Settings must therefore
// exist before a fill, and a fill discards edits that were not saved.
TFKML* FKML = nullptr;

// Colours are packed as 0x00BBGGRR, with red in the low byte: 0x0066FF is red 255, green 102, blue
// 0, an orange. An entry's index here plus one is its index in aeColor, which starts with
// "Automatique".
const stKmlPaletteColour kKmlPalette[40] = {
    {0x000000, "Noir"},          {0x003399, "Brun"},          {0x003333, "Vert olive"},   {0x003300, "Vert foncé"},
    {0x663300, "Bleu-vert foncé"}, {0x800000, "Bleu foncé"},  {0x993333, "Indigo"},       {0x333333, "Gris 80 %"},
    {0x000080, "Rouge foncé"},   {0x0066FF, "Orange"},        {0x008080, "Jaune foncé"},  {0x008000, "Vert"},
    {0x808000, "Bleu-vert"},     {0xFF0000, "Bleu"},          {0x996666, "Bleu-gris"},    {0x808080, "Gris 50 %"},
    {0x0000FF, "Rouge"},         {0x0099FF, "Orange clair"},  {0x00CC99, "Citron vert"},  {0x669933, "Vert marin"},
    {0xCCCC33, "Aqua"},          {0xFF6633, "Bleu clair"},    {0x800080, "Violet"},       {0x969696, "Gris 40 %"},
    {0xFF00FF, "Rose"},          {0x00CCFF, "Or"},            {0x00FFFF, "Jaune"},        {0x00FF00, "Vert vif"},
    {0xFFFF00, "Turquoise"},     {0xFFCC00, "Bleu ciel"},     {0x663399, "Prune"},        {0xC0C0C0, "Gris 25 %"},
    {0xCC99FF, "Rose pâle"},     {0x99CCFF, "Brun clair"},    {0x99FFFF, "Jaune clair"},  {0xCCFFCC, "Vert clair"},
    {0xFFFFCC, "Turquoise clair"}, {0xFFCC99, "Bleu pâle"},   {0xFF99CC, "Lavande"},      {0xFFFFFF, "Blanc"},
};

namespace {

// Filters are pairs of shown text and pattern separated by bars. BitBtn3Click takes filter index 2
// as the choice of KMZ, so the order of the two pairs matters.
const QString kSaveFilter = QStringLiteral("Fichiers KML (*.KML)|*.KML|Fichier compresse *.KMZ|*.KMZ");
const QString kOpenSettingsFilter = QStringLiteral("Table de transfert KML (*.KNIi)|*.KNI");
const QString kSaveSettingsFilter = QStringLiteral("Table de transfert KML (*.KNI)|*.KNI");
constexpr int32_t kSilver = 12632256; // 0x00C0C0C0
// Holds what a cell means but does not show as text: the layer handle in kcLayerObject, 0 or 1 in
// kcVis, a packed colour in kcCoul and kcFond. A cell without data under this role belongs to no
// layer or has no such value.
constexpr int kObjectRole = Qt::UserRole;

// Indexed by column, as are kWidths and kHints: adding or moving a column means changing all three
// together with the kc constants.
const char* const kHeaders[kKmlColumnCount] = {"",      "Ok",     "Vis",   "Layer",  "Libellé", "Couleur",
                                               "Epais.", "Fond", "Opac.", "Champs", "Icone"};
const int kWidths[kKmlColumnCount] = {40, 25, 25, 200, 80, 40, 40, 40, 40, 200, 150};

const char* const kHints[kKmlColumnCount] = {
    "",
    "Cochez la case pour tranférer les données",
    "Visibilité au chargement",
    "Nom du layer",
    "Indiquez les attributs à afficher pour l'objet",
    "Sélectionnez la couleur du trait",
    "Indiquez l'épaissuer du trait (0 a 50)",
    "Sélectionnez la couleur de fond pour les surfaciques",
    "Précisez l'opacité de la trame (0 aucune trame a 100)",
    "Donnez la liste des attributs à transférer",
    "Sélectionnez une icone pour les ponctuels",
};

// Answers the widget with its own type, so that creating, naming and assigning fit in one
// expression.
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QColor FromPacked(int32_t colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The reverse of FromPacked; alpha is dropped. Red 255, green 102, blue 0 gives 255 + 102 * 256 =
// 26367, which is 0x0066FF.
int32_t ToPacked(const QColor& colour)
{
    return int32_t(colour.red()) | int32_t(colour.green()) << 8 | int32_t(colour.blue()) << 16;
}

// The image of a class's geometry kind (2 point, 3 line, 4 surface, 5 text);
// -1 for the others.
int KindImage(int kind)
{
    switch (kind) {
    case 2: return 5;
    case 3: return 3;
    case 4: return 2;
    case 5: return 4;
    default: return -1;
    }
}

// The window's image list, drawn once.
std::vector<QPixmap> MakeImages()
{
    // The position is the meaning: SetRow picks 0 or 1 from the visibility flag, and KindImage
    // answers 2 to 5. A new image belongs at the end, with the loop bound raised, or those indexes
    // shift.
    std::vector<QPixmap> images;
    for (int i = 0; i < 6; ++i) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        switch (i) {
        case 0: // hidden: an empty eye
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(2, 5, 12, 6));
            p.drawLine(QPointF(3, 13), QPointF(13, 3));
            break;
        case 1: // shown: an eye
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(2, 5, 12, 6));
            p.setBrush(QColor(30, 90, 200));
            p.drawEllipse(QRectF(6, 6, 4, 4));
            break;
        case 2: // surface
            p.setBrush(QColor(230, 180, 80));
            p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(5, 3), QPointF(13, 4), QPointF(14, 13)}));
            break;
        case 3: // line
            p.setPen(QPen(QColor(200, 40, 40), 2));
            p.drawPolyline(QPolygonF({QPointF(2, 13), QPointF(6, 5), QPointF(10, 11), QPointF(14, 3)}));
            break;
        case 4: { // text
            QFont font = p.font();
            font.setPixelSize(13);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
            break;
        }
        case 5: // point
            p.setBrush(QColor(40, 140, 40));
            p.drawEllipse(QRectF(5, 5, 6, 6));
            break;
        }
        images.push_back(pixmap);
    }
    return images;
}

QIcon SwatchIcon(int32_t colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(FromPacked(colour));
    QPainter p(&pixmap);
    // The darker outline keeps pale swatches such as white visible against the list. The one-pixel
    // pen makes a rectangle of 13 cover pixels 0 to 13, the full 14.
    p.setPen(FromPacked(kSilver).darker(130));
    p.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

// Editors of the drop-down and spin cells, and the colour rectangles.
class cKmlCellDelegate : public QStyledItemDelegate {
public:
    // The table becomes the parent and so deletes the delegate; window.Table must already be set
    // when this runs.
    explicit cKmlCellDelegate(TFKML& window) : QStyledItemDelegate(window.Table), window_(window) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // TableGetEditorType writes the bounds only when it answers Spin, so they are read in that
        // case alone.
        int minimum = 0, maximum = 0;
        switch (window_.TableGetEditorType(index.row(), index.column(), &minimum, &maximum)) {
        case KmlEditor::DropDown: {
            auto* combo = new QComboBox(parent);
            // ListItems is shared by all rows. TableClickCell fills it for the clicked row before
            // it starts the edit, because the list is copied into the editor here.
            combo->addItems(window_.ListItems);
            return combo;
        }
        case KmlEditor::Spin: {
            auto* spin = new QSpinBox(parent);
            spin->setRange(minimum, maximum);
            return spin;
        }
        default:
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // A text missing from the list gives index -1, which leaves the combo with nothing
        // selected.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(combo->findText(index.data().toString()));
        else if (auto* spin = qobject_cast<QSpinBox*>(editor))
            spin->setValue(index.data().toString().toInt());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            model->setData(index, combo->currentText());
        else if (auto* spin = qobject_cast<QSpinBox*>(editor))
            model->setData(index, QString::number(spin->value()));
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const int column = index.column();
        // The rectangle is painted after the base class has drawn background and selection, which
        // would otherwise cover it. Rows without a layer carry no colour and keep an empty cell.
        const QVariant colour = index.data(kObjectRole);
        if ((column != kcCoul && column != kcFond) || !colour.isValid())
            return;
        painter->save();
        painter->setPen(FromPacked(kSilver));
        painter->setBrush(FromPacked(colour.toInt()));
        // The outline pen adds one pixel at the right and the bottom, so taking 4 off there and 3
        // at the left and the top leaves an even margin: a 40 by 20 area shows a 34 by 14 box.
        painter->drawRect(option.rect.adjusted(3, 3, -4, -4));
        painter->restore();
    }

private:
    TFKML& window_;
};

// A file dialog of the window.
platform::FileDialogAnswer AskFile(platform::FileDialogKind kind, const QString& title, const QString& folder,
                                   const QString& fileName, const QString& filter)
{
    platform::FileDialogRequest request;
    request.kind = kind;
    request.title = title;
    request.initialFolder = folder;
    request.fileName = fileName;
    request.filter = filter;
    // The question about replacing a file makes sense only when saving, so it follows from the
    // kind and callers cannot set it.
    request.overwritePrompt = kind == platform::FileDialogKind::Save;
    return platform::ShowFileDialog(request);
}

} // namespace

// The status bar before each layer's folder.
class TFKML::cWindowSteps : public cKmlSteps {
public:
    explicit cWindowSteps(TFKML& window) : window_(window) {}
    void Layer(const QString& name) override
    {
        window_.stBar->showMessage(QStringLiteral("Transfert : ") + name);
        // The export runs inside one click handler, so nothing returns to the event loop between
        // layers; repaint() draws the text at once. User input is held back while the other events
        // are handled, or a click could change the table or start something else in the middle of
        // the run.
        window_.stBar->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    TFKML& window_;
};

// ---- Construction

TFKML::TFKML(cEDIGEO* reader, QWidget* owner) : QDialog(owner), Reader(reader)
{
    setObjectName(QStringLiteral("FKML"));
    setWindowTitle(QStringLiteral("Paramétrage Export KML"));
    // The order counts: SetRow needs Images and the Table, and ConnectHandlers needs the widgets
    // of both Build methods. Settings is set before the reading is followed, because the callback
    // fills the table from it.
    Images = MakeImages();
    BuildControls();
    BuildDialogs();
    ConnectHandlers();
    Settings = std::make_unique<platform::IniFile>(KmlDefaultSettingsPath());
    resize(1000, 560);
    // The rows are the class layers of the reading: a Reset takes them with
    // the drawing, a reading adds to them. Hidden, the window lists nothing
    // until it is shown again.
    if (cEDIGEO* reader = ReaderInUse())
        FollowReading(reader->Notice, this, [this] { FillLayerTable(); }, [this] {
            // The single row left has no items at all, unlike the blank row that SetRow writes.
            // This is why methods that read a cell must allow for a null item.
            Table->clearContents();
            Table->setRowCount(1);
            // Clearing the flag makes the next showEvent run FormShow again, which refills both
            // the system list and the table.
            Shown = false;
        });
}

TFKML::~TFKML()
{
    // Only the window that the global pointer designates may clear it; another window's pointer is
    // left alone.
    if (FKML == this)
        FKML = nullptr;
}

void TFKML::BuildControls()
{
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    Button2 = Named(new QPushButton(QStringLiteral("Ouvrir une table "), this), "Button2");
    Button1 = Named(new QPushButton(QStringLiteral("Enregistrer  la Table"), this), "Button1");
    Label1 = Named(new QLabel(this), "Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    top->addWidget(Button2);
    top->addWidget(Button1);
    top->addWidget(Label1, 1);
    auto* systemLabel = new QLabel(QStringLiteral("Système de coordonnées"), this);
    cbSysSource = Named(new QComboBox(this), "cbSysSource");
    cbSysSource->setMinimumWidth(380);
    // Long system names would otherwise widen the combo, and the window with it; the width now
    // follows the minimum set above.
    cbSysSource->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    systemLabel->setBuddy(cbSysSource);
    top->addWidget(systemLabel);
    top->addWidget(cbSysSource);
    layout->addLayout(top);

    Table = Named(new QTableWidget(0, kKmlColumnCount, this), "Table");
    QStringList headers;
    for (const char* header : kHeaders)
        headers.append(QString::fromUtf8(header));
    Table->setHorizontalHeaderLabels(headers);
    // The widths given, widened where a header would be clipped.
    const QFontMetrics metrics(Table->horizontalHeader()->font());
    for (int c = 0; c < kKmlColumnCount; ++c)
        Table->setColumnWidth(c, std::max(kWidths[c], metrics.horizontalAdvance(headers[c]) + 14));
    Table->verticalHeader()->setVisible(false);
    Table->verticalHeader()->setDefaultSectionSize(20);
    // cellEntered is emitted without a pressed button only when tracking is on, and TableGridHint
    // depends on it.
    Table->setMouseTracking(true);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                           | QAbstractItemView::EditKeyPressed);
    // setItemDelegate does not take ownership; the delegate lives as long as the table because the
    // table is its parent.
    Table->setItemDelegate(new cKmlCellDelegate(*this));
    layout->addWidget(Table, 1);

    // The colour selector lives over the table, shown in a cell on demand.
    aeColor = Named(new QComboBox(Table->viewport()), "aeColor");
    // Being a child of the viewport, the combo can use visualItemRect as its geometry without
    // conversion. The order of its entries is fixed: 0 is "Automatique", 1 to 40 are the palette
    // with the packed colour as data, and the last, 41, opens the colour dialog. aeColorSelect
    // tells them apart by index.
    aeColor->addItem(QStringLiteral("Automatique"));
    for (const stKmlPaletteColour& colour : kKmlPalette)
        aeColor->addItem(SwatchIcon(colour.Colour), QString::fromUtf8(colour.Name), colour.Colour);
    aeColor->addItem(QStringLiteral("Plus de couleurs ..."));
    aeColor->setVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn2 = Named(new QPushButton(QStringLiteral("Annuler"), this), "BitBtn2");
    BitBtn3 = Named(new QPushButton(QStringLiteral("Transfert"), this), "BitBtn3");
    BitBtn3->setToolTip(QStringLiteral("Transfert du dessin dans fichier KML"));
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    layout->addLayout(buttons);

    stBar = Named(new QStatusBar(this), "stBar");
    stBar->setSizeGripEnabled(false);
    layout->addWidget(stBar);
}

void TFKML::BuildDialogs()
{
    // Both dialogs are made once and kept as children of the window, so the title and the info
    // typed for one export are still there when the dialog opens again.
    inpTitre = Named(new QDialog(this), "inpTitre");
    inpTitre->setWindowTitle(QStringLiteral("Information sur les données transférées"));
    auto* titleForm = new QFormLayout(inpTitre);
    aeTitre = Named(new QLineEdit(QStringLiteral("COMMUNE"), inpTitre), "aeTitre");
    aeInfo = Named(new QLineEdit(inpTitre), "aeInfo");
    aeTitre->setMinimumWidth(280);
    titleForm->addRow(QStringLiteral("Titre "), aeTitre);
    titleForm->addRow(QStringLiteral("Info"), aeInfo);
    auto* titleButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, inpTitre);
    titleForm->addRow(titleButtons);
    inpTitre->setMinimumWidth(platform::TitleBarWidth(*inpTitre));
    connect(titleButtons, &QDialogButtonBox::accepted, inpTitre, &QDialog::accept);
    connect(titleButtons, &QDialogButtonBox::rejected, inpTitre, &QDialog::reject);

    // The list stays empty here; TableClickCell refills it with the attributes of the clicked row
    // at each use.
    inpAtt = Named(new QDialog(this), "inpAtt");
    inpAtt->setWindowTitle(QStringLiteral("Attributs à transférer"));
    auto* attLayout = new QVBoxLayout(inpAtt);
    attLayout->addWidget(new QLabel(QStringLiteral("Sélectionnez les attributs à transférer"), inpAtt));
    ckTout = Named(new QCheckBox(QStringLiteral("Tout/Aucun"), inpAtt), "ckTout");
    cklAtt = Named(new QListWidget(inpAtt), "cklAtt");
    attLayout->addWidget(ckTout);
    attLayout->addWidget(cklAtt, 1);
    auto* attButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, inpAtt);
    attLayout->addWidget(attButtons);
    connect(attButtons, &QDialogButtonBox::accepted, inpAtt, &QDialog::accept);
    connect(attButtons, &QDialogButtonBox::rejected, inpAtt, &QDialog::reject);
    inpAtt->resize(280, 360);
}

void TFKML::ConnectHandlers()
{
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // activated comes only from a choice by the user. The calls to setCurrentIndex in FormShow and
    // cbSysSourceChange therefore do not lead back into the handler, and aeColor relies on the
    // same when TableClickCell preselects a colour.
    connect(cbSysSource, &QComboBox::activated, this, [this] { cbSysSourceChange(); });
    connect(Table, &QTableWidget::cellEntered, this, [this](int row, int column) { TableGridHint(row, column); });
    connect(Table, &QTableWidget::cellClicked, this, [this](int row, int column) { TableClickCell(row, column); });
    connect(aeColor, &QComboBox::activated, this, [this](int index) { aeColorSelect(index); });
    connect(ckTout, &QCheckBox::clicked, this, [this] { ckToutClick(); });
}

void TFKML::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Hiding and showing the window again keeps the edits in the grid: the fill happens at the
    // first show and after a Reset, not at each show event.
    if (!Shown) {
        Shown = true;
        FormShow();
    }
}

cEDIGEO* TFKML::ReaderInUse() const
{
    // The reader given to the constructor wins over the global one. The result can be null, so
    // callers test it.
    return Reader ? Reader : EdigeoReader;
}

QString TFKML::IconFolder() const
{
    return FWImage ? FWImage->IconFolderAddress() : QString();
}

QString TFKML::SettingsPath() const
{
    return Settings->Path();
}

// ---- The table

void TFKML::FormShow()
{
    cbSysSource->clear();
    // An installed KmlSourceSystems may fill the combo itself and says so by its answer. Without
    // it, or when it answers false, the list comes from the conversion of the active document.
    const bool filled = KmlSourceSystems && KmlSourceSystems(cbSysSource);
    if (!filled && V) {
        GeoConversion::SystemList list;
        FillSystemList(V->Conversion, list);
        for (const GeoConversion::SystemListItem& item : list)
            cbSysSource->addItem(item.text, item.object);
        const cEDIGEO* reader = ReaderInUse();
        const QString label = reader ? reader->DataSystemName() : QString();
        // An empty label must be excluded, since every text contains an empty string and the first
        // system would be picked. The first entry that contains the label wins.
        for (int i = 0; !label.isEmpty() && i < cbSysSource->count(); ++i)
            if (cbSysSource->itemText(i).trimmed().contains(label)) {
                cbSysSource->setCurrentIndex(i);
                // Selecting the entry from code does not fire cbSysSourceChange, so the conversion
                // has to be told separately.
                V->Conversion.SetSourceSystem(label);
                break;
            }
    }
    FillLayerTable();
}

QStringList TFKML::AttributeLabelsOf(const cDefinition* definition)
{
    if (!definition || !definition->Model)
        return {};
    // The labels arrive as one text separated by bars. A closing bar yields an extra empty item,
    // which the cut at AttributeCount removes: "A|B|" with a count of 2 splits into "A", "B" and
    // "", and gives "A", "B".
    const QStringList items = definition->Model->AttributeLabels().split(u'|');
    return items.mid(0, std::min<qsizetype>(definition->Model->AttributeCount, items.size()));
}

void TFKML::SetRow(int row, const stKmlRow& values, const cDefinition* definition)
{
    // Each call makes a new cell, which the table owns and puts in place of any earlier one. Cells
    // start as not editable; the columns that have an editor get that flag added below.
    auto item = [&](int column, const QString& text = QString()) {
        auto* cell = new QTableWidgetItem(text);
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        Table->setItem(row, column, cell);
        return cell;
    };
    // A row with layer 0 is the blank end row: its number cells stay empty, and neither handle,
    // visibility nor colours are stored.
    const bool layerRow = values.Layer != 0;
    QTableWidgetItem* object = item(kcLayerObject);
    QTableWidgetItem* ok = item(kcOk);
    ok->setFlags(ok->flags() | Qt::ItemIsUserCheckable);
    ok->setCheckState(values.Ok != 0 ? Qt::Checked : Qt::Unchecked);
    QTableWidgetItem* vis = item(kcVis);
    item(kcLayer, values.Name);
    item(kcLib, values.Lib)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    QTableWidgetItem* coul = item(kcCoul);
    item(kcEpais, layerRow ? QString::number(values.Epais) : QString())
        ->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    QTableWidgetItem* fond = item(kcFond);
    item(kcOpac, layerRow ? QString::number(values.Trans) : QString())
        ->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    item(kcChamps, values.Att);
    item(kcIcone, values.Icone);
    if (layerRow) {
        // Stored as an unsigned 64-bit value because RowLayer reads it back with toULongLong; an
        // absent value reads as 0.
        object->setData(kObjectRole, QVariant::fromValue<qulonglong>(values.Layer));
        const int image = definition ? KindImage(definition->Kind) : -1;
        if (image >= 0)
            object->setIcon(Images[size_t(image)]);
        vis->setData(kObjectRole, values.Visible);
        vis->setIcon(Images[values.Visible != 0 ? 1 : 0]);
        coul->setData(kObjectRole, values.Coul);
        fond->setData(kObjectRole, values.BCoul);
    }
    // This must follow the storing of the layer handle: TableGetCellColor finds the class through
    // RowClass, which reads that handle from the cell. Earlier, no cell would be greyed.
    for (int c = 0; c < kKmlColumnCount; ++c) {
        const QColor background = TableGetCellColor(row, c);
        if (background.isValid())
            Table->item(row, c)->setBackground(background);
    }
    RefreshColorShapes(row);
}

void TFKML::FillLayerTable()
{
    Table->clearContents();
    Table->setRowCount(1);
    cEDIGEO* reader = ReaderInUse();
    QStringList refused;
    if (V && reader) {
        const LcHandle drawing = V->GetDrawing();
        cLayer layer;
        // First and Next move the layer object itself, so GetName in the loop reads the current
        // layer. Layers for which the reader knows no class are left out of the table.
        for (LcHandle handle = layer.First(drawing); handle; handle = layer.Next(drawing)) {
            const cDefinition* definition = reader->ClassOfLayer(handle);
            if (!definition)
                continue;
            stKmlRow values;
            values.Layer = handle;
            values.Name = layer.GetName();
            // The name selects the entry to read and so must be set first. The keys returned were
            // not taken over; they are collected with their layer name for the single message at
            // the end.
            for (const QString& key : ReadKmlRow(*Settings, values.Name, values))
                refused << u'[' + values.Name + u']' + u' ' + key;
            // The eye tells the truth: a layer hidden in the drawing shows
            // none, whatever the table file says.
            if (!cLayer(handle).GetVisible())
                values.Visible = 0;
            // The last row is always the free one: the layer goes into it and a new one is added
            // behind. The first layer takes row 0 and the count becomes 2, the second takes row 1
            // and the count becomes 3.
            const int row = Table->rowCount() - 1;
            SetRow(row, values, definition);
            Table->setRowCount(row + 2);
        }
    }
    // The end row gets its cells even when there is no drawing or no reader, so after a fill the
    // table has at least one complete row.
    SetRow(Table->rowCount() - 1, stKmlRow(), nullptr);
    Label1->setText(QStringLiteral("Table : ") + QFileInfo(Settings->Path()).fileName());
    if (!refused.isEmpty()) {
        // Told once for the whole table, the first few named.
        constexpr int kNamed = 5;
        QString text = QStringLiteral("Valeurs de plus de %1 caractères ignorées dans %2 : ")
                           .arg(kMaxKmlValueLength)
                           .arg(Settings->Path())
                       + refused.mid(0, kNamed).join(QStringLiteral(", "));
        // The total is added only when names were left out: with 8 refused values, 5 are named and
        // "(8 en tout)" follows.
        if (refused.size() > kNamed)
            text += QStringLiteral(" (%1 en tout)").arg(refused.size());
        ShowError(text);
    }
}

void TFKML::RefreshColorShapes(int row)
{
    for (int column : {int(kcCoul), int(kcFond)}) {
        QTableWidgetItem* cell = Table->item(row, column);
        if (cell) {
            const QVariant colour = cell->data(kObjectRole);
            // The tooltip shows the colour as KML text at an opacity of 100, whatever the row's
            // own opacity is.
            cell->setToolTip(colour.isValid() ? KmlColor(colour.toInt(), 100) : QString());
            // A hidden table paints nothing now and all of itself when
            // shown: asking for a cell's place would lay the whole table out
            // at every row it is filled with.
            if (Table->isVisible())
                Table->update(Table->model()->index(row, column));
        }
    }
}

LcHandle TFKML::RowLayer(int row) const
{
    const QTableWidgetItem* object = Table->item(row, kcLayerObject);
    // 0 stands for a row without a layer, whether it is the blank end row or a row whose cells are
    // missing.
    return object ? LcHandle(object->data(kObjectRole).toULongLong()) : 0;
}

cDefinition* TFKML::RowClass(int row) const
{
    const LcHandle layer = RowLayer(row);
    cEDIGEO* reader = ReaderInUse();
    return layer && reader ? reader->ClassOfLayer(layer) : nullptr;
}

std::vector<stKmlRow> TFKML::Rows() const
{
    // One entry per grid row, in order, including the blank end row with layer 0, so users of the
    // result must not take the count for a number of layers. Missing cells give empty texts and
    // zeros.
    std::vector<stKmlRow> rows;
    for (int r = 0; r < Table->rowCount(); ++r) {
        auto text = [&](int column) {
            const QTableWidgetItem* cell = Table->item(r, column);
            return cell ? cell->text() : QString();
        };
        auto object = [&](int column) {
            const QTableWidgetItem* cell = Table->item(r, column);
            return cell ? cell->data(kObjectRole).toInt() : 0;
        };
        stKmlRow row;
        row.Layer = RowLayer(r);
        row.Name = text(kcLayer);
        const QTableWidgetItem* ok = Table->item(r, kcOk);
        // The tick is kept as the check state of the cell, not under kObjectRole like the
        // visibility.
        row.Ok = ok && ok->checkState() == Qt::Checked ? 1 : 0;
        row.Visible = object(kcVis);
        row.Lib = text(kcLib);
        row.Coul = object(kcCoul);
        row.Epais = text(kcEpais).toInt();
        row.BCoul = object(kcFond);
        row.Trans = text(kcOpac).toInt();
        row.Att = text(kcChamps);
        row.Icone = text(kcIcone);
        rows.push_back(row);
    }
    return rows;
}

bool TFKML::TableCanEditCell(int row, int column) const
{
    return row >= 0 && column != kcLayer;
}

KmlEditor TFKML::TableGetEditorType(int row, int column, int* minimum, int* maximum) const
{
    if (row < 0)
        return KmlEditor::None;
    // Either pointer may be null, so a caller that wants only the type need not pass bounds.
    auto range = [&](int low, int high) {
        if (minimum)
            *minimum = low;
        if (maximum)
            *maximum = high;
        return KmlEditor::Spin;
    };
    switch (column) {
    // The delegate makes no editor of its own for this type; the tick works through the checkable
    // flag that SetRow gives the cell.
    case kcOk: return KmlEditor::CheckBox;
    case kcLib: return KmlEditor::DropDown;
    case kcEpais: return range(1, 50);
    case kcOpac: return range(0, 100);
    default: return KmlEditor::None;
    }
}

QColor TFKML::TableGetCellColor(int row, int column) const
{
    const cDefinition* definition = RowClass(row);
    if (!definition)
        return QColor();
    // The kind in the model takes precedence over the one in the class, which serves only when
    // there is no model.
    const int kind = definition->Model ? definition->Model->Kind : definition->Kind;
    // Silver marks settings that do not apply: the fill of a line (3), and the fill and opacity of
    // a point (2). An invalid colour means that the cell keeps its normal background.
    if ((kind == 3 && column == kcFond) || (kind == 2 && (column == kcFond || column == kcOpac)))
        return FromPacked(kSilver);
    return QColor();
}

void TFKML::TableGridHint(int row, int column)
{
    // The first column holds the layer object and has no hint, so pointing at it leaves the
    // previous message in place.
    if (row < 0 || column < kcOk || column > kcIcone)
        return;
    stBar->clearMessage();
    stBar->showMessage(QString::fromUtf8(kHints[column]));
}

void TFKML::TableClickCell(int row, int column)
{
    if (row < 0 || row >= Table->rowCount())
        return;
    QTableWidgetItem* cell = Table->item(row, column);
    if (!cell)
        return;
    // Null on the blank end row, for which AttributeLabelsOf then gives an empty list.
    const cDefinition* definition = RowClass(row);
    switch (column) {
    case kcVis: {
        // Only the flag in the table changes; the layer in the drawing keeps its own visibility.
        const int visible = cell->data(kObjectRole).toInt() == 0 ? 1 : 0;
        cell->setData(kObjectRole, visible);
        cell->setIcon(Images[size_t(visible)]);
        break;
    }
    case kcLib:
        ListItems = AttributeLabelsOf(definition);
        Table->setCurrentCell(row, column);
        Table->editItem(cell);
        break;
    case kcCoul:
    case kcFond: {
        // The choice arrives later, in aeColorSelect, which knows only the index in the combo; the
        // target cell has to be remembered here.
        ColorColumn = column;
        ColorRow = row;
        const QVariant colour = cell->data(kObjectRole);
        // A colour picked in the colour dialog may be absent from the palette. The search then
        // gives -1 and the combo falls back to showing "Automatique", while the cell keeps its
        // colour until something is chosen.
        const int found = colour.isValid() ? aeColor->findData(colour.toInt()) : -1;
        aeColor->setCurrentIndex(found >= 0 ? found : 0);
        // The colour columns are too narrow for the names: a cell 40 pixels wide gets a combo of
        // 160, running over its right neighbours.
        aeColor->setGeometry(Table->visualItemRect(cell).adjusted(0, 0, 120, 0));
        aeColor->setVisible(true);
        aeColor->showPopup();
        break;
    }
    case kcChamps: {
        cklAtt->clear();
        for (const QString& label : AttributeLabelsOf(definition)) {
            auto* item = new QListWidgetItem(label, cklAtt);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(cell->text().contains(label + u'|') ? Qt::Checked : Qt::Unchecked);
        }
        // Cancelling leaves the text of the cell as it was, because the ticks live only in the
        // dialog's list.
        if (platform::ExecModal(*inpAtt) != QDialog::Accepted)
            break;
        // Every label is followed by a bar, the last one too: ticking A and C gives "A|C|". The
        // ticks set above search for a label together with its bar, so this form must be kept. No
        // tick gives an empty text.
        QString chosen;
        for (int i = 0; i < cklAtt->count(); ++i)
            if (cklAtt->item(i)->checkState() == Qt::Checked)
                chosen += cklAtt->item(i)->text() + u'|';
        cell->setText(chosen);
        break;
    }
    case kcIcone:
        if (FWImage && FWImage->PickIcon(cell->text()) != 0)
            cell->setText(FWImage->ChosenIconName());
        break;
    default:
        break;
    }
}

void TFKML::aeColorSelect(int index)
{
    // The table can be refilled with fewer rows after the cell was remembered, so the row is
    // checked again before use.
    if (ColorRow < 0 || ColorRow >= Table->rowCount())
        return;
    int32_t colour = 0;
    if (index == 0) {
        // "Automatique" stores the colour the layer has at this moment, as a fixed number; a later
        // change of the layer's colour is not followed. A row without a layer gets 0, black.
        const LcHandle layer = RowLayer(ColorRow);
        colour = layer ? ColorTextToInt(cLayer(layer).GetColor()) : 0;
    } else if (index == aeColor->count() - 1) {
        const QColor chosen = QColorDialog::getColor(Qt::black, this, QStringLiteral("Plus de couleurs ..."));
        // A cancelled dialog answers an invalid colour; the selector closes and the cell keeps its
        // value.
        if (!chosen.isValid()) {
            aeColor->hidePopup();
            aeColor->setVisible(false);
            return;
        }
        colour = ToPacked(chosen);
    } else {
        colour = aeColor->itemData(index).toInt();
    }
    if (ColorColumn == kcCoul || ColorColumn == kcFond) {
        Table->item(ColorRow, ColorColumn)->setData(kObjectRole, colour);
        RefreshColorShapes(ColorRow);
    }
    aeColor->hidePopup();
    aeColor->setVisible(false);
    Table->setCurrentCell(ColorRow, ColorColumn);
}

void TFKML::ckToutClick()
{
    for (int i = 0; i < cklAtt->count(); ++i)
        cklAtt->item(i)->setCheckState(ckTout->isChecked() ? Qt::Checked : Qt::Unchecked);
}

void TFKML::cbSysSourceChange()
{
    if (!V)
        return;
    const cEDIGEO* reader = ReaderInUse();
    const QString label = reader ? reader->DataSystemName() : QString();
    // The choice is applied before the question, since the test below compares what the conversion
    // now holds with the system of the data. The combo's text would not do: it may hold more than
    // the label, as the search by contains shows.
    V->Conversion.SetSourceSystem(cbSysSource->currentText());
    if (label.isEmpty() || V->Conversion.GetSourceSystem() == label)
        return;
    // The answer 1 keeps the new system. Any other answer goes on to the first entry containing
    // the label of the data and selects it again.
    if (AskYesNo(QStringLiteral("ATTENTION vous changez le Système d'origine des données\n"
                                "Voulez vous quand même le modifier ?"))
        == 1)
        return;
    for (int i = 0; i < cbSysSource->count(); ++i)
        if (cbSysSource->itemText(i).trimmed().contains(label)) {
            cbSysSource->setCurrentIndex(i);
            break;
        }
    // Applies whatever the combo shows after the search: the system of the data when an entry
    // matched, the user's choice unchanged when none did.
    V->Conversion.SetSourceSystem(cbSysSource->currentText());
}

// ---- Settings files

void TFKML::Button2Click()
{
    const platform::FileDialogAnswer answer =
        AskFile(platform::FileDialogKind::Open, QStringLiteral("Ouvrir une trable de transfert KML"), SettingsFolder,
                QString(), kOpenSettingsFilter);
    if (!answer.accepted || answer.paths.isEmpty())
        return;
    // Settings must be replaced before the fill, which reads each layer's values from it. Edits in
    // the grid that were not saved are lost here, and the opened file becomes the name proposed by
    // the next save.
    Settings = std::make_unique<platform::IniFile>(answer.paths.first());
    FillLayerTable();
    Label1->setText(QFileInfo(answer.paths.first()).fileName());
}

void TFKML::Button1Click()
{
    const platform::FileDialogAnswer answer =
        AskFile(platform::FileDialogKind::Save, QStringLiteral("Sauvergarde de la table de Transfert KML"),
                SettingsFolder, Settings->Path(), kSaveSettingsFilter);
    if (!answer.accepted || answer.paths.isEmpty())
        return;
    const QString path = KmlWithExtension(answer.paths.first(), QStringLiteral(".KNI"));
    // When writing fails, Settings still points to the previous file, so later fills and the
    // proposed name do not change.
    if (!WriteKmlRows(path, Rows())) {
        ShowError(QStringLiteral("Impossible d'écrire le fichier ") + path);
        return;
    }
    // From here on the saved file is the source of the table: the next fill reads back what was
    // just written.
    Settings = std::make_unique<platform::IniFile>(path);
    Label1->setText(QFileInfo(path).fileName());
}

// ---- The run

void TFKML::BitBtn3Click()
{
    if (RefusedDuringRun())
        return;
    // Declared after the refusal test and kept until the method returns, so the run also covers
    // the time spent in the title and file dialogs.
    const cRunUnderWay run(QStringLiteral("Transfert KML"));
    // A result from an earlier export must not survive when this one is cancelled on the way.
    lastRun = stKmlRunResult();
    // Nothing ticked: said at once, before any question; the window stays
    // open for the ticks.
    if (!KmlAnyLayerExported(Rows())) {
        lastRun.Status = KmlRunStatus::NothingSelected;
        lastRun.Hidden = KmlHiddenLayers(Rows());
        ShowInfo(kKmlNothingSelected + KmlHiddenLayersText(lastRun.Hidden));
        return;
    }
    if (platform::ExecModal(*inpTitre) == QDialog::Accepted) {
        // Redraws the area the title dialog covered before the file dialog opens over it.
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const platform::FileDialogAnswer answer = AskFile(
            platform::FileDialogKind::Save, QStringLiteral("Transfert au Format KML ou KMZ"), QString(), QString(), kSaveFilter);
        cEDIGEO* reader = ReaderInUse();
        if (answer.accepted && !answer.paths.isEmpty() && reader && V) {
            stKmlExportChoice choice;
            choice.Title = aeTitre->text();
            choice.Info = aeInfo->text();
            choice.Path = answer.paths.first();
            // The index counts from 1, so 2 is the second pair of kSaveFilter, the KMZ file.
            choice.Kmz = answer.filterIndex == 2;
            choice.SourceSystem = cbSysSource->currentText();
            choice.IconFolder = IconFolder();
            // Declared before the call and passed by pointer, so it has to last for the whole
            // export, which reports each layer through it.
            cWindowSteps steps(*this);
            lastRun = RunKmlExport(*reader, *V, Rows(), choice, &steps);
            switch (lastRun.Status) {
            case KmlRunStatus::NoSourceSystem:
                ShowInfo(QStringLiteral("Sélectionnez le système de coordonnées du plan"));
                break;
            case KmlRunStatus::NothingSelected:
                ShowInfo(kKmlNothingSelected + KmlHiddenLayersText(lastRun.Hidden));
                break;
            case KmlRunStatus::WriteFailed:
                ShowError(QStringLiteral("Impossible d'écrire le fichier ") + lastRun.KmlPath);
                break;
            case KmlRunStatus::Written:
                // Only a written file leads to this question, and ResultPath is opened only on the
                // answer 1.
                if (AskYesNo(KmlFinalQuestion(lastRun)) == 1)
                    platform::ShellOpenOrSay(lastRun.ResultPath);
                break;
            }
        }
    }
    done(QDialog::Accepted);
}
