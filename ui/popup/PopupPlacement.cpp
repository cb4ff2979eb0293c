#include "ui/popup/PopupPlacement.h"

#include <algorithm>
#include <cstdint>

namespace kv::ui::popup {

namespace {

int Bounded(int64_t size, int low, int high) {
    return static_cast<int>(std::clamp<int64_t>(size, low, std::max(low, high)));
}

// The far edge, cut to the 32-bit range a stored corner may sit anywhere in.
int32_t FarEdge(int32_t near, int size) {
    return static_cast<int32_t>(std::min<int64_t>(int64_t{near} + size, INT32_MAX));
}

}  // namespace

RECT PopupStartRect(const RECT& stored, POINT defaultCorner, ui::windowing::WindowSize minimum,
                    ui::windowing::WindowSize maximum) {
    const bool nothingStored = stored == RECT{};
    const int32_t left = nothingStored ? defaultCorner.x : stored.left;
    const int32_t top = nothingStored ? defaultCorner.y : stored.top;
    const int64_t width = nothingStored ? minimum.width : int64_t{stored.right} - stored.left;
    const int64_t height = nothingStored ? minimum.height : int64_t{stored.bottom} - stored.top;
    const int w = Bounded(width, minimum.width, maximum.width);
    const int h = Bounded(height, minimum.height, maximum.height);
    return {left, top, FarEdge(left, w), FarEdge(top, h)};
}

POINT DefaultPopupCorner(const RECT& main, const RECT& workArea, ui::windowing::WindowSize size,
                         POINT belowCommands) {
    // 64 bits: a main window stored anywhere may lie far off the work area.
    const int64_t roomLeft = int64_t{main.left} - 1 - workArea.left;
    const int64_t roomRight = int64_t{workArea.right} - main.right - 1;
    if (roomLeft > roomRight) {
        if (roomLeft >= size.width)
            return {static_cast<int32_t>(int64_t{main.left} - 1 - size.width), main.top};
    } else if (roomRight >= size.width) {
        return {static_cast<int32_t>(int64_t{main.right} + 1), main.top};
    }
    return belowCommands;
}

}  // namespace kv::ui::popup
