#pragma once
// PaintsHeld.h: cPaintsHeld, a widget's paints held for a scope: its updates
// are off from the construction to the destruction, which asks for the one
// paint of what changed meanwhile. A widget already held, or gone, is left as
// it is.
#include <QPointer>
#include <QWidget>

class cPaintsHeld {
public:
    explicit cPaintsHeld(QWidget* widget)
    {
        if (widget && widget->updatesEnabled()) {
            widget_ = widget;
            widget->setUpdatesEnabled(false);
        }
    }
    ~cPaintsHeld()
    {
        if (widget_)
            widget_->setUpdatesEnabled(true);
    }
    cPaintsHeld(const cPaintsHeld&) = delete;
    cPaintsHeld& operator=(const cPaintsHeld&) = delete;

private:
    QPointer<QWidget> widget_;
};
