#pragma once

#include <span>

#include "platform/wintypes/WinTypes.h"
#include "ui/windowing/WindowGeometry.h"

// The QR-code window's sizes, worked out without a window. The window shows
// the picture (side x side pixels, side 58 or 61) enlarged by a whole-number
// zoom, S = side x zoom pixels square, inside a white margin of kQrMargin
// pixels on every side, below its toolbar. The frame extents are what the
// window adds to the picture and its margins: dx the frame's width, dy the
// frame's height with the toolbar. "Room" is what a window of some size
// leaves for the picture: its size less the extents and both margins.
namespace kv::ui::qr {

inline constexpr int kQrMargin = 40;

// The window that fits a picture of `side` at `zoom` exactly.
ui::windowing::WindowSize FittedWindow(int side, int zoom, ui::windowing::FrameExtents frame);

// The zoom for a room of (width, height), as the window chooses it after it
// was resized: 0 for a room it cannot tell (both 0 or less, either
// negative), or a fit of 0. A width or height of 0 leaves the other to
// decide; otherwise the smaller fit with useSmaller, else the larger.
int PickZoomForSize(int width, int height, bool useSmaller, int side);

// The zoom once the user has resized the window to a room of (width,
// height): the smaller fit when that differs from the zoom before, else the
// larger one, so dragging one edge outward enlarges the picture and dragging
// any edge inward shrinks it; 1 when neither fits.
int ZoomAfterResize(int width, int height, int side, int zoomBefore);

// The zoom for a window whose room is (width, height) that the program (not
// the user) gave it: the zoom kept when the room fits it exactly, else the
// smaller fit, at least 1.
int ZoomForRoom(int width, int height, int side, int zoom);

// Fit: the largest zoom at which the whole window fits the work area; the
// zoom kept when not even zoom 1 fits.
int ZoomToFitWorkArea(const RECT& workArea, ui::windowing::FrameExtents frame, int side, int zoom);

// Where the window opens when it has no rectangle of its own: beside the
// main window (`main`, a frame rectangle), on the side with more room in the
// work area of the monitor the main window is on, the right when both have
// the same, one pixel apart, level with its top; the fitted window clear of
// `open`, the other tool windows on screen, where there is room
// (ui::placement::PlaceToolWindow). Fitted in width, `toolBarHeight` + 120
// high (less than fitted: the window's smallest size makes up the rest).
RECT DefaultQrRect(const RECT& main, const RECT& mainWorkArea, int side, int zoom,
                   ui::windowing::FrameExtents frame, int toolBarHeight,
                   std::span<const RECT> open = {});

// The largest zoom whose picture and margins fit a screen of `screen`, at
// least 1: what the stored zoom (an edited value may be anything) and a
// stored rectangle may ask for.
int LargestZoom(ui::windowing::WindowSize screen);

// The zoom the window starts with from the stored QR_ZOOM: below 1 gives 1,
// and it never exceeds LargestZoom.
int ZoomFromSetting(int stored, ui::windowing::WindowSize largestScreen);

}  // namespace kv::ui::qr
