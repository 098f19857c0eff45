#pragma once
// WindowPlace.h: a window shown again where the user left it, its first
// showing whole on the screen; the width its title bar needs.
class QWidget;

namespace platform {

// From now on, each time the top-level window is shown again after being
// hidden, its frame stands where it stood when it was hidden (the window
// manager may otherwise add its frame to the position at every showing, so
// the window creeps down and right); its first showing is moved, when it
// would stand partly off its screen, to lie whole on the screen's available
// area. Call it once, before the window is first shown; the window owns
// what watches it.
void KeepWindowPlace(QWidget& window);

// The width a window needs for its title bar to show its title whole: the
// title as window managers write it (bold), with their icon and buttons.
int TitleBarWidth(const QWidget& window);

} // namespace platform
