// JaugeExportFeedback.cpp: export feedback in the progress windows and boxes.
#include "export_gis/JaugeExportFeedback.h"

#include "drawing/common/ProgressWindow.h"
#include "drawing/common/Utilities.h"
#include "edigeo/Reader.h"

#include <QPlainTextEdit>

void cJaugeExportFeedback::Start(int maximum, const QString& caption, bool visible)
{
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

void cJaugeExportFeedback::SetRange(int maximum, int step)
{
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
    Jauge.hide();
}

bool cJaugeExportFeedback::Cancelled()
{
    return Jauge.CancelFlag != 0;
}

void cJaugeExportFeedback::Detail(const QString& line)
{
    if (Reader.Progress && Reader.Progress->Memo)
        Reader.Progress->Memo->appendPlainText(line);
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
