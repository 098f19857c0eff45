// MainCommands.cpp: the commands of the main window: exchanges ("Nouveau",
// "Ajoute"), the engine's zoom, measure and selection commands, the export
// windows, the VEC save, the batch window and run, the navigation bar, the
// loaded-exchange combo, the help and the About box.
#include "app/mainwindow/MainForm.h"
#include "app/mainwindow/AboutBox.h"
#include "app/mainwindow/NavBar.h"
#include "app/mainwindow/PaintsHeld.h"

#include "app/WindowMakers.h"
#include "app/cadview/FormG.h"
#include "app/startup/Startup.h"

#include "batch/BatchWindow.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EngineIds.h"
#include "drawing/common/RunState.h"
#include "drawing/common/Utilities.h"
#include "drawing/document/Document.h"
#include "drawing/document/PaintList.h"
#include "drawing/wrappers/TableObjects.h"
#include "edigeo/Reader.h"
#include "edigeo/RefSystems.h"
#include "edigeo/representation/Aspect.h"
#include "edigeo/selection/FilterWindow.h"
#include "edigeo/selection/SelectionDialog.h"
#include "platform/DialogParent.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Shell.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace {

// The batch window the reader made (TFRecord), or null.
TFRecord* BatchWindowOf(cEDIGEO* reader)
{
    return reader ? dynamic_cast<TFRecord*>(reader->BatchWindow.get()) : nullptr;
}

// Shows a modeless export window, made on first use.
void ShowKept(QPointer<QDialog>& instance, DialogMaker maker, QWidget* owner)
{
    if (!instance)
        instance = maker(owner);
    if (!instance)
        return;
    instance->show();
    instance->raise();
    instance->activateWindow();
}

// One modal use of a window, freed afterwards.
void RunModal(QDialog* window)
{
    std::unique_ptr<QDialog> use(window);
    if (use)
        platform::ExecModal(*use);
}

} // namespace

void TMainForm::RunEngineCommand(int32_t command)
{
    if (V && V->GetWindow() != 0)
        lcWndExeCommand(V->GetWindow(), command, 0);
}

// ---- Exchanges

void TMainForm::FicNewExecute()
{
    // A run reads the reader's classes and the drawing's entities.
    if (RefusedDuringRun())
        return;
    navBar->SetActivePanel(0);
    if (HasExchanges() && AskYesNo(QStringLiteral("On efface les données en cours ?")) != 1)
        return;
    SetDrawingDefaults();
    V->NewDrawing(QString());
    ClearReadings();
    FicAjouteExecute();
}

void TMainForm::ClearReadings()
{
    if (Reader)
        Reader->Reset();
    // The caption the readings set ("Velquen Lecture : ...") named what is
    // gone.
    ShowUnnamedCaption();
    Memo2->clear();
    if (Aspect) {
        Aspect->LoadDefaultRepresentation();
        Aspect->hide();
    }
    cbFicTHF->clear();
    clbInfo->clear();
    if (V)
        V->PaintList->Clear();
    Memo1->clear();
    MemoGeo->clear();
    // Until the activation that follows, the exports would read classes the
    // reader no longer holds.
    EnableExportCommands();
}

void TMainForm::FollowReading()
{
    if (Reader && Reader->Classes.Generation != infoGeneration_) {
        infoGeneration_ = Reader->Classes.Generation;
        clbInfo->clear();
        Memo1->clear();
        MemoGeo->clear();
        geometrySelected_ = 0;
        if (V && V->PaintList)
            V->PaintList->Clear();
    }
    // Its tree and grid hold layer and entity handles of the drawing read.
    if (TFLayer)
        QMetaObject::invokeMethod(TFLayer, "FollowReading");
}

