// FormGReferences.cpp: the external-reference panel panRef of the CAD view
// window: the list of the current drawing's references, adding, removing,
// showing, locking and greying them, and its pop-up menu popFDP.
#include "app/cadview/ColorSelector.h"
#include "app/cadview/FormG.h"

#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/XRefs.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

namespace {

// The grey of the menu's "Griser": red, green and blue 160.
constexpr int32_t kMenuGrey = 10526880;

// Image 63 (a closed lock) or 64 (an open one) of the lock button, 16 by 16.
QIcon LockImage(int image)
{
    // The icon is painted at run time on a transparent ground, so the button needs no image file.
    // A number other than 63 gives the open lock.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shackle: both legs in the body when closed, the right one out of
    // it and lifted when open.
    painter.setPen(QPen(QColor(90, 90, 90), 2));
    painter.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    if (image == 63) {
        shackle.moveTo(4.5, 8);
        shackle.lineTo(4.5, 5);
        // Qt counts angles anticlockwise from three o'clock. Starting at 180 and sweeping -180
        // runs from the left end over the top to the right end, (11.5, 5). The leg then goes down
        // to 8, inside the body, which begins at 7.5.
        shackle.arcTo(QRectF(4.5, 1.5, 7, 7), 180, -180);
        shackle.lineTo(11.5, 8);
    } else {
        shackle.moveTo(4.5, 8);
        shackle.lineTo(4.5, 4);
        shackle.arcTo(QRectF(4.5, 0.5, 7, 7), 180, -180);
        // The arc sits one unit higher and ends at (11.5, 4). The right leg stops at 5.5, two
        // units above the body's edge, while the left one still reaches into it.
        shackle.lineTo(11.5, 5.5);
    }
    // Painted before the body, which then covers the lower ends of the legs.
    painter.drawPath(shackle);
    // The body, gold when locked, green when free.
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(image == 63 ? QColor(220, 170, 40) : QColor(90, 180, 90));
    painter.drawRoundedRect(QRectF(2.5, 7.5, 11, 8), 1.5, 1.5);
    painter.setBrush(QColor(60, 60, 60));
    painter.drawEllipse(QRectF(7, 10, 2, 2.5));
    return QIcon(pixmap);
}

// Shows image 63 on the button for a locked reference, 64 for a free one.
void ShowLockImage(QToolButton* button, int& shown, bool locked)
{
    shown = locked ? 63 : 64;
    button->setIcon(LockImage(shown));
}

// Turns a row back into its reference. The row holds a bare pointer that may outlive its
// reference, so it is looked up in XRefs before it is handed out, and is not read through here.
// Callers must take null for a missing row, a missing list and a reference that has gone.
cUnXRef* ReferenceOf(const QListWidgetItem* item)
{
    if (!item || !XRefs)
        return nullptr;
    auto* reference = static_cast<cUnXRef*>(item->data(Qt::UserRole).value<void*>());
    // An item whose reference has gone since the list was filled.
    return XRefs->IndexOf(reference) >= 0 ? reference : nullptr;
}

// Giving the list to the constructor appends the row and makes the list its owner. The settings
// below change the row when it is already in the list, which emits itemChanged; callers block the
// list's signals, or cklRefClickCheck would run for a row still being filled.
QListWidgetItem* ReferenceItem(QListWidget* list, cUnXRef* reference)
{
    auto* item = new QListWidgetItem(reference->RefFile, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(reference->Visible ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(reference)));
    return item;
}

} // namespace

