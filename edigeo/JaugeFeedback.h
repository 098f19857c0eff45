#pragma once
// JaugeFeedback.h: cJaugeFeedback, the reading feedback shown in the
// progress window TJauge: its labels, bar 2 and cancel button; warnings are
// kept for the window or batch run that shows or reports them.
#include "edigeo/ReadFeedback.h"

#include <QStringList>

class QWidget;
class TJauge;

class cJaugeFeedback : public cReadFeedback {
public:
    // jauge: the progress window, not owned; it must outlive this object.
    explicit cJaugeFeedback(TJauge& jauge) : Jauge(jauge) {}

    void ShowProgress(bool visible) override;
    void SetLabel(int label, const QString& text) override;
    void SetRange(int maximum, int stepPercent) override;
    void SetPosition(int position) override;
    bool Cancelled() override;
    void SetOuterRange(int maximum) override;
    void SetOuterPosition(int position) override;
    // The progress window's caption, the application's title (its display
    // name, kept in ApplicationTitle too) and, when one is attached, the main
    // window's caption.
    void SetCaptions(const QString& progress, const QString& application, const QString& mainWindow) override;
    void Warning(const QString& text) override { Warnings.append(text); }

    // The main window whose caption follows the reading; not owned, may
    // stay nullptr.
    QWidget* MainWindow = nullptr;
    QString ApplicationTitle;
    // The warnings of the exchanges read since the caller last emptied it.
    QStringList Warnings;

private:
    TJauge& Jauge;
};
