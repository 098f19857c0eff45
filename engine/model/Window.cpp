// Window.cpp: the model side of an engine window.
#include "engine/model/Window.h"

#include "engine/model/Drawing.h"
#include "engine/model/Engine.h"

namespace engine {

// Keeps what a window shows as handles, not pointers, and looks the drawing up in the engine at
// each property access. A handle that no longer resolves therefore reads as 0 instead of dangling.
void Window::attach(Drawing* d, View* view, Block* block)
{
    drawingShown = d ? d->handle() : 0;
    viewShown = view ? view->handle() : 0;
    blockShown = block ? block->handle() : 0;
    requestRepaint();
}

Drawing* Window::drawing() const
{
    return TheEngine().drawing(drawingShown);
}

bool Window::readProperty(int number, Value& out) const
{
    const Drawing* d = drawing();
    switch (number) {
    case 301: out = Value::ofHandle(d ? drawingShown : 0); return true;
    case 302: out = Value::ofHandle(d && d->view(viewShown) ? viewShown : 0); return true;
    case 303: out = Value::ofHandle(d && d->block(blockShown) ? blockShown : 0); return true;
    default: return false;
    }
}

bool Window::writeProperty(int number, const Value& value)
{
    Drawing* d = drawing();
    switch (number) {
    // Reported as handled but ignored: another drawing is shown through attach, which sets all
    // three handles together.
    case 301: return true;
    case 302:
        // A handle that is no view of this drawing changes nothing, yet the number still counts as
        // handled; 303 does the same for blocks.
        if (d && d->view(value.toHandle())) {
            viewShown = value.toHandle();
            requestRepaint();
        }
        return true;
    case 303:
        if (d && d->block(value.toHandle())) {
            blockShown = value.toHandle();
            requestRepaint();
        }
        return true;
    default: return false;
    }
}

} // namespace engine
