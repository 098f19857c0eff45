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
    FillSystemCombo(G->cbSource, Conversion);
    FillSystemCombo(G->cbDest, Conversion);
    G->DockToolBar(G->tbConvert);
}

void ccConvert::Finish()
{
    if (G)
        G->RestoreToolBars();
}
