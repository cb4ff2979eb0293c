#pragma once

#include "ui/windowing/WindowGeometry.h"

namespace kv::ui::popup {

// The one scale at which the display, of `base` size at scale 1, is drawn
// at exactly `content` (each side truncated), always the same for the same
// content: the window's size alone tells it again when the window is opened
// again, also in the next run. The smallest such scale when it is exact (1
// at the base size), else one clear of the rounding at either end; 0 when no
// scale gives that content.
double WholeDisplayScale(ui::windowing::WindowSize content, ui::windowing::WindowSize base);

}  // namespace kv::ui::popup