void TMainForm::FicAjouteExecute()
{
    if (RefusedDuringRun())
        return;
    BatchEntryRunning = 0;
    if (selectionRunning_ || !Reader)
        return;
    selectionRunning_ = true;
    auto dialog = std::make_unique<TFOuvre>(*Reader, this);
    // Its "Batch" button has run the batch itself and closed it with
    // another result.
    // Above the batch window or any other that stays on top, which would
    // otherwise cover it while it holds the input.
    if (platform::ExecModal(*dialog) == platform::mrOk) {
        gTimer->stop();
        SetWaitCursor(0);
        Reader->SetMode(1);
        if (TFRecord* batch = BatchWindowOf(Reader.get()))
            batch->rbNormal->setChecked(true);
        const qsizetype listed = Reader->ExchangePaths.size();
        ReadChosenExchanges();
        dialog.reset();
        // A stopped reading forgot everything and emptied the drawing; an
        // exchange that gave nothing left the lists, after the caption named
        // it: both are told again from what is held.
        if (!HasExchanges())
            ShowHeldData(true);
        else if (Reader->ExchangePaths.size() < listed)
            ShowHeldData(false);
    }
    dialog.reset();
    selectionRunning_ = false;
    // Closing the dialog activates the window again: that activation must
    // not open it once more. One that came during the reading runs now.
    awaitingDeactivation_ = true;
    if (activationHeld_) {
        activationHeld_ = false;
        FormActivate();
    }
    // The window gets the activation back from the closed dialog, as desktops
    // give it (not every platform does by itself).
    if (isVisible() && !isActiveWindow())
        activateWindow();
}

void TMainForm::ReadChosenExchanges()
{
    // Held on every way out (the end, "Annuler", an error), so that the area
    // never stays frozen.
    const cPaintsHeld held(Panel1->findChild<QWidget*>(QStringLiteral("velcadCanvas")));
    Reader->ReadLots(1);
    cLayer().SetCurrentByName(V->GetDrawing(), QStringLiteral("0"));
    V->Regen(0);
}

void TMainForm::FicQuitteExecute()
{
    if (RefusedDuringRun())
        return;
    close();
}

void TMainForm::FicListeThfExecute()
{
    navBar->SetActivePanel(1);
}

void TMainForm::FicSaveDXFExecute()
{
    if (V && V->GetWindow() != 0)
        lcDrwSave(V->GetDrawing(), QString(), 0, 0);
}

void TMainForm::MenuDeselectExecute()
{
    repaint();
    V->PaintList->Clear();
    lcBlockUnselect(V->GetModelSpace());
    clbInfo->clear();
    Memo1->clear();
    if (cLayerWindowService* layers = WorkspaceServices.LayerWindow)
        layers->FillTree();
    RunEngineCommand(LC_CMD_REGEN);
    InfoFollowsSelection = 1;
}

// ---- Engine commands

void TMainForm::ZAllExecute() { RunEngineCommand(LC_CMD_ZOOM_EXTENTS); }
void TMainForm::ZplusExecute() { RunEngineCommand(LC_CMD_ZOOM_401); }
void TMainForm::ZmoinsExecute() { RunEngineCommand(LC_CMD_ZOOM_402); }
void TMainForm::ZFenExecute() { RunEngineCommand(LC_CMD_ZOOM_WINDOW); }
void TMainForm::ZPrevExecute() { RunEngineCommand(LC_CMD_ZOOM_PREVIOUS); }
void TMainForm::ZoomSelectExecute() { RunEngineCommand(LC_CMD_ZOOM_SELECTION); }
void TMainForm::OTableLayerExecute() { RunEngineCommand(LC_CMD_LAYERS); }
void TMainForm::oDistanceExecute() { RunEngineCommand(LC_CMD_DISTANCE); }
void TMainForm::oSurfaceExecute() { RunEngineCommand(LC_CMD_AREA); }
void TMainForm::oSelByPolyExecute() { RunEngineCommand(LC_CMD_SELECT_POLYGON); }

void TMainForm::OutilPrefExecute() {}

// ---- Windows

void TMainForm::tRepresentationExecute()
{
    if (!Aspect)
        return;
    // It stays on top: clear of the CAD view window's title bar.
    if (G && G->isVisible()) {
        const QWindow* cad = G->windowHandle();
        const QRect frame = cad ? cad->frameGeometry() : G->frameGeometry();
        KeepClearOfCadTitleBar(*Aspect, frame, G->geometry().top() - frame.top());
    }
    Aspect->show();
    Aspect->raise();
    Aspect->activateWindow();
}

void TMainForm::HideExportForms()
{
    if (Aspect)
        Aspect->hide();
    for (QDialog* window : {ShapeInstance.data(), SqlInstance.data()})
        if (window)
            window->hide();
}

