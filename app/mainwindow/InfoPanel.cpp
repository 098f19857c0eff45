// InfoPanel.cpp: the panel "Informations": the list of the selected
// entities, each followed by the other entities of its EDIGEO object, and
// the class, layer, attributes, length, area or coordinates of the chosen
// one, highlighted in the drawing.
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/NavBar.h"

#include "drawing/binding/EngineIds.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/PaintList.h"
#include "drawing/wrappers/BlockRefs.h"
#include "drawing/wrappers/Polylines.h"
#include "drawing/wrappers/Selection.h"
#include "drawing/wrappers/TableObjects.h"
#include "drawing/wrappers/Texts.h"
#include "edigeo/Reader.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr int32_t kChosenColour = 255;      // red
constexpr int32_t kObjectColour = 32768;    // green
constexpr int32_t kHighlightWidth = 3;

QString Number(double value)
{
    return FormatNumber(3, 0, value);
}

QString CoordinateLine(double x, double y, double z)
{
    return Number(x) + QStringLiteral("  ") + Number(y) + QStringLiteral("  ") + Number(z);
}

// The engine's angle in degrees, between 0 and 360.
QString Degrees(double radians)
{
    return Number(std::fmod(radians * 180.0 / std::numbers::pi + 360.0, 360.0));
}

// The first line of either page: the engine's number of the entity, named,
// so that it does not stand alone at the top of the panel.
QString EntityLine(LcHandle entity)
{
    return QStringLiteral("Entité : ") + QString::number(entity);
}

void CaretToStart(QPlainTextEdit* memo)
{
    QTextCursor cursor = memo->textCursor();
    cursor.movePosition(QTextCursor::Start);
    memo->setTextCursor(cursor);
}

// The memo read from its start; the view zooms to the selection with "Auto".
void FinishMemo(TMainForm& main, QPlainTextEdit* memo)
{
    CaretToStart(memo);
    if (main.zAuto->isChecked())
        main.RunEngineCommand(LC_CMD_ZOOM_SELECTION);
}

// The length and area of the object an entity belongs to. A surface object
// drawn as several closed rings (a face with holes, several faces) measures
// the length of all its rings and the area of its outer rings (direction
// flag set) less that of its holes; an entity without other parts measures
// itself.
struct stObjectMeasures {
    double length = 0.0;
    double area = 0.0;
};

stObjectMeasures ObjectMeasures(LcHandle entity, const cAttribut* record)
{
    cPline chosen(entity);
    if (!record || record->Entities.size() < 2 || !chosen.IsClosed())
        return {chosen.GetLength(), chosen.GetArea()};
    stObjectMeasures measures;
    for (LcHandle part : record->Entities) {
        if (cEnt(part).GetType() != LC_ENT_POLYLINE)
            continue;
        cPline ring(part);
        if (!ring.IsClosed())
            continue;
        measures.length += ring.GetLength();
        measures.area += ring.GetDirection() ? ring.GetArea() : -ring.GetArea();
    }
    measures.area = std::fabs(measures.area);
    return measures;
}

// The entity's layer name; "" without a layer.
QString LayerNameOf(LcHandle entity)
{
    const LcHandle layer = cEnt(entity).GetLayer();
    return layer ? cLayer(layer).GetName() : QString();
}

} // namespace

void TMainForm::ConnectInfoPanel()
{
    connect(MenuInfo, &QAction::triggered, this, [this] { MenuInfoExecute(); });
    // A row chosen with the keyboard or the mouse shows its object once; a
    // click on the row already chosen shows it again (and zooms with
    // "Auto"), which no row change reports.
    connect(clbInfo, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            clbInfoClick();
    });
    clbInfo->viewport()->installEventFilter(this);
    connect(clbInfo, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (clbInfo->row(item) == infoRowAtPress_)
            clbInfoClick();
    });
    connect(pcInfo, &QTabWidget::currentChanged, this, [this] { pcInfoChange(); });
}

int32_t TMainForm::OnSelectionEvent(LcHandle, int32_t, int32_t count, int32_t, int32_t window, int32_t)
{
    TMainForm* main = MainForm;
    if (InfoFollowsSelection == 0 || !main)
        return 0;
    main->clbInfo->clear();
    if (count != 0 && window != 0)
        main->ShowSelectionInfo();
    main->MenuInfoExecute();
    return 0;
}

void TMainForm::MenuInfoExecute()
{
    navBar->SetActivePanel(0);
    bActive->setText(QStringLiteral("Désactiver"));
    ShowSelectionInfo();
}

