#pragma once

#include <span>

#include "platform/wintypes/WinTypes.h"

// Where a tool window (the pop-up display, the key log, the QR-code window)
// opens when it has no rectangle of its own, worked out without a window.
// Rectangles are frame rectangles in virtual-desktop pixels.
namespace kv::ui::placement {

// A tool window as it stands beside the main window: `width` x `height`; or,
// with `toEdge`, `height` high and reaching from the main window to the work
// area's edge on its side, where it needs at least `width` of room.
struct ToolWindowShape {
    int width = 0;
    int height = 0;
    bool toEdge = false;
};

struct ToolWindowPlace {
    RECT rect;
    // The side it stands on has room for its width.
    bool roomy = false;
};

// Beside the main window (`main`), one pixel apart and level with its top,
// on the side with more room in `workArea` (the right on a tie). Where that
// place covers one of `open` (the other tool windows on screen), the first
// place inside the work area that covers none of them: level with the main
// window's top on either side, the side with more room first, then on either
// side below the windows in the way. With no such place, the first place all
// the same, covering the window it covers.
ToolWindowPlace PlaceToolWindow(const RECT& main, const RECT& workArea, ToolWindowShape shape,
                                std::span<const RECT> open);

}  // namespace kv::ui::placement
