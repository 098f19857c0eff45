#pragma once
// Window.h: what the model knows of an engine window: the drawing, view and
// block it shows (window numbers h302 view, h303 block). The window layer
// derives its widget-backed window from this class; the model only calls the
// virtual hooks, so it needs no widget.
#include "engine/model/Object.h"

namespace engine {

class View;
class Block;

class Window : public Object {
public:
    Window() : Object(ObjectKind::Window) {}
    Handle drawingShown = 0;
    Handle viewShown = 0;
    Handle blockShown = 0;

    // Shows a drawing (lcDrwNew / lcDrwLoad with a window).
    virtual void attach(Drawing* drawing, View* view, Block* block);
    // The drawing changed: repaint soon (must be cheap; called often).
    virtual void requestRepaint() {}
    Drawing* drawing() const override;

    bool readProperty(int number, Value& out) const override;
    bool writeProperty(int number, const Value& value) override;
};

} // namespace engine
