#include "ui/placement/ToolWindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace kv::ui::placement {

namespace {

// 64 bits: a main window stored anywhere may lie far off the work area, and
// a window below it further still.
struct Box {
    int64_t left, top, right, bottom;
};

enum class Side { Left, Right };

int64_t Room(const RECT& main, const RECT& area, Side side) {
    return side == Side::Left ? int64_t{main.left} - 1 - area.left
                              : int64_t{area.right} - main.right - 1;
}

Box Beside(const RECT& main, const RECT& area, ToolWindowShape shape, Side side, int64_t top) {
    const int64_t bottom = top + shape.height;
    if (side == Side::Left) {
        const int64_t right = int64_t{main.left} - 1;
        return {shape.toEdge ? area.left : right - shape.width, top, right, bottom};
    }
    const int64_t left = int64_t{main.right} + 1;
    return {left, top, shape.toEdge ? area.right : left + shape.width, bottom};
}

bool Covers(const Box& b, const RECT& r) {
    return b.left < r.right && r.left < b.right && b.top < r.bottom && r.top < b.bottom;
}

bool Inside(const Box& b, const RECT& area) {
    return b.left >= area.left && b.top >= area.top && b.right <= area.right &&
           b.bottom <= area.bottom;
}

// The lowest bottom edge of the windows that `b` covers; none when it covers none.
std::optional<int64_t> LowestInTheWay(const Box& b, std::span<const RECT> open) {
    std::optional<int64_t> lowest;
    for (const RECT& r : open)
        if (Covers(b, r)) lowest = std::max<int64_t>(lowest.value_or(r.bottom), r.bottom);
    return lowest;
}

// The first place on `side` inside the work area that covers none of
// `open`: level with the main window's top, or, with `below`, as high as it
// can be below the windows in the way. Each step passes a window in the way
// for good, so there are no more steps than windows.
std::optional<Box> ClearPlace(const RECT& main, const RECT& area, ToolWindowShape shape,
                              std::span<const RECT> open, Side side, bool below) {
    if (Room(main, area, side) < shape.width) return std::nullopt;
    int64_t top = std::max(main.top, area.top);
    for (;;) {
        const Box b = Beside(main, area, shape, side, top);
        if (!Inside(b, area)) return std::nullopt;
        const std::optional<int64_t> lowest = LowestInTheWay(b, open);
        if (!lowest) return b;
        if (!below) return std::nullopt;
        top = *lowest + 1;
    }
}

int32_t Clip(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

RECT ToRect(const Box& b) { return {Clip(b.left), Clip(b.top), Clip(b.right), Clip(b.bottom)}; }

}  // namespace

ToolWindowPlace PlaceToolWindow(const RECT& main, const RECT& workArea, ToolWindowShape shape,
                                std::span<const RECT> open) {
    const Side first = Room(main, workArea, Side::Left) > Room(main, workArea, Side::Right)
                           ? Side::Left
                           : Side::Right;
    const Side second = first == Side::Left ? Side::Right : Side::Left;
    const Box beside = Beside(main, workArea, shape, first, main.top);
    const bool roomy = Room(main, workArea, first) >= shape.width;
    if (!LowestInTheWay(beside, open)) return {ToRect(beside), roomy};
    for (const bool below : {false, true}) {
        for (const Side side : {first, second}) {
            if (const std::optional<Box> b = ClearPlace(main, workArea, shape, open, side, below))
                return {ToRect(*b), true};
        }
    }
    return {ToRect(beside), roomy};
}

}  // namespace kv::ui::placement
