#include "WindowPlacement.h"

#include <algorithm>
#include <cstdint>

namespace {

// The start of a span of `length` moved into [low, low + room): its far end
// first, then its near end, as the window's right and bottom edges are
// pulled in before its left and top.
int64_t ShiftInto(int64_t start, int64_t length, int64_t low, int64_t room) {
    if (start + length > low + room) start = low + room - length;
    return std::max(start, low);
}

}  // namespace

QRect InitialPlacement(const RECT& stored, QSize defaultSize, const QRect& workArea) {
    // 64-bit: the stored edges may lie anywhere in the 32-bit range.
    const int64_t storedWidth = int64_t{stored.right} - stored.left;
    const int64_t storedHeight = int64_t{stored.bottom} - stored.top;
    if (workArea.isEmpty()) return QRect(QPoint(0, 0), defaultSize);
    int64_t x = 0;
    int64_t y = 0;
    int64_t width = defaultSize.width();
    int64_t height = defaultSize.height();
    if (storedWidth > 0 && storedHeight > 0) {
        x = stored.left;
        y = stored.top;
        width = std::min<int64_t>(storedWidth, workArea.width());
        height = std::min<int64_t>(storedHeight, workArea.height());
    }
    x = ShiftInto(x, width, workArea.left(), workArea.width());
    y = ShiftInto(y, height, workArea.top(), workArea.height());
    return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                 static_cast<int>(height));
}
