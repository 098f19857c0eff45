#pragma once
// JaugeExportFeedback.h: cJaugeExportFeedback, the feedback of an export run
// shown to the user: bars, label and cancel button of the run's progress
// window, detail lines in the memo of the reader's progress window, report
// lines through the reader's batch window, error boxes outside batch runs.
#include "export_gis/ExportFeedback.h"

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

private:
    TJauge& Jauge;
    cEDIGEO& Reader;
};
