#pragma once

#include <span>

#include "platform/wintypes/WinTypes.h"
#include "ui/windowing/MonitorInfo.h"

namespace kv::ui::windowing {

// The sizes and places of the main window and the tool windows, worked out
// without a window. A window rectangle is the whole window as the desktop
// shows it (frame and title included), in virtual-desktop pixels. The frame extents (dx, dy) are
// what the window adds to the face: dx the frame's width, dy the frame's height with the menu bar
// and the toolbar band. Every size is a double truncated toward zero; a face without size never
// divides.

struct FrameExtents {
    int dx = 0;
    int dy = 0;
};

struct WindowSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// Normal: half the face, in the window. Also the smallest window.
WindowSize NormalWindowSize(WindowSize face, FrameExtents frame);

// The one scale at which the face, each side truncated, is `content`
// exactly: a window already trimmed to the face. 0 when there is none.
double OneScaleFor(WindowSize content, WindowSize face);

// The content request (for FitToSize) that fills the work area: the height
// when it is the tighter dimension, else the width less one pixel; the other
// dimension 0, so that the face's proportions decide it.
WindowSize FitRequest(const RECT& workArea, WindowSize face, FrameExtents frame);

// The largest window the user may drag: the system's largest, cut in one
// dimension so that it keeps the face's proportions.
WindowSize AspectMaxTrackSize(WindowSize maxTrack, WindowSize face, FrameExtents frame);

// Shifts the rectangle, keeping its size, into the work area: right and
// bottom edges first, then left and top, so a rectangle larger than the area
// ends on its left or top edge. True when an edge lay on or beyond the area's.
bool ClampToWorkArea(RECT& rect, const RECT& workArea);

// The monitor that shows the largest part of the rectangle, or -1 when no
// monitor shows any of it.
int MonitorShowingMost(std::span<const MonitorInfo> monitors, const RECT& rect);

// The work area a window at `rect` belongs to: that of the monitor showing
// most of it, else the primary monitor's (the first listed when none is
// marked primary). False, and `workArea` unchanged, without monitors.
bool WorkAreaFor(std::span<const MonitorInfo> monitors, const RECT& rect, RECT& workArea);

// Shifts the rectangle onto the work area of the monitor that shows most of
// it, the primary's when none does: a window on a second monitor stays
// there, one on no monitor comes back. True when it moved; unchanged without
// monitors.
bool KeepOnMonitors(RECT& rect, std::span<const MonitorInfo> monitors);

// Where the main window opens from the rectangle stored at the last exit.
// Nothing stored (zero or negative size): the Normal size one pixel right of
// the stored corner, or of the primary work area's corner when the corner is
// (0, 0) too. A stored size below Normal becomes Normal. A rectangle on a
// monitor stays on it, one that no monitor shows goes to the primary
// monitor; either way it is shifted into that work area, cut to its size
// when larger. The stored values may be anything a damaged file holds.
RECT PlaceStoredRect(const RECT& stored, WindowSize normal, std::span<const MonitorInfo> monitors);

}  // namespace kv::ui::windowing
