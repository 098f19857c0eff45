#pragma once
// ReadFeedback.h: cReadFeedback, what the reading of exchanges tells its
// caller: progress labels and bar, the cancel request, warnings for the user
// and the moment the record store of an exchange is complete. The window
// ties it to the progress window and message boxes, the batch run to its
// report; with none attached the reader reads silently.
#include <QString>

class clVEC;
class cTHF;

class cReadFeedback {
public:
    virtual ~cReadFeedback() = default;

    // Shows or hides the progress display.
    virtual void ShowProgress(bool /*visible*/) {}
    // Label 1 (the step: "Lecture : EDAB01T1.VEC", "Liens ...") or label 2
    // (counts: "310 Objets lus 0 Graphiques ").
    virtual void SetLabel(int /*label*/, const QString& /*text*/) {}
    // Range 0..maximum of the detail bar; it clears the cancel request. The
    // bar need not move for less than stepPercent of its range.
    virtual void SetRange(int /*maximum*/, int /*stepPercent*/) {}
    virtual void SetPosition(int /*position*/) {}
    // Bar 1, which counts the exchanges of a reading: its range 0..maximum,
    // then its position.
    virtual void SetOuterRange(int /*maximum*/) {}
    virtual void SetOuterPosition(int /*position*/) {}
    // The exchange being read, "E000AB01.THF   2/3": the progress window's
    // caption ("Lecture de : " + it), the application's title (it alone)
    // and the main window's caption ("Velquen Lecture : " + it).
    virtual void SetCaptions(const QString& /*progress*/, const QString& /*application*/,
                             const QString& /*mainWindow*/) {}
    // True once the user asked to stop.
    virtual bool Cancelled() { return false; }
    // A warning for the user about the exchange being read (missing or
    // refused member files); reading goes on. One call per exchange.
    virtual void Warning(const QString& /*text*/) {}
    // The store of one exchange is read and linked, just before it is
    // emptied: the last moment its records can be looked at.
    virtual void StoreReady(cTHF& /*header*/, clVEC& /*store*/) {}
};
