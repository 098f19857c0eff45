// Convert.cpp: the coordinate-system toolbar command.
#include "app/commands/Convert.h"

#include "app/cadview/FormG.h"
#include "app/mainwindow/MainForm.h"

#include <QComboBox>

ccConvert::ccConvert() : ccIdle(30006, QStringLiteral("SYSCONVERT"), 0) {}

void ccConvert::Start(int32_t)
{
    if (!G)
        return;
    // Sized to their texts each time they are filled: a list shown while
    // still empty keeps that narrow size otherwise.
    for (QComboBox* list : {G->cbSource, G->cbDest}) {
        FillSystemCombo(list, Conversion);
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    G->DockToolBar(G->tbConvert);
}

void ccConvert::Finish()
{
    if (G)
        G->RestoreToolBars();
}