void TMainForm::tMIFMIDExecute()
{
    if (RefusedDuringRun())
        return;
    if (!HasExchanges() || !WindowMakers.MifMid)
        return;
    HideExportForms();
    WindowMakers.MifMid(Reader.get(), this);
}

void TMainForm::tShapeExecute()
{
    if (RefusedDuringRun())
        return;
    if (!HasExchanges() || !WindowMakers.Shape)
        return;
    HideExportForms();
    ShowKept(ShapeInstance, WindowMakers.Shape, this);
}

void TMainForm::tWKTExecute()
{
    if (RefusedDuringRun())
        return;
    if (!HasExchanges() || !WindowMakers.Sql)
        return;
    HideExportForms();
    ShowKept(SqlInstance, WindowMakers.Sql, this);
}

void TMainForm::tDXFExecute()
{
    if (RefusedDuringRun())
        return;
    if (WindowMakers.Dxf)
        RunModal(WindowMakers.Dxf(this, false));
}

void TMainForm::tDXFParLotExecute()
{
    if (RefusedDuringRun())
        return;
    if (WindowMakers.Dxf)
        RunModal(WindowMakers.Dxf(this, true));
}

void TMainForm::tFiltreExecute()
{
    if (RefusedDuringRun())
        return;
    if (!Reader)
        return;
    TFFiltre filter(*Reader, this);
    platform::ExecModal(filter);
}

void TMainForm::tKMLExecute()
{
    if (RefusedDuringRun())
        return;
    if (V->Conversion.GetSourceSystem().isEmpty()) {
        ShowInfo(QStringLiteral("Renseignez le système de coordonnées d'origine"));
        return;
    }
    if (WindowMakers.Kml)
        RunModal(WindowMakers.Kml(this));
}

void TMainForm::tVECExecute()
{
    // The save deletes the empty layers.
    if (RefusedDuringRun())
        return;
    // The first exchange of the list without its extension: a plain
    // exchange's .THF path, an archive member's name as stored.
    QString proposed;
    if (HasExchanges()) {
        const QString first = Reader->ExchangePaths.first();
        const int dot = first.lastIndexOf(u'.');
        proposed = dot > first.lastIndexOf(u'/') ? first.left(dot) : first;
    }
    SaveDialog2.fileName = proposed;
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(SaveDialog2);
    if (answer.accepted && !answer.paths.isEmpty()) {
        SetWaitCursor(1);
        Reader->DeleteEmptyLayers();
        const QFileInfo chosen(answer.paths.first());
        const QString file = chosen.path() + u'/' + chosen.completeBaseName() + QStringLiteral(".VEC");
        if (V->GetWindow() != 0 && lcDrwSave(V->GetDrawing(), file, 0, 0))
            ShowInfo(QStringLiteral("Fichier : ") + file + QStringLiteral(" Sauvegardé"));
        else
            ShowInfo(QStringLiteral("Erreur à l'écriture de :") + file);
    }
    SetWaitCursor(0);
}

void TMainForm::ModeleExecute()
{
    if (TFRecord* batch = BatchWindowOf(Reader.get())) {
        batch->show();
        batch->raise();
    }
}

void TMainForm::MLancerExecute()
{
    if (RefusedDuringRun())
        return;
    if (!WindowMakers.RunBatch)
        return;
    const QString previous = OpenDialog2.initialFolder;
    OpenDialog2.initialFolder = ModelsFolder;
    const platform::FileDialogAnswer answer = platform::ShowFileDialog(OpenDialog2);
    OpenDialog2.initialFolder = previous;
    if (answer.accepted && !answer.paths.isEmpty()) {
        WindowMakers.RunBatch(answer.paths);
        // However the run ended, the drawing is the run's.
        ShowHeldData(true);
    }
}

void TMainForm::ShowHeldData(bool drawingReplaced)
{
    if (!Reader)
        return;
    if (HasExchanges() && Reader->GetMode() != 1)
        Reader->Reset();
    if (HasExchanges()) {
        const QString count = QString::number(Reader->ExchangePaths.size());
        // As the reading of the last exchange left it.
        setWindowTitle(QStringLiteral("Velquen Lecture : ") + QFileInfo(Reader->ExchangePaths.last()).fileName()
                       + QStringLiteral("   ") + count + u'/' + count);
    } else {
        ShowUnnamedCaption();
    }
    FillExchangeList();
    EnableExportCommands();
    if (!drawingReplaced)
        return;
    // What the panels described is gone with the drawing.
    clbInfo->clear();
    Memo1->clear();
    MemoGeo->clear();
    V->PaintList->Clear();
    // The kept export windows listed the classes of what was loaded before.
    HideExportForms();
    if (HasExchanges())
        SelectLotSystem(cbSysSource);
}

