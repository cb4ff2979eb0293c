#pragma once

#include <QMargins>

class QImage;
class QWidget;

// What an X11 window shows the moment it is mapped. Qt's windows have no
// background of their own, so until the program's first paint reaches the
// server a new window shows whatever lay beneath it (black on a bare
// server). Given its picture ahead, the server paints that as it maps the
// window. Everything is a no-op on other platforms.
namespace kv::app::x11 {

// True when the program runs on an X server.
bool Available();

// Asks the window manager for the frame it will put around the window, so
// that the window can be placed with its frame before it is mapped; false
// when the window manager does not answer such requests.
bool RequestFrameExtents(QWidget& window);

// The frame the window manager has said it puts around the window; null
// until it has.
QMargins FrameExtents(QWidget& window);

// Makes `picture` (the widget's size, which the X window takes as it is
// mapped) the background of the window's X window; false, and nothing done, where the server's
// pixels are laid out other than a 32-bit image's.
bool SetBackgroundPicture(QWidget& window, const QImage& picture);

// No background again, so that a later exposure shows no stale picture
// before the window's own paint.
void ClearBackgroundPicture(QWidget& window);

}  // namespace kv::app::x11