void TFormG::BuildReferencePanel()
{
    panRef = new QWidget(this, Qt::Tool);
    panRef->setObjectName(QStringLiteral("panRef"));
    panRef->setWindowTitle(QStringLiteral("Références"));
    auto* grid = new QGridLayout(panRef);
    cklRef = new QListWidget(panRef);
    cklRef->setObjectName(QStringLiteral("cklRef"));
    cklRef->setContextMenuPolicy(Qt::CustomContextMenu);
    Button2 = new QPushButton(QStringLiteral("+"), panRef);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3 = new QPushButton(QStringLiteral("-"), panRef);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("RAZ"), panRef);
    Button4->setObjectName(QStringLiteral("Button4"));
    bRefLock = new QToolButton(panRef);
    bRefLock->setObjectName(QStringLiteral("bRefLock"));
    // With no row chosen yet the button starts with the open lock, and bRefLockImage is set to
    // match.
    ShowLockImage(bRefLock, bRefLockImage, false);
    ckRefGrise = new QCheckBox(QStringLiteral("Griser"), panRef);
    ckRefGrise->setObjectName(QStringLiteral("ckRefGrise"));
    fColRef = new cColorSelector(panRef);
    fColRef->setObjectName(QStringLiteral("fColRef"));
    grid->addWidget(cklRef, 0, 0, 1, 6);
    grid->addWidget(Button2, 1, 0);
    grid->addWidget(Button3, 1, 1);
    grid->addWidget(Button4, 1, 2);
    grid->addWidget(bRefLock, 1, 3);
    grid->addWidget(ckRefGrise, 1, 4);
    grid->addWidget(fColRef, 1, 5);

    popFDP = new QMenu(this);
    popFDP->setObjectName(QStringLiteral("popFDP"));
    // Makes one menu entry. The last argument decides whether it carries a tick, as the entries
    // that show a state of the reference do.
    const auto item = [this](const char* name, const QString& caption, bool ticking) {
        QAction* action = popFDP->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(ticking);
        return action;
    };
    Ajouter1 = item("Ajouter1", QStringLiteral("Ajouter"), false);
    Charger1 = item("Charger1", QStringLiteral("Charger"), false);
    Decharger1 = item("Decharger1", QStringLiteral("Decharger"), false);
    Recharge1 = item("Recharge1", QStringLiteral("Recharge"), false);
    Griser1 = item("Griser1", QStringLiteral("Griser"), true);
    Visible1 = item("Visible1", QStringLiteral("Visible"), true);
    Lock1 = item("Lock1", QStringLiteral("Lock"), true);
    Slectionnable1 = item("Slectionnable1", QStringLiteral("Sélectionnable"), true);

    connect(cklRef, &QListWidget::itemClicked, this, [this] { cklRefClick(); });
    // This signal comes for any change to a row, those made by code included, so code that edits
    // the rows has to block it.
    connect(cklRef, &QListWidget::itemChanged, this, &TFormG::cklRefClickCheck);
    connect(cklRef, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popFDP->popup(cklRef->viewport()->mapToGlobal(at)); });
    // The ticks are read from the selected reference each time the menu opens. The handlers hang
    // on triggered, which setChecked does not emit, so setting the ticks here changes nothing in
    // the reference. Without a selected reference the ticks stay as they were.
    connect(popFDP, &QMenu::aboutToShow, this, [this] {
        if (cUnXRef* reference = SelectedReference()) {
            Griser1->setChecked(reference->GreyColor != 0);
            Visible1->setChecked(reference->Visible != 0);
            Lock1->setChecked(reference->Locked != 0);
            Slectionnable1->setChecked(reference->Selectable != 0);
        }
    });
    connect(Button2, &QPushButton::clicked, this, &TFormG::Button2Click);
    connect(Ajouter1, &QAction::triggered, this, &TFormG::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFormG::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TFormG::Button4Click);
    connect(bRefLock, &QToolButton::clicked, this, &TFormG::bRefLockClick);
    connect(ckRefGrise, &QCheckBox::clicked, this, &TFormG::ckRefGriseClick);
    connect(fColRef, &cColorSelector::selectColor, this, &TFormG::fColRefSelectColor);
    connect(Charger1, &QAction::triggered, this, &TFormG::Charger1Click);
    connect(Decharger1, &QAction::triggered, this, &TFormG::Decharger1Click);
    connect(Recharge1, &QAction::triggered, this, &TFormG::Recharge1Click);
    connect(Griser1, &QAction::triggered, this, &TFormG::Griser1Click);
    connect(Visible1, &QAction::triggered, this, &TFormG::Visible1Click);
    connect(Lock1, &QAction::triggered, this, &TFormG::Lock1Click);
    connect(Slectionnable1, &QAction::triggered, this, &TFormG::Slectionnable1Click);
}

// A list can have a current row that is not selected, so both are required. The handlers of the
// buttons and the menu go through here and do nothing on null.
cUnXRef* TFormG::SelectedReference() const
{
    QListWidgetItem* item = cklRef->currentItem();
    return item && item->isSelected() ? ReferenceOf(item) : nullptr;
}

void TFormG::FillReferenceList()
{
    // Keeps the rows being added from reaching cklRefClickCheck as if the user had ticked them.
    const QSignalBlocker quiet(cklRef);
    cklRef->clear();
    // Tested after the clearing, so that without a view or references the panel shows an empty
    // list and not the former one.
    if (!V || !XRefs)
        return;
    // XRefs is not tied to one drawing, so the references are picked by the drawing that owns
    // them.
    for (int i = 0; i < XRefs->Count(); ++i)
        if (cUnXRef* reference = XRefs->Item(i); reference->OwnerDrawing == V->GetDrawing())
            ReferenceItem(cklRef, reference);
}

void TFormG::ddXRefDropDown()
{
    // Filled on each opening, so that the panel follows references and drawings changed since it
    // was last shown.
    FillReferenceList();
    panRef->move(ddXRef->mapToGlobal(QPoint(0, ddXRef->height())));
    panRef->show();
}

void TFormG::Button2Click()
{
    if (!V || !XRefs)
        return;
    // Filter 5 is the last one, which takes in all the supported formats.
    const QString file = AskReferenceFile(5);
    if (file.isEmpty())
        return;
    cUnXRef* reference = XRefs->FindOrAdd(V->GetDrawing(), file, QFileInfo(file).completeBaseName(), QString());
    if (!reference)
        return;
    const QSignalBlocker quiet(cklRef);
    ReferenceItem(cklRef, reference);
}