void TMainForm::ShowSelectionInfo()
{
    if (!Reader || Reader->GetMode() != 1 || bActive->text() == QLatin1String("Activer") || !V)
        return;
    cSelect selection;
    InfoFollowsSelection = 0;
    selection.AddEngineSelection(V->GetModelSpace());
    InfoFollowsSelection = 1;
    V->ClearSelection();
    // The entity the geometry page selected was not chosen by this click:
    // it stays out of the list unless the click chose nothing else.
    const LcHandle shownBefore = std::exchange(geometrySelected_, 0);
    const bool leaveShownOut = shownBefore != 0 && selection.Count() > 1;
    if (selection.Count() == 0)
        return;
    Memo1->clear();
    clbInfo->clear();
    infoGeneration_ = Reader->Classes.Generation;
    for (int32_t i = 0; i < selection.Count(); ++i) {
        const LcHandle entity = selection.Item(i);
        if (leaveShownOut && entity == shownBefore)
            continue;
        // An entity erased since its selection answers no type.
        const int32_t type = cEnt(entity).GetType();
        if (type == LC_ENT_HATCH || type == 0)
            continue;
        auto* item = new QListWidgetItem(Reader->ClassDefinitionOf(entity) + QStringLiteral(" (")
                                             + KindName(Reader->ClassKindOf(entity)) + u')',
                                         clbInfo);
        item->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(entity));
        if (const cAttribut* record = Reader->AttributesOf(entity)) {
            for (LcHandle other : record->Entities) {
                if (other == entity)
                    continue;
                auto* part = new QListWidgetItem(QStringLiteral("  =>") + Reader->ClassDefinitionOf(other), clbInfo);
                part->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(other));
            }
        }
    }
    if (clbInfo->count() > 0) {
        {
            const QSignalBlocker quiet(clbInfo);
            clbInfo->setCurrentRow(0);
        }
        clbInfoClick();
    }
}

void TMainForm::clbInfoClick()
{
    if (V && V->PaintList)
        V->PaintList->Clear();
    const QListWidgetItem* item = clbInfo->currentItem();
    if (!item)
        return;
    const LcHandle entity = LcHandle(item->data(Qt::UserRole).toULongLong());
    if (entity != 0)
        ShowObjectInfo(entity);
}

void TMainForm::pcInfoChange()
{
    clbInfoClick();
}

void TMainForm::ShowObjectInfo(LcHandle entity)
{
    if (!V || !Reader)
        return;
    if (pcInfo->currentWidget() == tsGeometrie)
        ShowObjectGeometry(entity);
    cAttribut* record = Reader->AttributesOf(entity);
    V->PaintList->Clear();
    V->PaintList->AddEntity(entity, kChosenColour, kHighlightWidth);
    if (record)
        for (LcHandle other : record->Entities)
            if (other != entity)
                V->PaintList->AddEntity(other, kObjectColour, kHighlightWidth);
    V->Redraw();

    Memo1->clear();
    Memo1->appendPlainText(EntityLine(entity));
    Memo1->appendPlainText(QStringLiteral("Label : ") + Reader->ClassCodeOf(entity));
    Memo1->appendPlainText(QStringLiteral("Libelle : ") + Reader->ClassDefinitionOf(entity));
    Memo1->appendPlainText(QStringLiteral("Layer   : ") + LayerNameOf(entity));
    Memo1->appendPlainText(QString());
    switch (cEnt(entity).GetType()) {
    case LC_ENT_POLYLINE: {
        cPline polyline(entity);
        const bool closed = polyline.IsClosed() != 0;
        Memo1->appendPlainText(closed ? QStringLiteral("** Surface **") : QStringLiteral("** Ligne **"));
        if (record) {
            ShowObjectAttributes(record);
            const int parts = int(record->Entities.size());
            if (parts > 1)
                Memo1->appendPlainText(closed ? QStringLiteral("Face a trous : ") + QString::number(parts)
                                                    + QStringLiteral(" éléments")
                                              : QStringLiteral("Ligne composée :") + QString::number(parts)
                                                    + QStringLiteral(" éléments"));
        }
        // The object's measures, whichever of its rings was chosen.
        const stObjectMeasures measures = ObjectMeasures(entity, record);
        Memo1->appendPlainText(QStringLiteral("Longueur : ") + Number(measures.length));
        if (closed)
            Memo1->appendPlainText(QStringLiteral("Surface : ") + Number(measures.area));
        break;
    }
    case LC_ENT_BLOCKREF:
    case LC_ENT_POINT:
        Memo1->appendPlainText(QStringLiteral("** Symbole **"));
        ShowObjectAttributes(record);
        break;
    case LC_ENT_TEXT:
        Memo1->appendPlainText(QStringLiteral("** Texte **"));
        Memo1->appendPlainText(QStringLiteral("Texte :  ") + cText(entity).GetText());
        ShowObjectAttributes(record);
        break;
    default:
        break;
    }
    FinishMemo(*this, Memo1);
}

