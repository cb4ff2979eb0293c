#pragma once

#include "platform/wintypes/WinTypes.h"
#include "ui/windowing/WindowGeometry.h"

namespace kv::ui::popup {

// Where the pop-up display opens, before its size is fitted to the display:
// the rectangle stored when it last closed, or, when all four values are 0,
// the window that shows the display at its base size with its corner at
// `defaultCorner` (the main window's client corner). The size is bounded to
// [minimum, maximum], so a damaged value never asks for an inside-out or a
// giant window; the corner stays.
RECT PopupStartRect(const RECT& stored, POINT defaultCorner, ui::windowing::WindowSize minimum,
                    ui::windowing::WindowSize maximum);

}  // namespace kv::ui::popup
