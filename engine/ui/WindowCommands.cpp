// WindowCommands.cpp: the window commands run by number (lcWndExeCommand)
// or typed by name in the command strip.
#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"
#include "engine/ui/CommandNames.h"
#include "engine/ui/CustomCommands.h"
#include "engine/ui/Dialogs.h"
#include "engine/ui/EngineWindow.h"
#include "engine/ui/EditTool.h"
#include "engine/ui/EventRaise.h"
#include "engine/ui/Journal.h"
#include "engine/ui/Tool.h"
#include "engine/ui/Units.h"
#include "engine/ui/UiState.h"

namespace engine::ui {

namespace {

// One-shot snap bits of the commands 1101-1110.
int SnapBitOf(int command)
{
    // Indexed by command - 1101. The bits do not rise in order (1105 gives 256, 1106 gives 16), so
    // they cannot be had by shifting. Outside the range the result is 0, which callers read as
    // "not a snap command".
    static const int kBits[10] = {1, 2, 4, 8, 256, 16, 32, 64, 128, 512};
    return command >= 1101 && command <= 1110 ? kBits[command - 1101] : 0;
}

} // namespace

// Runs a command typed by name. The hub's commands are tried first, so one of them hides a
// built-in command of the same name; otherwise the name becomes a number and goes to execute with
// a parameter worked out here. False means that the name is unknown or that execute turned the
// number down.
bool EngineWindow::startByName(const QString& name)
{
    CommandHub& hub = CommandHub::instance();
    if (CommandObject* c = hub.byName(name)) {
        hub.start(*this, *c, 0);
        return true;
    }
    const int n = CommandNumberByName(name);
    if (!n)
        return false;
    // Typed, a switch turns over and a snap mode arms its one-shot snap; a
    // number no command answers to yet does nothing, as by number.
    int param = 0;
    // execute sets a switch rather than turning it over, so the opposite of the current state is
    // passed: with the grid on, 1011 gets 0 and turns it off. Without a shown view param stays 0,
    // and execute then leaves these switches alone.
    if (const View* v = shownView()) {
        switch (n) {
        case 1011: param = !v->grid; break;
        case 1012: param = !v->snapGrid; break;
        case 1014: param = !v->objectSnap; break;
        case 1015: param = !v->polar; break;
        case 1016: param = !v->ortho; break;
        default: break;
        }
    }
    // With 0, execute would clear the snap's bit instead of arming it.
    if (SnapBitOf(n))
        param = 1;
    return execute(n, param);
}

// Runs a command by number in a fixed order: the hub's commands, the refusal for a held drawing,
// the tools, then the switch below. A case returns true even when it finds no drawing or view to
// work on; false means an unknown number, or a tool with no block to work in.
bool EngineWindow::execute(int command, int param)
{
    CommandHub& hub = CommandHub::instance();
    // A hub command wins over a built-in one of the same number, and it starts before the check on
    // a held drawing, which therefore does not apply to it.
    if (CommandObject* c = hub.byId(command)) {
        hub.start(*this, *c, param);
        return true;
    }
    Drawing* d = drawing();
    // A drawing held for a run takes no command that changes it: refused
    // before any tool or dialog starts (the refusal tells the program).
    if (!CommandOnlyLooks(command) && RefusedToWindows(d))
        return true;
    // The drawing, view and block can each be null, so the cases that use them test first.
    View* v = shownView();
    Block* b = shownBlock();
    // A tool returned here settles the number, which then does not reach the switch. If there is
    // no block, the unique_ptr destroys the unused tool on return; otherwise startTool takes it
    // over.
    if (std::unique_ptr<Tool> t = MakeTool(*this, command, param)) {
        if (!b)
            return false;
        startTool(std::move(t));
        return true;
    }
    switch (command) {
    case 0:
        return true;
    case 7:
        RunPrint(*this);
        return true;
    case 8:
        RunRasterise(*this);
        return true;
    case 118:
        // The rows carry handle 0 where other dialogs pass a drawing or view, so this one opens
        // without a drawing.
        RunSettingsDialog(*this, CommandCaption(118),
                          {{QStringLiteral("Aperçu à l'enregistrement"), 0, 23, 'b'},
                           {QStringLiteral("Mode de points des exports"), 0, 429, 'i'},
                           {QStringLiteral("Réglage 72"), 0, 72, 'b'},
                           {QStringLiteral("Réglage 73"), 0, 73, 'b'},
                           {QStringLiteral("Réglage 74"), 0, 74, 'b'},
                           {QStringLiteral("Réglage 85"), 0, 85, 'b'}});
        return true;
    case 120:
        if (d) {
            // The handle is kept because the progress event can run program code that closes the
            // drawing. The pointer is therefore looked up again after the event and may come back
            // null.
            const Handle dh = d->handle();
            RaiseRegenProgress(dh, 0);
            if ((d = TheEngine().drawing(dh)))
                RequestRegen(*d, 0);
            invalidate();
            // Sent even if the drawing has gone, so a program that received 0 also receives 100.
            RaiseRegenProgress(dh, 100);
        }
        return true;
    case 122:
        if (v)
            RunSettingsDialog(*this, CommandCaption(122),
                              {{QStringLiteral("Demi-côté de la zone de sélection (unités, 0 = 3 pixels)"),
                                v->handle(), 1374, 'f'}});
        return true;
    case 123:
        RunQuickSelect(*this);
        return true;
    case 128:
        if (b) {
            // Ends as the last entity selected in block order, or null if each one was erased,
            // hidden or on a locked layer; either way it is reported once, after the loop.
            Entity* last = nullptr;
            for (Entity* e = b->first(); e; e = e->next)
                if (!e->erased && e->isShown() && !e->onLockedLayer()) {
                    b->select(e, true);
                    last = e;
                }
            selectionChangedByUser(last);
        }
        return true;
    case 129:
        // Sent by the program from inside its selection handler: no event.
        if (b)
            b->unselectAll();
        // Since no selection event goes out, the repaint and the property windows' refresh are
        // asked for here.
        requestRepaint();
        RefreshPropertyWindows();
        return true;
    case 304:
    case 305: {
        // The running tool is ended before the journal changes entities that it may be working on.
        endTool(true);
        if (!d)
            return true;
        const Handle dh = d->handle();
        Journal& journal = Journal::Of(dh);
        const bool undo = command == 304;
        // Read before the step: undo or redo moves the journal on, and the caption would then
        // belong to another step.
        const QString caption = undo ? journal.undoCaption() : journal.redoCaption();
        const bool done = undo ? journal.undo() : journal.redo();
        // The drawing is found again by handle after the step rather than through the earlier
        // pointer.
        if ((d = TheEngine().drawing(dh)))
            RequestRegen(*d, 0);
        invalidate();
        RefreshPropertyWindows();
        // Undoing a step captioned X shows "Défaire : X"; with nothing to undo, the fixed text
        // appears without a caption.
        setPrompt(done ? (undo ? QStringLiteral("Défaire : ") : QStringLiteral("Refaire : ")) + caption
                       : (undo ? QStringLiteral("Rien à défaire") : QStringLiteral("Rien à refaire")));
        return true;
    }
    case 317:
        endTool(true);
        if (!closeBlockEditor())
            setPrompt(QStringLiteral("Aucun éditeur de bloc n'est ouvert"));
        return true;
    // The factors of 401 and 402 cancel out: 2.0 times 0.5 is 1.
    case 401: zoomStep(2.0); return true;
    case 402: zoomStep(0.5); return true;
    // The view is remembered before the zoom changes it, so that 405 can return to it.
    case 403: rememberView(); zoomExtents(); return true;
    case 405: zoomPrevious(); return true;
    case 406: zoomSelection(); return true;
    case 501: RunLayerDialog(*this, true); return true;
    case 502: RunLayerDialog(*this, false); return true;
    case 503: RunColorDialog(*this); return true;
    case 505: RunTableList(*this, CommandCaption(505), kLinetypes); return true;
    case 507: RunTableList(*this, CommandCaption(507), kTextStyles); return true;
    case 508: {
        // The tool ends before the selection is read, so the list shows what is selected once the
        // tool has gone. An empty list gives only a prompt, yet the command counts as handled.
        endTool(true);
        const QVector<Handle> entities = SelectedEntities(*this);
        if (entities.isEmpty()) {
            setPrompt(QStringLiteral("Créer Blocks : sélectionnez d'abord les objets du bloc"));
            return true;
        }
        RunMakeBlockDialog(*this, entities);
        return true;
    }
    case 509: RunBlocksDialog(*this); return true;
    case 510: RunImageManager(*this); return true;
    case 511:
        // These settings belong to the drawing and are reached by its handle; without a drawing no
        // dialog opens, here and in the similar cases below.
        if (d)
            RunSettingsDialog(*this, CommandCaption(511),
                              {{QStringLiteral("Mode d'affichage"), d->handle(), 429, 'i'},
                               {QStringLiteral("Taille"), d->handle(), 430, 'f'}});
        return true;
    case 512:
        if (d)
            RunSettingsDialog(*this, CommandCaption(512),
                              {{QStringLiteral("Hauteur du texte (0 : 12 pixels)"), d->handle(), kDimTextHeight, 'f'},
                               {QStringLiteral("Taille des flèches (0 : 12 pixels)"), d->handle(), kDimArrowSize, 'f'},
                               {QStringLiteral("Décimales"), d->handle(), kDimDecimals, 'i', 2},
                               {QStringLiteral("Dépassement des lignes d'attache (0 : 4 pixels)"), d->handle(),
                                kDimExtension, 'f'}});
        return true;
    case 513:
        if (d)
            RunSettingsDialog(*this, CommandCaption(513),
                              {{QStringLiteral("Décalages des lignes (séparés par ;)"), d->handle(), kMlineOffsets, 's'},
                               {QStringLiteral("Echelle"), d->handle(), kMlineScale, 'f', 1}});
        return true;
    case 514: RunTableList(*this, CommandCaption(514), kViews); return true;
    case 515:
        if (d)
            RunSettingsDialog(*this, CommandCaption(515),
                              {{QStringLiteral("Limites actives"), d->handle(), kLimitsOn, 'b'},
                               {QStringLiteral("X minimum"), d->handle(), kLimitsMinX, 'f'},
                               {QStringLiteral("Y minimum"), d->handle(), kLimitsMinY, 'f'},
                               {QStringLiteral("X maximum"), d->handle(), kLimitsMaxX, 'f', 100},
                               {QStringLiteral("Y maximum"), d->handle(), kLimitsMaxY, 'f', 100}});
        return true;
    case 516:
        if (d)
            RunSettingsDialog(*this, CommandCaption(516),
                              {{QStringLiteral("Décimales des longueurs"), d->handle(), kLengthDecimals, 'i', 3},
                               {QStringLiteral("Unité des angles"), d->handle(), kAngleUnit, 'e', 0,
                                {QStringLiteral("Degrés"), QStringLiteral("Grades"), QStringLiteral("Radians")}},
                               {QStringLiteral("Décimales des angles"), d->handle(), kAngleDecimals, 'i', 4}});
        return true;
    case 517:
        if (d)
            RunSettingsDialog(*this, CommandCaption(517),
                              {{QStringLiteral("Fond"), d->handle(), 414, 'c'},
                               {QStringLiteral("Couleur 7"), d->handle(), 416, 'c'},
                               {QStringLiteral("Sélection"), d->handle(), 418, 'c'}});
        return true;
    case 1001:
        // param is handed to the program as the event's argument. The event is raised for a
        // drawing, so without one nothing is sent.
        if (d)
            Raise<LcEventHelpProc>(EventKind::Help, d->handle(), int32_t(param));
        return true;
    case 1003:
        // Ends a built-in command only: the program's commands keep running.
        endTool(true);
        invalidate();
        return true;
    // For these five switches any nonzero param means on, so 5 acts like 1. Only the grid asks for
    // a repaint.
    case 1011: if (v) { v->grid = param != 0; requestRepaint(); } return true;
    case 1012: if (v) v->snapGrid = param != 0; return true;
    case 1014: if (v) v->objectSnap = param != 0; return true;
    case 1015: if (v) v->polar = param != 0; return true;
    case 1016: if (v) v->ortho = param != 0; return true;
    case 1111: RunSnapDialog(*this); return true;
    default:
        // Numbers 1101 to 1110 have no case of their own and arrive here. Bits add up: from 0,
        // arming 1101 and then 1102 gives 1 | 2 = 3, and 1101 with param 0 brings it back to 2.
        if (const int bit = SnapBitOf(command)) {
            // A snap of that kind for the next point; the view's mask stays as it is.
            m_oneShotSnap = param ? (m_oneShotSnap | bit) : (m_oneShotSnap & ~bit);
            return true;
        }
        // Reaches the program as 0 from lcWndExeCommand.
        return false;
    }
}

} // namespace engine::ui
