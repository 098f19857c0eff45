#pragma once
// JaugeExportFeedback.h: cJaugeExportFeedback, the feedback of an export run
// shown to the user: bars, label and cancel button of the run's progress
// window, detail lines in its memo, report lines through the reader's batch
// window, error boxes outside batch runs.
//
// A click on "Annuler" is kept until the next start: the bar ranges of the
// progress window clear its flag, and a click handled between two passes
// must still stop the run. The run's progress window goes with the export
// window: ShowDetails, called once the run's final box is closed, leaves
// the detail lines in a window of their own (TRunDetails) until the user
// closes it.
#include "export_gis/ExportFeedback.h"

#include <QStringList>

class TJauge;
class cEDIGEO;

class cJaugeExportFeedback : public cExportFeedback {
public:
    // jauge: the run's progress window; reader: the reader whose progress
    // window, batch window and batch state are used. Neither is owned; both
    // must outlive this object.
    cJaugeExportFeedback(TJauge& jauge, cEDIGEO& reader) : Jauge(jauge), Reader(reader) {}

    void Start(int maximum, const QString& caption, bool visible) override;
    void SetOuterPosition(int position) override;
    void SetLabel(const QString& text) override;
    void SetRange(int maximum, int step) override;
    void SetPosition(int position) override;
    void FillBar() override;
    void Hide() override;
    bool Cancelled() override;
    void Detail(const QString& line) override;
    void Report(const QString& line) override;
    void Error(const QString& text) override;

    // The detail lines of the run since its start.
    const QStringList& Details() const { return DetailLines; }
    // The detail lines shown in the details window of the main window (of
    // the reader's progress window without one); nothing without lines or
    // while a batch runs.
    void ShowDetails();

private:
    // Notes a click on "Annuler" before the window's flag is cleared.
    void KeepCancel();

    TJauge& Jauge;
    cEDIGEO& Reader;
    bool CancelSeen = false;
    QString Caption;
    QStringList DetailLines;
};
