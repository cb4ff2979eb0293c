/*
 * Works out where the pop-up display opens: the corner found beside or over the main window serves
 * only when no rectangle is stored, and the size is bounded in 64-bit arithmetic either way.
 */
#include "ui/popup/PopupPlacement.h"

#include <algorithm>
#include <cstdint>

#include "ui/placement/ToolWindowPlacement.h"

namespace kv::ui::popup {

namespace {

// std::clamp needs low <= high, so a maximum below the minimum gives way to the minimum.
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
    // Widened before subtracting: edges at -2000000000 and 2000000000 lie 4000000000 apart, past
    // the 32-bit range. An inside-out rectangle gives a negative width, which Bounded raises to
    // the minimum.
    const int64_t width = nothingStored ? minimum.width : int64_t{stored.right} - stored.left;
    const int64_t height = nothingStored ? minimum.height : int64_t{stored.bottom} - stored.top;
    const int w = Bounded(width, minimum.width, maximum.width);
    const int h = Bounded(height, minimum.height, maximum.height);
    return {left, top, FarEdge(left, w), FarEdge(top, h)};
}

POINT DefaultPopupCorner(const RECT& main, const RECT& workArea, ui::windowing::WindowSize size,
                         POINT belowCommands, std::span<const RECT> open) {
    const ui::placement::ToolWindowPlace place =
        ui::placement::PlaceToolWindow(main, workArea, {size.width, size.height}, open);
    // The flag speaks of width alone, so a place that covers another tool window can still be
    // taken.
    return place.roomy ? POINT{place.rect.left, place.rect.top} : belowCommands;
}

}  // namespace kv::ui::popup
