// JaugeFeedback.cpp: reading feedback in the progress window.
#include "edigeo/JaugeFeedback.h"

#include "drawing/common/ProgressWindow.h"

#include <QGuiApplication>

void cJaugeFeedback::ShowProgress(bool visible)
{
    Jauge.setVisible(visible);
}

void cJaugeFeedback::SetLabel(int label, const QString& text)
{
    if (label == 1)
        Jauge.SetLabel1(text);
    else
        Jauge.SetLabel2(text);
}

void cJaugeFeedback::SetRange(int maximum, int stepPercent)
{
    Jauge.SetRange2(0, maximum);
    Jauge.SetStep2Percent(stepPercent);
}

void cJaugeFeedback::SetPosition(int position)
{
    Jauge.SetPos2(position);
}

bool cJaugeFeedback::Cancelled()
{
    return Jauge.CancelFlag != 0;
}

void cJaugeFeedback::SetOuterRange(int maximum)
{
    // A reading begins: a click of an earlier one is not its own.
    Jauge.CancelFlag = 0;
    Jauge.SetRange1(0, maximum);
}

void cJaugeFeedback::SetOuterPosition(int position)
{
    Jauge.SetPos1(position);
}

void cJaugeFeedback::SetCaptions(const QString& progress, const QString& application, const QString& mainWindow)
{
    ApplicationTitle = application;
    // The application's title, as the batch run shows its own: the window
    // system adds it to the captions of the program's windows when they are
    // set (a caption that ends with it gets nothing more). Set first, so
    // that the captions set next end with this exchange's title, not with
    // the one of the exchange before.
    QGuiApplication::setApplicationDisplayName(application);
    Jauge.SetCaptionKeepingCount(progress);
    if (MainWindow)
        MainWindow->setWindowTitle(mainWindow);
}
