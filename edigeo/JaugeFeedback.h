#pragma once
// JaugeFeedback.h: cJaugeFeedback, the reading feedback shown in the
// progress window TJauge: its labels, bar 2 and cancel button; warnings are
// kept for the window or batch run that shows or reports them.
#include "edigeo/ReadFeedback.h"

#include <QStringList>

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
    void Warning(const QString& text) override { Warnings.append(text); }

    // The warnings of the exchanges read since the caller last emptied it.
    QStringList Warnings;

private:
    TJauge& Jauge;
};