void TMainForm::ShowObjectAttributes(cAttribut* record)
{
    if (!record)
        return;
    // Every attribute with a value: an attribute without one leaves an
    // empty field (or one whose value is blank), which is skipped, not
    // taken for the end of the list.
    const QStringList fields = record->GetCodeValues().split(u'\t');
    for (const QString& field : fields) {
        const QString value = FieldsFrom(field, 2, QStringLiteral(":"));
        if (field.isEmpty() || value.trimmed().isEmpty())
            continue;
        Memo1->appendPlainText(GetField(field, 1, QStringLiteral(":")) + QStringLiteral(" : ") + value);
    }
}

void TMainForm::ShowObjectGeometry(LcHandle entity)
{
    if (!V || !Reader)
        return;
    const LcHandle model = V->GetModelSpace();
    lcBlockUnselect(model);
    InfoFollowsSelection = 0;
    lcBlockSelectEnt(model, entity, 1);
    InfoFollowsSelection = 1;
    geometrySelected_ = entity;
    V->Redraw();

    MemoGeo->clear();
    MemoGeo->appendPlainText(EntityLine(entity));
    MemoGeo->appendPlainText(QStringLiteral("Label : ") + Reader->ClassCodeOf(entity));
    MemoGeo->appendPlainText(QStringLiteral("Libelle : ") + Reader->ClassDefinitionOf(entity));
    const double z = lcPropGetFloat(entity, LC_PROP_ENT_Z);
    switch (cEnt(entity).GetType()) {
    case LC_ENT_POLYLINE: {
        cPline polyline(entity);
        const bool closed = polyline.IsClosed() != 0;
        MemoGeo->appendPlainText(closed ? QStringLiteral("** Surface **") : QStringLiteral("** Ligne **"));
        MemoGeo->appendPlainText(QString::number(polyline.GetPointCount()) + QStringLiteral(" Points"));
        QStringList lines;
        // The walk goes round a closed polyline: the count ends it.
        const int32_t points = polyline.GetPointCount();
        LcHandle vertex = lcPlineGetVer(entity, 0);
        for (int32_t k = 0; k < points && vertex; ++k, vertex = lcPlineGetNextVer(entity, vertex))
            lines << CoordinateLine(lcPropGetFloat(vertex, LC_PROP_VER_X), lcPropGetFloat(vertex, LC_PROP_VER_Y),
                                    lcPropGetFloat(vertex, LC_PROP_VER_Z));
        if (!lines.isEmpty())
            MemoGeo->appendPlainText(lines.join(u'\n'));
        MemoGeo->appendPlainText(QStringLiteral("Longueur : ") + Number(polyline.GetLength()));
        if (closed)
            MemoGeo->appendPlainText(QStringLiteral("Surface : ") + Number(polyline.GetArea()));
        break;
    }
    case LC_ENT_BLOCKREF: {
        cBlockRef reference(entity);
        const LcHandle block = reference.GetBlock();
        MemoGeo->appendPlainText(QStringLiteral("** Symbole **"));
        MemoGeo->appendPlainText(QStringLiteral("Bloc : ") + (block ? cBlock(block).GetName() : QString()));
        MemoGeo->appendPlainText(QString());
        MemoGeo->appendPlainText(QStringLiteral("Angle :") + Degrees(reference.GetAngle()));
        MemoGeo->appendPlainText(CoordinateLine(reference.GetX(), reference.GetY(), z));
        break;
    }
    case LC_ENT_POINT: {
        cPoint point(entity);
        MemoGeo->appendPlainText(QStringLiteral("** Symbole **"));
        MemoGeo->appendPlainText(QStringLiteral("Point : "));
        MemoGeo->appendPlainText(QString());
        MemoGeo->appendPlainText(CoordinateLine(point.GetX(), point.GetY(), z));
        break;
    }
    case LC_ENT_TEXT: {
        cText text(entity);
        MemoGeo->appendPlainText(QStringLiteral("** Texte **"));
        MemoGeo->appendPlainText(QStringLiteral("Angle :") + Degrees(text.GetAngle()));
        MemoGeo->appendPlainText(CoordinateLine(text.GetX(), text.GetY(), z));
        break;
    }
    default:
        break;
    }
    FinishMemo(*this, MemoGeo);
}
