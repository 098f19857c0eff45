// CoordinatePanel.cpp: the coordinate-system lists of the panel "Système de
// Coordonnées": the loaded exchanges' system selected, and the source
// system chosen by the user.
#include "app/mainwindow/MainForm.h"

#include "app/cadview/FormG.h"

#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "edigeo/Reader.h"
#include "edigeo/RefSystems.h"

#include <QComboBox>
#include <QCursor>

namespace {

// The first item whose trimmed text holds the label; -1 when none does.
int FirstItemHolding(const QComboBox* list, const QString& label)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i).trimmed().contains(label))
            return i;
    return -1;
}

} // namespace

void TMainForm::SelectLotSystem(QComboBox* list)
{
    const QString label = Reader ? ProjectionName(Reader->DataSystem, 0) : QString();
    if (label.isEmpty())
        return;
    list->setEnabled(true);
    const int item = FirstItemHolding(list, label);
    if (item >= 0) {
        list->setCurrentIndex(item);
        V->Conversion.SetSourceSystem(label);
    }
    if (cbSysSource->currentIndex() < 0)
        cbSysSource->setCurrentIndex(0);
    cbSysDest->setCurrentIndex(0);
}

void TMainForm::cbSysSourceChange()
{
    if (!Reader)
        return;
    const QString label = ProjectionName(Reader->DataSystem, 0);
    V->Conversion.SetSourceSystem(cbSysSource->currentText());
    if (Reader->DataSystem.isEmpty() || V->Conversion.GetSourceSystem() == label)
        return;
    if (AskYesNo(QStringLiteral("ATTENTION vous changez le Système d'origine des données\n"
                                "Voulez vous quand même le modifier ?"))
        == 1)
        return;
    cbSysSource->setCurrentIndex(FirstItemHolding(cbSysSource, label));
    V->Conversion.SetSourceSystem(label);
}

void TMainForm::stBarPanelClick(int)
{
    if (G)
        G->PopupSysCoord(QCursor::pos() - QPoint(0, 300));
}
