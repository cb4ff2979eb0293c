#pragma once

#include <span>

#include "platform/wintypes/WinTypes.h"
#include "ui/windowing/WindowGeometry.h"

namespace kv::ui::popup {

// Where the pop-up display opens, before its size is fitted to the display:
// the rectangle stored when it last closed, or, when all four values are 0,
// the window that shows the display at its base size with its corner at
// `defaultCorner` (DefaultPopupCorner). The size is bounded to [minimum,
// maximum], so a damaged value never asks for an inside-out or a giant
// window; the corner stays.
RECT PopupStartRect(const RECT& stored, POINT defaultCorner, ui::windowing::WindowSize minimum,
                    ui::windowing::WindowSize maximum);

// The corner of a pop-up display of `size` that has no rectangle of its
// own, so that it covers none of the main window's commands: beside the
// main window (`main`, its frame rectangle), one pixel apart and level with
// its top, on the side with more room in `workArea` (the work area of the
// main window's monitor), the right one on a tie; clear of `open`, the other
// tool windows on screen, where there is room (ui::placement::PlaceToolWindow).
// When not even that side has room for it, `belowCommands`: over the main
// window, below its menu bar and toolbar.
POINT DefaultPopupCorner(const RECT& main, const RECT& workArea, ui::windowing::WindowSize size,
                         POINT belowCommands, std::span<const RECT> open = {});

}  // namespace kv::ui::popup
