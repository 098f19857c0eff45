#pragma once
// ExportFeedback.h: cExportFeedback, what an export run tells its caller
// while it writes: the two progress bars and their label, the cancel
// request, detail lines for the user, lines for the report of a batch run
// and error boxes. The window ties it to a progress window and the message
// boxes (cJaugeExportFeedback); tests record it; the base does nothing, so
// a run without feedback writes silently.
#include <QString>

class cExportFeedback {
public:
    virtual ~cExportFeedback() = default;

    // Bar 1 from 0 to maximum with the caption; shown when visible.
    virtual void Start(int /*maximum*/, const QString& /*caption*/, bool /*visible*/) {}
    virtual void SetOuterPosition(int /*position*/) {}
    // Label 1: what is being written ("Parcelle (texte)").
    virtual void SetLabel(const QString& /*text*/) {}
    // Bar 2 from 0 to maximum, position 0, moving by at least step.
    virtual void SetRange(int /*maximum*/, int /*step*/) {}
    virtual void SetPosition(int /*position*/) {}
    // Bar 2 to its end.
    virtual void FillBar() {}
    // Hides the progress display.
    virtual void Hide() {}
    // True once the user asked to stop.
    virtual bool Cancelled() { return false; }
    // A line of the detail list the user sees ("PARCELLE.MIF / MID").
    virtual void Detail(const QString& /*line*/) {}
    // A line for the report of the batch entry being run; outside a batch
    // run nothing is written.
    virtual void Report(const QString& /*line*/) {}
    // An error box (nothing while a batch runs).
    virtual void Error(const QString& /*text*/) {}
};
