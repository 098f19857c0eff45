// JaugeExportFeedback.cpp: export feedback in the progress windows and boxes.
#include "export_gis/JaugeExportFeedback.h"
#include "export_gis/RunDetails.h"

#include "drawing/common/ProgressWindow.h"
#include "drawing/common/Utilities.h"
#include "edigeo/Reader.h"
#include "platform/DialogParent.h"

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
    Jauge.AddDetailLine(line);
}

void cJaugeExportFeedback::ShowDetails()
{
    if (DetailLines.isEmpty() || Reader.BatchRunning)
        return;
    // The run's own window goes with the export window, and a progress
    // window would offer an "Annuler" that cancels nothing: the lines go to
    // a window of their own, kept by one that lives as long as the program.
    QWidget* owner = platform::MainWindow();
    if (!owner)
        owner = Reader.Progress.get();
    TRunDetails::ShowLines(owner, Caption, DetailLines);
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
