// AllNoneBox.h: the "Tous/Aucun" box of a list of ticked rows, showing the
// rows' common state.
#pragma once
#include <QCheckBox>
#include <QSignalBlocker>

namespace platform {

// Shows on box the state of the rows it acts on, sending no signal: ticked
// when some row is ticked and none unticked, unticked when none is ticked,
// partly ticked when both kinds are there. Out of the partly ticked state the
// box has two states again, so a click on the ticked box unticks every row.
inline void ShowRowsState(QCheckBox* box, bool anyOn, bool anyOff)
{
    const QSignalBlocker blocker(box);
    if (anyOn && anyOff) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    } else {
        box->setTristate(false);
        box->setChecked(anyOn);
    }
}

} // namespace platform
