// JaugeExportFeedback.cpp: export feedback in the progress windows and boxes.
#include "export_gis/JaugeExportFeedback.h"

#include "drawing/common/ProgressWindow.h"
#include "drawing/common/Utilities.h"
#include "edigeo/Reader.h"

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

void cJaugeExportFeedback::Start(int maximum, const QString& caption, bool visible)
{
    CancelSeen = false;
    Caption = caption;
    DetailLines.clear();
    Jauge.Start(0, maximum, caption);
    if (visible)
        Jauge.show();
}

void cJaugeExportFeedback::SetOuterPosition(int position)
{
    Jauge.SetPos1(position);
}

void cJaugeExportFeedback::SetLabel(const QString& text)
{
    Jauge.SetLabel1(text);
}

void cJaugeExportFeedback::KeepCancel()
{
    if (Jauge.CancelFlag != 0)
        CancelSeen = true;
}

void cJaugeExportFeedback::SetRange(int maximum, int step)
{
    KeepCancel();
    Jauge.SetRange2(0, maximum);
    Jauge.Step2 = step;
}

void cJaugeExportFeedback::SetPosition(int position)
{
    Jauge.SetPos2(position);
}

void cJaugeExportFeedback::FillBar()
{
    Jauge.FillBar2();
}

void cJaugeExportFeedback::Hide()
{
    KeepCancel();
    Jauge.hide();
}

bool cJaugeExportFeedback::Cancelled()
{
    KeepCancel();
    return CancelSeen;
}

void cJaugeExportFeedback::Detail(const QString& line)
{
    DetailLines.append(line);
    Jauge.Memo->appendPlainText(line);
}

void cJaugeExportFeedback::ShowDetails()
{
    TJauge* window = Reader.Progress.get();
    if (!window || DetailLines.isEmpty() || Reader.BatchRunning)
        return;
    // The run's own window goes with the export window: the reader's one,
    // which lives as long as the program, keeps the lines.
    window->Start(0, 1, Caption);
    window->show();
    window->CGauge1->setValue(1);
    window->Memo->setPlainText(DetailLines.join(u'\n'));
    if (window->FormHeight() <= TJauge::kFoldedHeight)
        window->Button2->click();
    window->raise();
}

void cJaugeExportFeedback::Report(const QString& line)
{
    if (Reader.BatchWindow)
        Reader.BatchWindow->AddReportLine(line);
}

void cJaugeExportFeedback::Error(const QString& text)
{
    if (!Reader.BatchRunning)
        ShowError(text);
}
