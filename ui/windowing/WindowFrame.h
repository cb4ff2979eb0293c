#pragma once

#include <QMargins>
#include <QRect>

#include "platform/wintypes/WinTypes.h"

class QWidget;

namespace kv::ui::windowing {

// A top-level window's frame as Qt reports it. Qt sets the client area; a
// window rectangle (RECT) is the frame's, title and borders included.

// What the window manager's frame adds around the client area on each side;
// null until the window has been framed.
QMargins WindowFrameMargins(const QWidget& window);

// The rectangle with exclusive right and bottom edges.
RECT ToRect(const QRect& r);

// The client area whose frame, with the margins `m`, covers `frame`; at
// least 1 x 1.
QRect ClientRectForFrame(const RECT& frame, const QMargins& m);

}  // namespace kv::ui::windowing