void TFormG::Button3Click()
{
    cUnXRef* reference = SelectedReference();
    if (!reference)
        return;
    XRefs->Remove(reference);
    // The rows are made again, and the pointer just removed is not used after the call. The old
    // row would otherwise go on holding it.
    FillReferenceList();
    RedrawView();
}

void TFormG::Button4Click()
{
    if (!V || !XRefs || V->GetDrawing() == 0)
        return;
    // Only the references of the drawing in view go; those of other drawings stay in XRefs.
    XRefs->RemoveForDrawing(V->GetDrawing());
    FillReferenceList();
    RedrawView();
}

void TFormG::bRefLockClick()
{
    cUnXRef* reference = SelectedReference();
    if (!reference)
        return;
    ShowLockImage(bRefLock, bRefLockImage, reference->Locked);
    reference->SetLocked(reference->Locked);
}

// Copies the state of the selected reference to the controls under the list. Setting the box by
// code does not emit clicked, so ckRefGriseClick is not run by it. That handler calls this method
// in turn to put the controls back after a refusal.
void TFormG::cklRefClick()
{
    cUnXRef* reference = SelectedReference();
    if (!reference)
        return;
    ShowLockImage(bRefLock, bRefLockImage, reference->Locked);
    ckRefGrise->setChecked(reference->GreyColor != 0);
    fColRef->SetColor(reference->GreyColor);
}

// Works on the row that was ticked, which need not be the selected one.
void TFormG::cklRefClickCheck(QListWidgetItem* item)
{
    cUnXRef* reference = ReferenceOf(item);
    if (!reference || !V)
        return;
    reference->SetVisible(item->checkState() == Qt::Checked ? 1 : 0);
    // The tick shows the reference as it is (a refused change left it).
    {
        // Setting the tick would emit itemChanged and call this method again from within itself.
        const QSignalBlocker quiet(cklRef);
        item->setCheckState(reference->Visible ? Qt::Checked : Qt::Unchecked);
    }
    V->Regen(reference->GetHandle());
    RedrawView();
}

void TFormG::ckRefGriseClick()
{
    cUnXRef* reference = SelectedReference();
    if (!reference)
        return;
    // Refused during a run: the panel shows the reference as it stays.
    if (ChangeRefusedDuringRun()) {
        cklRefClick();
        return;
    }
    if (ckRefGrise->isChecked()) {
        reference->SetGrey(fColRef->Color());
    } else {
        // The restore runs only on a greyed reference.
        reference->GreyColor = 1;
        reference->SetGrey(0);
    }
    RedrawView();
}

// A colour chosen while the box is unticked changes nothing yet; ckRefGriseClick reads it when the
// box is ticked.
void TFormG::fColRefSelectColor()
{
    cUnXRef* reference = SelectedReference();
    if (reference && ckRefGrise->isChecked()) {
        reference->SetGrey(fColRef->Color());
        RedrawView();
    }
}

void TFormG::Charger1Click()
{
    if (cUnXRef* reference = SelectedReference()) {
        reference->Load();
        // Comes after the load, so that the extents take in what was just loaded.
        if (V)
            V->ZoomExtents();
        RedrawView();
    }
}

void TFormG::Decharger1Click()
{
    if (cUnXRef* reference = SelectedReference()) {
        // The list is not filled again: an unloaded reference keeps its row and can be loaded from
        // there.
        reference->Unload();
        RedrawView();
    }
}

void TFormG::Recharge1Click()
{
    if (cUnXRef* reference = SelectedReference()) {
        reference->Reload();
        RedrawView();
    }
}

void TFormG::Griser1Click()
{
    if (cUnXRef* reference = SelectedReference()) {
        // The entry has already changed its tick when triggered arrives, so isChecked() is the
        // state wanted. The menu greys with its own fixed colour and not with the one chosen in
        // fColRef; 0 takes the grey away.
        reference->SetGrey(Griser1->isChecked() ? kMenuGrey : 0);
        RedrawView();
    }
}

void TFormG::Visible1Click()
{
    if (cUnXRef* reference = SelectedReference()) {
        // The tick was set from the reference when the menu opened and has just been turned over
        // by the click, so this asks for the opposite of the state shown.
        reference->SetVisible(Visible1->isChecked() ? 1 : 0);
        RedrawView();
    }
}

void TFormG::Lock1Click()
{
    if (cUnXRef* reference = SelectedReference()) {
        reference->SetLocked(Lock1->isChecked() ? 1 : 0);
        RedrawView();
    }
}

void TFormG::Slectionnable1Click()
{
    if (cUnXRef* reference = SelectedReference()) {
        reference->SetSelectable(Slectionnable1->isChecked() ? 1 : 0);
        RedrawView();
    }
}
