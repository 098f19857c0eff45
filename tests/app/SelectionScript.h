#pragma once
// SelectionScript.h: the exchange-selection dialog answered as a user
// answers it, for the tests and the picture tool: the first dialog that
// comes up picks its files through the file button (the file dialog
// answered from a script), then OK; any later one is cancelled. The reading
// that follows runs in the program, as after a user's OK. And the view that
// shows one exchange's parcels. No gtest here: the picture tool uses it too.
#include "app/mainwindow/MainForm.h"
#include "drawing/binding/EngineBinding.h"
#include "drawing/binding/EntityIds.h"
#include "drawing/document/Document.h"
#include "drawing/wrappers/DataString.h"
#include "drawing/wrappers/Entity.h"
#include "edigeo/Reader.h"
#include "edigeo/selection/SelectionDialog.h"
#include "platform/ScriptedFileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <vector>

namespace apptest {

class SelectionDialogScript {
public:
    explicit SelectionDialogScript(const QStringList& picks) : picks_(picks)
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(20);
    }
    SelectionDialogScript(const SelectionDialogScript&) = delete;
    SelectionDialogScript& operator=(const SelectionDialogScript&) = delete;

    // The selection dialogs seen so far; those answered with OK.
    int seen = 0;
    int accepted = 0;
    // What the file button's dialog was asked.
    const platform::ScriptedFileDialogs& Dialogs() const { return dialogs_; }

private:
    void Answer()
    {
        auto* dialog = qobject_cast<TFOuvre*>(QApplication::activeModalWidget());
        if (!dialog || dialog == last_)
            return;
        last_ = dialog;
        ++seen;
        if (accepted > 0) {
            dialog->BitBtn2->click();
            return;
        }
        dialogs_.Choose(picks_);
        dialog->Button1->click();
        ++accepted;
        dialog->BitBtn1->click();
    }

    QStringList picks_;
    platform::ScriptedFileDialogs dialogs_;
    QTimer timer_;
    QPointer<TFOuvre> last_;
};

// The parcels (H_11_4_0 polylines) of exchange lot of the main window's
// drawing, in drawing order.
inline std::vector<LcHandle> ExchangeParcels(const cEDIGEO& reader, int lot)
{
    std::vector<LcHandle> parcels;
    const LcHandle model = V->GetModelSpace();
    const QString number = QString::number(lot);
    for (LcHandle e = lcBlockGetFirstEnt(model); e; e = lcBlockGetNextEnt(model, e))
        if (EntType(e) == LC_ENT_POLYLINE && reader.ClassCodeOf(e) == QLatin1String("H_11_4_0")
            && EntGetXData(e, QStringLiteral("LOT")) == number)
            parcels.push_back(e);
    return parcels;
}

// The view on those parcels: selected, "Zoom sur sélection", unselected.
inline void ZoomOnParcels(TMainForm& main, const std::vector<LcHandle>& parcels)
{
    for (LcHandle parcel : parcels)
        lcBlockSelectEnt(V->GetModelSpace(), parcel, 1);
    main.ZoomSelect->trigger();
    V->ClearSelection();
    QApplication::processEvents();
}

} // namespace apptest