void TMainForm::FillExchangeList()
{
    cbFicTHF->clear();
    const QStringList paths = Reader ? Reader->ExchangePaths : QStringList();
    cbFicTHF->addItem(QStringLiteral("<Tous les fichiers (") + QString::number(paths.size())
                      + QStringLiteral(")>"));
    cbFicTHF->addItems(paths);
    cbFicTHF->setCurrentIndex(0);
    QStringList lines;
    if (Reader)
        Reader->ListLots(lines, -1);
    Memo2->setPlainText(lines.join(u'\n'));
}

// ---- Navigation bar and loaded exchanges

void TMainForm::navBarPanelActivate(int /*oldPanel*/, bool& allow, int newPanel)
{
    if (newPanel != 3) {
        delete IslandInstance.data();
    } else if (!IslandInstance && WindowMakers.Island) {
        IslandInstance = WindowMakers.Island(this, navRecon);
    }
    if (newPanel == 1) {
        SetWaitCursor(1);
        FillExchangeList();
        SetWaitCursor(0);
    }
    if (newPanel == 2) {
        navBar->SetCollapsed(false);
        // With nothing loaded the systems can be chosen beforehand.
        if (!HasExchanges()) {
            allow = true;
            return;
        }
        if (Reader->DataSystemName().isEmpty())
            ShowInfo(QStringLiteral("Systeme origine non défini, choisissez dans la liste"));
        SelectLotSystem(cbSysSource);
        cbSysSourceChange();
    }
    // A panel shows only over a drawing that holds something.
    allow = V && lcPropGetInt(V->GetModelSpace(), LC_PROP_BLOCK_ENTITY_COUNT) != 0;
    // The island window lives only while its panel is shown.
    if (!allow && newPanel == 3)
        delete IslandInstance.data();
}

void TMainForm::navBarCollapsChange()
{
    bActive->setText(QStringLiteral("Activer"));
    navBar->SetCollapsedCaption(navBar->Caption(navBar->ActivePanel()));
}

void TMainForm::navBarCollapsedClick()
{
    navBar->SetCollapsed(false);
}

void TMainForm::cbFicTHFChange(int index)
{
    const int k = index - 1;
    InfoFollowsSelection = 0;
    cbFicTHF->showPopup();
    V->ClearSelection();
    QStringList lines;
    Reader->ListLots(lines, k);
    Memo2->setPlainText(lines.join(u'\n'));
    Reader->SelectLot(k, nullptr);
    InfoFollowsSelection = 1;
}

// ---- Hidden buttons

void TMainForm::Button1Click()
{
    QStringList lines;
    Reader->Dictionary.ListTo(lines);
    Memo1->setPlainText(lines.join(u'\n'));
}

void TMainForm::Button5Click()
{
    QStringList lines;
    Reader->Model.ListTo(lines);
    Memo1->setPlainText(lines.join(u'\n'));
}

void TMainForm::Button16Click()
{
    QStringList lines;
    Reader->Classes.ListTo(lines);
    Memo1->setPlainText(lines.join(u'\n'));
}

void TMainForm::Button7Click()
{
    RunEngineCommand(LC_CMD_LAYERS);
}

void TMainForm::AdvGlowButton29Click()
{
    navBar->SetActivePanel(0);
}

// ---- Help and About

void TMainForm::Aide3Click()
{
    ApplicationHelpFile = ProgramFolder() + kHelpFileName;
    if (QFileInfo(ApplicationHelpFile).isFile())
        platform::ShellOpen(ApplicationHelpFile);
    else
        ShowInfo(QStringLiteral("Aide indisponible : fichier ") + ApplicationHelpFile + QStringLiteral(" introuvable"));
}

void TMainForm::APropos1Click()
{
    TAboutBox1 box(this);
    platform::ExecModal(box);
}
