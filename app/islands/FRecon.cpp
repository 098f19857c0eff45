// FRecon.cpp: the island recognition window: its controls, the class list
// and selection, the run and the removal of its result.
#include "app/islands/FRecon.h"

#include "app/WindowMakers.h"

#include "drawing/binding/EntityIds.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Reader.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Returns the widget with its own type, so it can be created, named and stored in a typed field in
// one expression.
template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Gives 0 when no document is active; callers test for it before using the block.
LcHandle ModelSpace()
{
    return V ? V->GetModelSpace() : 0;
}

void UnselectModelSpace()
{
    if (const LcHandle model = ModelSpace())
        lcBlockSelectEnt(model, 0, 0);
}

} // namespace

TFRecon::TFRecon(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FRecon"));
    setWindowTitle(QStringLiteral("Reconnaissance d'Ilots"));
    setWindowFlag(Qt::Window);
    // Remembers where panRecon belongs, so the destructor can tell whether the panel has been
    // moved into another window.
    home_ = this;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The controls all sit in this one widget and not directly in the window, so CreateInPanel can
    // dock them by moving a single child.
    panRecon = Named(new QWidget(this), "panRecon");
    outer->addWidget(panRecon);

    auto* column = new QVBoxLayout(panRecon);
    Memo1 = Named(new QPlainTextEdit(panRecon), "Memo1");
    Memo1->setEnabled(false);
    Memo1->setFixedHeight(40 + 2 * Memo1->fontMetrics().height());
    Memo1->setPlainText(QStringLiteral("Sélectionnez les Layers des objets\nsurfaciques pour\nla reconnaissance d'Ilots"));
    ckBox = Named(new QListWidget(panRecon), "ckBox");
    ckBox->setFixedHeight(266);
    Label2 = Named(new QLabel(panRecon), "Label2");
    Label3 = Named(new QLabel(panRecon), "Label3");
    Label4 = Named(new QLabel(QStringLiteral("---"), panRecon), "Label4");
    Label5 = Named(new QLabel(QStringLiteral("Résultats"), panRecon), "Label5");
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    Label1 = Named(new QLabel(QStringLiteral("Layer pour les Ilots"), panRecon), "Label1");
    eLayer = Named(new QLineEdit(QStringLiteral("ILOT_1"), panRecon), "eLayer");
    BitBtn2 = Named(new QPushButton(QStringLiteral("Annuler"), panRecon), "BitBtn2");
    BitBtn1 = Named(new QPushButton(QStringLiteral("OK"), panRecon), "BitBtn1");
    BitBtn1->setDefault(true);
    Jauge = Named(new QProgressBar(panRecon), "Jauge");
    Jauge->hide();

    column->addWidget(Memo1);
    column->addWidget(ckBox);
    column->addWidget(Label2);
    column->addWidget(Label3);
    column->addWidget(Label4);
    column->addWidget(Label5);
    column->addWidget(Label1);
    column->addWidget(eLayer);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    column->addLayout(buttons);
    column->addStretch(1);
    column->addWidget(Jauge);

    // Ticking a box with the mouse raises both signals and rebuilds the selection twice, which
    // gives the same result. itemChanged also fires for changes made in code, hence the signal
    // blockers elsewhere.
    connect(ckBox, &QListWidget::itemChanged, this, [this] { ckBoxClickCheck(); });
    connect(ckBox, &QListWidget::itemClicked, this, [this] { ckBoxClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFRecon::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFRecon::BitBtn2Click);
    // The window follows readings when the reader already exists at this point. The generation is
    // noted so FollowReading can tell a new set of classes from a change within the same set.
    if (EdigeoReader) {
        generation_ = EdigeoReader->Classes.Generation;
        connect(&EdigeoReader->Notice, &cReadingNotice::ClassesChanged, this, [this] { FollowReading(); });
    }
}

// Owner keeps the window itself, while panRecon is handed to the panel's layout, which gives it a
// new parent. Without a panel it stays inside the window, and showing the window is left to the
// caller.
TFRecon* TFRecon::CreateInPanel(QWidget* owner, QWidget* panel)
{
    auto* window = new TFRecon(owner);
    if (panel) {
        if (!panel->layout())
            new QVBoxLayout(panel);
        panel->layout()->addWidget(window->panRecon);
        // A widget given a new parent is hidden by Qt until it is shown again.
        window->panRecon->show();
    }
    UnselectModelSpace();
    window->FillClassList();
    window->IslandLayer = 0;
    window->panRecon->repaint();
    return window;
}

TFRecon::~TFRecon()
{
    // The panel lives in the main window's panel while docked: it comes
    // home first, so that both go together.
    if (panRecon && panRecon->parentWidget() != home_) {
        panRecon->hide();
        panRecon->setParent(home_);
    }
}

// Rebuilds the list from the reader's classes with nothing ticked, so the closing UpdateSelection
// also empties the selection. With no reader the list stays empty.
void TFRecon::FillClassList()
{
    // Setting flags, check state and data would each raise itemChanged and run UpdateSelection on
    // a half-built list; one call at the end replaces them.
    const QSignalBlocker blocker(ckBox);
    ckBox->clear();
    if (EdigeoReader) {
        for (cDefinition* definition : EdigeoReader->Classes.InKeyOrder()) {
            // The surfaces only: the texts of an area object share its
            // model entry and would list it a second time.
            if (!definition->Model || definition->Model->Kind != 4 || definition->Kind != 4)
                continue;
            // The class's own LAB and LIB serve when it has no Object. With LAB "A", DEF "B", LATT
            // "C" and ATTV "D" the item reads "A B (C D)".
            const QString label = definition->Object ? definition->Object->LAB : definition->LAB;
            QString text = label + u' ' + (definition->Object ? definition->Object->DEF : definition->LIB);
            // Each split value is a layer of its own: its item says which.
            if (!definition->ATTV.isEmpty())
                text += QStringLiteral(" (") + definition->LATT + u' ' + definition->ATTV + u')';
            auto* item = new QListWidgetItem(text, ckBox);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            item->setData(Qt::UserRole, definition->GetKey());
        }
    }
    UpdateSelection();
}

// After a change of generation the last result is forgotten but not erased from the drawing.
// IslandLayer being 0, DeleteIslands then refuses until another run. Within the same generation
// the result stays removable and the list alone is refreshed.
void TFRecon::FollowReading()
{
    if (EdigeoReader && EdigeoReader->Classes.Generation != generation_) {
        generation_ = EdigeoReader->Classes.Generation;
        IslandLayer = 0;
        IslandPolylines.clear();
        IslandLayerCreated = false;
    }
    FillClassList();
}

// Starts from nothing on each call and gathers the entities of the ticked classes' layers, so
// unticking needs no separate removal.
void TFRecon::UpdateSelection()
{
    UnselectModelSpace();
    Selection.Clear();
    int n = 0;
    const LcHandle model = ModelSpace();
    for (int i = 0; i < ckBox->count(); ++i) {
        const QListWidgetItem* item = ckBox->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // Counts ticked items, including one whose class can no longer be found, so the layer
        // figure may exceed the layers really searched.
        ++n;
        // Items hold keys: a class deleted since the list was made is skipped.
        const cDefinition* definition =
            EdigeoReader ? EdigeoReader->Classes.FindByKey(item->data(Qt::UserRole).toString()) : nullptr;
        if (!definition || !model)
            continue;
        cSelect layerSet;
        layerSet.SelectBlock(model, definition->Layer, false, false);
        Selection.AddAll(layerSet);
    }
    if (V)
        V->Redraw();
    // Must come before the counts are shown: Label3 reports what is left after this filter, which
    // is also what Recognize will work through.
    Selection.KeepLinear(nullptr);
    Label2->setText(QString::number(n) + QStringLiteral(" layers sélectionnés"));
    Label3->setText(QString::number(Selection.Count()) + QStringLiteral(" Objets sélectionnés"));
}

void TFRecon::ckBoxClickCheck()
{
    UpdateSelection();
}

// Clicking an item's text without changing its tick also gathers the selection again from the
// drawing as it now stands.
void TFRecon::ckBoxClick()
{
    UpdateSelection();
}

void TFRecon::BitBtn1Click()
{
    // A recognition not kept erases what it made.
    if (RefusedDuringRun())
        return;
    // Tests the text before it is trimmed. A name made of blanks passes here, becomes empty on
    // trimming and is stopped by the same test in Recognize.
    if (eLayer->text().isEmpty()) {
        ShowInfo(QStringLiteral("Indiquez le layer de stockage des Ilots créés"));
        return;
    }
    eLayer->setText(eLayer->text().trimmed());
    Recognize(eLayer->text());
}

void TFRecon::BitBtn2Click()
{
    if (RefusedDuringRun())
        return;
    if (AskYesNo(QStringLiteral("On supprime les données générées dans le layer ") + eLayer->text()
                 + QStringLiteral(" ?"))
        == 1)
        DeleteIslands();
}

// Runs in three stages: the closed polylines of Selection are broken into Segments, the target
// layer is found or made, and ChainSegments turns the segments into new polylines. The first tests
// return before anything is changed, so a refused call leaves the previous result removable.
void TFRecon::Recognize(const QString& layerName)
{
    int count = 0;
    if (Selection.Count() == 0) {
        ShowInfo(QStringLiteral("Aucune sélection !"));
        return;
    }
    if (layerName.isEmpty()) {
        ShowInfo(QStringLiteral("Indiquez le layer de stockage des Ilots créés"));
        return;
    }
    if (!V)
        return;
    Segments.Clear();
    Jauge->setMaximum(Selection.Count());
    Jauge->setValue(0);
    Jauge->show();
    for (int32_t i = 0; i < Selection.Count(); ++i) {
        Jauge->setValue(i + 1);
        cPline polyline(Selection.Item(i));
        // Open polylines and other entities are passed over, though the gauge still advances for
        // them.
        if (polyline.GetType() != LC_ENT_POLYLINE || !polyline.IsClosed())
            continue;
        // The stored vertices in order; no segment closes the ring.
        LcHandle vertex = lcPlineGetVer(polyline.Handle(), 0);
        if (!vertex)
            continue;
        double px = lcPropGetFloat(vertex, LC_PROP_VER_X);
        double py = lcPropGetFloat(vertex, LC_PROP_VER_Y);
        // The walk goes round a closed polyline: the count ends it.
        const int32_t points = polyline.GetPointCount();
        // The count starts at 1 because the first vertex was read above. A polyline of 4 points
        // gives k = 1, 2, 3 and thus 3 segments: first to second, second to third, third to
        // fourth. A single point gives none.
        for (int32_t k = 1; k < points && (vertex = lcPlineGetNextVer(polyline.Handle(), vertex)) != 0; ++k) {
            const double x = lcPropGetFloat(vertex, LC_PROP_VER_X);
            const double y = lcPropGetFloat(vertex, LC_PROP_VER_Y);
            // Counts segments read, while Segments.Count() gives those it holds. Label4 shows both
            // figures.
            ++count;
            Segments.AddSegment(px, py, x, y);
            px = x;
            py = y;
        }
    }
    UnselectModelSpace();

    const LcHandle drawing = V->GetDrawing();
    // Has to be asked before FindOrAdd, after which the layer exists in either case. The answer
    // decides whether RemoveResult may delete the layer.
    const bool existed = cLayer().FindByName(drawing, layerName) != 0;
    const LcHandle layer = cLayer().FindOrAdd(drawing, layerName, QStringLiteral("7"), 0, 0);
    // The record of the previous run is still untouched here, so that result can be removed even
    // after this failure.
    if (!layer) {
        ShowInfo(QStringLiteral("Impossible d'utiliser ce Nom de Layer, Changer de nom"));
        eLayer->setFocus();
        Jauge->hide();
        return;
    }
    // From here the fields describe this run. Polylines kept from an earlier run stay in the
    // drawing but are no longer listed for removal.
    IslandLayer = layer;
    IslandLayerCreated = !existed;
    IslandPolylines.clear();
    cLayer(layer).SetCurrent();
    Label4->setText(QString::number(count) + QStringLiteral(" Segments lus;  ") + QString::number(Segments.Count())
                    + QStringLiteral(" retenus"));
    // Also asks whether to keep the result; on refusal it comes back with the polylines erased and
    // IslandLayer at 0.
    ChainSegments(layerName);

    Segments.Clear();
    V->Regen(0);
    {
        // Without the blocker each box unticked would run UpdateSelection. The selection is
        // emptied once below instead.
        const QSignalBlocker blocker(ckBox);
        for (int i = 0; i < ckBox->count(); ++i)
            ckBox->item(i)->setCheckState(Qt::Unchecked);
    }
    Jauge->hide();
    Selection.Clear();
}

// Registers a class for the result when a reader exists, then draws one polyline per chain and
// asks whether to keep them. The drawing part does not depend on the class: islands may stay null
// and the polylines are still made.
void TFRecon::ChainSegments(const QString& layerName)
{
    // The result class. A second run under one name reuses the model entry
    // and the class that the first made.
    cDefinition* islands = nullptr;
    if (EdigeoReader) {
        cSCD* model = EdigeoReader->Dictionary.NewModelEntry(layerName);
        if (!model) {
            model = EdigeoReader->Model.FindById(layerName);
            // An entry found under the name is usable just when it is of kind 4 and has its Dic,
            // which the new class takes as its Object. Otherwise no class is made.
            if (model && (model->Kind != 4 || !model->Dic))
                model = nullptr;
        }
        if (model) {
            // The key is the layer name followed by the kind: "ILOT_1" gives "ILOT_1|4".
            islands = EdigeoReader->Classes.FindByKey(layerName + QStringLiteral("|4"));
            if (!islands) {
                auto made = std::make_unique<cDefinition>();
                made->Kind = 4;
                made->Model = model;
                made->Object = model->Dic;
                made->OwnEntry = model->Dic;
                made->LayerId = cLayer(IslandLayer).GetId();
                made->LAY = layerName;
                made->COU = 255;
                made->VIS = 1;
                made->LAB = layerName;
                made->LIB = layerName;
                // The plain pointer is taken before the move, since Insert receives the ownership
                // and leaves made empty.
                islands = made.get();
                EdigeoReader->Classes.Insert(std::move(made));
            } else {
                // The layer may have been deleted with a refused result and made anew since the
                // class was created, so its id is refreshed.
                islands->LayerId = cLayer(IslandLayer).GetId();
            }
        }
    }

    Jauge->setMaximum(Segments.Count());
    Jauge->setValue(0);
    Jauge->show();
    // The progress function captures nothing; the gauge reaches it through the context pointer,
    // which must therefore really be a QProgressBar.
    const std::vector<stIslandChain> chains = Segments.ChainSegments(
        [](void* context, int done, int) { static_cast<QProgressBar*>(context)->setValue(done); }, Jauge);
    int polygons = 0;
    int polylines = 0;
    const LcHandle model = ModelSpace();
    for (const stIslandChain& chain : chains) {
        cPline polyline;
        // A chain whose polyline cannot be created is left out of the totals and of the list for
        // removal.
        if (!polyline.Add(model, 0, 0, 0))
            continue;
        for (const stIslandPoint& point : chain.Points)
            polyline.AddVertex(0, point.x, point.y, 0.0);
        polyline.SetLayer(IslandLayer);
        polyline.SetClosed(chain.Closed);
        if (chain.Closed)
            ++polygons;
        else
            ++polylines;
        // This list is what lets RemoveResult erase the run's own polylines and nothing else on a
        // layer that existed before.
        IslandPolylines.push_back(polyline.Handle());
    }
    if (islands)
        islands->ObjectCount += polygons + polylines;
    Label5->setText(QString::number(polygons) + QStringLiteral(" polygones créés et ") + QString::number(polylines)
                    + QStringLiteral(" Polylines"));
    // Any answer other than 1 removes the result. IslandLayer is then set to 0, so a later
    // DeleteIslands finds nothing to act on.
    if (AskYesNo(Label5->text() + QStringLiteral("\nOn conserve les données générées ?")) != 1) {
        RemoveResult();
        IslandLayer = 0;
    }
}

// Erases the recorded polylines, then the layer if the run created it. A layer that existed before
// stays, with its other entities. IslandLayer is left set, and both callers reset it afterwards.
void TFRecon::RemoveResult()
{
    if (!V)
        return;
    for (LcHandle polyline : IslandPolylines)
        cEnt(polyline).Erase(1);
    IslandPolylines.clear();
    // A layer the run made is its own: it goes with what it holds.
    if (IslandLayerCreated && IslandLayer) {
        // The layer is emptied before it is deleted, which also takes entities put on it after the
        // run.
        cLayer(IslandLayer).Clear(ModelSpace());
        lcDrwDeleteObject(V->GetDrawing(), IslandLayer);
    }
    // Reset so that a second call cannot delete the layer again.
    IslandLayerCreated = false;
    V->Regen(0);
}

// Acts on the layer and polylines recorded by the last run, not on the name now in eLayer.
// IslandLayer at 0 means there is no such result: none was made, it was refused or already
// removed, or a new reading replaced the classes.
void TFRecon::DeleteIslands()
{
    if (IslandLayer == 0) {
        ShowInfo(QStringLiteral("Impossible de supprimer les données générées"));
        return;
    }
    RemoveResult();
    Label4->setText(QStringLiteral("---"));
    Label5->setText(QStringLiteral("---"));
    Segments.Clear();
    IslandLayer = 0;
}

// Registers the maker through which other code can open this window without knowing TFRecon; it
// must run before WindowMakers.Island is called.
void InstallIslandWindow()
{
    WindowMakers.Island = [](QWidget* owner, QWidget* panel) -> QWidget* {
        return TFRecon::CreateInPanel(owner, panel);
    };
}
