/*
 * Converts between Qt's client geometry and whole-window rectangles with exclusive edges.
 */
#include "ui/windowing/WindowFrame.h"

#include <QWidget>
#include <algorithm>

namespace kv::ui::windowing {

QMargins WindowFrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    // Both right edges are inclusive, as are both bottom edges, so the one-pixel offset cancels
    // out.
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

RECT ToRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QRect ClientRectForFrame(const RECT& frame, const QMargins& m) {
    // A frame 5 wide with side margins of 4 each would leave -3; the result is 1.
    const int width = std::max(frame.Width() - m.left() - m.right(), 1);
    const int height = std::max(frame.Height() - m.top() - m.bottom(), 1);
    return {frame.left + m.left(), frame.top + m.top(), width, height};
}

}  // namespace kv::ui::windowing
