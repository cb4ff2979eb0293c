/*
 * Works out the QR window's sizes and zooms in whole numbers, with no state kept between calls.
 * FittedWindow goes from a zoom to a window size, while the zoom functions divide the space at
 * hand by the picture's side and drop the remainder. Where extremes could overflow, the sums are
 * made in 64 bits and clipped to int.
 */
#include "ui/qr/QrZoom.h"

#include <algorithm>
#include <cstdint>

#include "emu/lcd/QrCut.h"
#include "ui/placement/ToolWindowPlacement.h"

namespace kv::ui::qr {
namespace {

constexpr int kBothMargins = 2 * kQrMargin;
// The height a window opened beside the main window asks for below its
// toolbar.
constexpr int kDefaultHeightBelowToolBar = 120;

int Clip(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

ui::windowing::WindowSize FittedWindow(int side, int zoom, ui::windowing::FrameExtents frame) {
    // For side 58 at zoom 3 this is 174 + 80 = 254 before the frame extents are added.
    const int64_t picture = int64_t{side} * zoom + kBothMargins;
    return {Clip(picture + frame.dx), Clip(picture + frame.dy)};
}

int PickZoomForSize(int width, int height, bool useSmaller, int side) {
    if (side <= 0 || width < 0 || height < 0 || (width == 0 && height == 0)) return 0;
    if (width == 0) return height / side;
    if (height == 0) return width / side;
    const int zw = width / side;
    const int zh = height / side;
    // Even the larger fit is refused when one direction has no space for zoom 1.
    if (zw == 0 || zh == 0) return 0;
    return useSmaller ? std::min(zw, zh) : std::max(zw, zh);
}

int ZoomAfterResize(int width, int height, int side, int zoomBefore) {
    int smaller = PickZoomForSize(width, height, true, side);
    if (smaller == 0) smaller = 1;
    // With side 58 and zoom 2 before, a room of 180 x 116 fits 3 and 2: the smaller equals the old
    // zoom, so 3 is taken. A room of 116 x 100 fits 2 and 1, and 1 is taken.
    const bool useSmaller = smaller != zoomBefore;
    const int zoom = PickZoomForSize(width, height, useSmaller, side);
    return zoom == 0 ? 1 : zoom;
}

int ZoomForRoom(int width, int height, int side, int zoom) {
    if (side <= 0) return std::max(zoom, 1);
    const int64_t picture = int64_t{side} * zoom;
    if (width == picture && height == picture) return zoom;
    return std::max(std::min(width, height) / side, 1);
}

int ZoomToFitWorkArea(const RECT& workArea, ui::windowing::FrameExtents frame, int side, int zoom) {
    if (side <= 0) return zoom;
    // A work area 1040 high with frame.dy 70 and side 58 leaves 890, so zh is 15.
    const int64_t zh = (int64_t{workArea.bottom} - workArea.top - frame.dy - kBothMargins) / side;
    const int64_t zw = (int64_t{workArea.right} - workArea.left - frame.dx - kBothMargins) / side;
    const int64_t fit = std::min(zw, zh);
    return fit >= 1 ? Clip(fit) : zoom;
}

RECT DefaultQrRect(const RECT& main, const RECT& mainWorkArea, int side, int zoom,
                   ui::windowing::FrameExtents frame, int toolBarHeight,
                   std::span<const RECT> open) {
    const ui::windowing::WindowSize fitted = FittedWindow(side, zoom, frame);
    const RECT place =
        ui::placement::PlaceToolWindow(main, mainWorkArea, {fitted.width, fitted.height}, open)
            .rect;
    // Only the bottom is replaced; the place was sought with the full fitted size.
    return {place.left, place.top, place.right,
            Clip(int64_t{place.top} + toolBarHeight + kDefaultHeightBelowToolBar)};
}

int LargestZoom(ui::windowing::WindowSize screen) {
    // The small picture is the one that could take the largest zoom.
    const int64_t room = int64_t{std::min(screen.width, screen.height)} - kBothMargins;
    // A 1920 x 1080 screen leaves 1000, which gives 17.
    return static_cast<int>(std::max<int64_t>(room / emu::lcd::kQrSmallSide, 1));
}

int ZoomFromSetting(int stored, ui::windowing::WindowSize largestScreen) {
    return std::clamp(stored, 1, LargestZoom(largestScreen));
}

}  // namespace kv::ui::qr
