/*
 * Pure arithmetic on sizes and rectangles, with no window and no state kept between calls. The
 * sizing functions take the frame extents off before comparing with the face and add them back for
 * a window size. The placing functions first pick a monitor by visible area, then shift the
 * rectangle into its work area, computing in 64 bits and narrowing with Clip at the end.
 */
#include "ui/windowing/WindowGeometry.h"

#include <algorithm>
#include <cstdint>

namespace kv::ui::windowing {

namespace {

// Length shared by [a0, a1) and [b0, b1). Spans that only touch, or a span whose end lies before
// its start, give 0, so an empty or inverted rectangle overlaps no monitor.
int64_t Overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
    return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

int Clip(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The start of a span of `length` moved into [low, high): its far end first,
// then its near end, as the window's right and bottom edges are pulled in
// before its left and top.
int64_t ShiftInto(int64_t start, int64_t length, int64_t low, int64_t high) {
    // When the span is longer than the range, this puts start below low and the max below brings
    // it back, so the near end wins.
    if (start + length > high) start = high - length;
    return std::max(start, low);
}

}  // namespace

WindowSize NormalWindowSize(WindowSize face, FrameExtents frame) {
    return {face.width / 2 + frame.dx, face.height / 2 + frame.dy};
}

// Example: content 100 x 50 and face 201 x 101. The width allows [100/201, 101/201), the height
// [50/101, 51/101); the width's range is the narrower at both ends, and its middle is 0.5. Then
// 100.5 and 50.5 truncate to 100 and 50.
double OneScaleFor(WindowSize content, WindowSize face) {
    if (content.width <= 0 || content.height <= 0 || face.width <= 0 || face.height <= 0) return 0;
    // The scales that truncate to the content in each dimension, [low, high).
    const double low = std::max(static_cast<double>(content.width) / face.width,
                                static_cast<double>(content.height) / face.height);
    const double high = std::min(static_cast<double>(content.width + 1) / face.width,
                                 static_cast<double>(content.height + 1) / face.height);
    // No scale truncates to both sides at once, so the content does not have the face's
    // proportions.
    if (low >= high) return 0;
    // The middle: clear of the rounding at either end.
    return (low + high) / 2;
}

WindowSize FitRequest(const RECT& workArea, WindowSize face, FrameExtents frame) {
    if (face.width <= 0 || face.height <= 0) return {};
    const int width = workArea.Width() - frame.dx;
    const int height = workArea.Height() - frame.dy;
    const double rw = static_cast<double>(width) / face.width;
    const double rh = static_cast<double>(height) / face.height;
    // The smaller ratio is the tighter dimension. Room of 1910 x 980 for a face of 400 x 800 gives
    // 4.775 and 1.225, so the height of 980 is requested. Equal ratios take the width branch.
    if (rh < rw) return {0, height};
    return {width - 1, 0};
}

WindowSize AspectMaxTrackSize(WindowSize maxTrack, WindowSize face, FrameExtents frame) {
    if (face.width <= 0 || face.height <= 0) return maxTrack;
    const double rx = static_cast<double>(maxTrack.width - frame.dx) / face.width;
    const double ry = static_cast<double>(maxTrack.height - frame.dy) / face.height;
    WindowSize out = maxTrack;
    // The dimension with the larger ratio has room to spare and is cut. With a maximum of 1930 x
    // 1060, a frame of 10 x 60 and a face of 400 x 800, rx is 4.8 and ry is 1.25, so the width
    // becomes 1.25 * 400 + 10 = 510 and the height stays.
    if (ry > rx)
        out.height = static_cast<int>(rx * face.height + frame.dy);
    else
        out.width = static_cast<int>(ry * face.width + frame.dx);
    return out;
}

bool ClampToWorkArea(RECT& rect, const RECT& workArea) {
    // 64-bit: a damaged rectangle may hold edges anywhere in the 32-bit range.
    int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    bool moved = false;
    // An edge lying exactly on the area's edge counts as moved although the shift is 0. An edge
    // beyond it takes the opposite edge along: 1800..2000 in an area ending at 2000 - 80 = 1920
    // becomes 1720..1920.
    if (right >= workArea.right) {
        left -= right - workArea.right;
        right = workArea.right;
        moved = true;
    }
    if (left < workArea.left) {
        right += workArea.left - left;
        left = workArea.left;
        moved = true;
    }
    if (bottom >= workArea.bottom) {
        top -= bottom - workArea.bottom;
        bottom = workArea.bottom;
        moved = true;
    }
    if (top < workArea.top) {
        bottom += workArea.top - top;
        top = workArea.top;
        moved = true;
    }
    rect = {Clip(left), Clip(top), Clip(right), Clip(bottom)};
    return moved;
}

int MonitorShowingMost(std::span<const MonitorInfo> monitors, const RECT& rect) {
    int best = -1;
    int64_t bestArea = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const RECT& m = monitors[i].monitor;
        const int64_t area = Overlap(rect.left, rect.right, m.left, m.right) *
                             Overlap(rect.top, rect.bottom, m.top, m.bottom);
        // The strict comparison gives a tie to the monitor listed first and keeps -1 when every
        // overlap is 0.
        if (area > bestArea) {
            bestArea = area;
            best = static_cast<int>(i);
        }
    }
    return best;
}

namespace {

const MonitorInfo* Primary(std::span<const MonitorInfo> monitors) {
    for (const auto& m : monitors) {
        if ((m.flags & kMonitorPrimary) != 0) return &m;
    }
    return monitors.empty() ? nullptr : &monitors.front();
}

}  // namespace

bool WorkAreaFor(std::span<const MonitorInfo> monitors, const RECT& rect, RECT& workArea) {
    const int index = MonitorShowingMost(monitors, rect);
    const MonitorInfo* monitor =
        index >= 0 ? &monitors[static_cast<size_t>(index)] : Primary(monitors);
    if (monitor == nullptr) return false;
    workArea = monitor->work;
    return true;
}

bool KeepOnMonitors(RECT& rect, std::span<const MonitorInfo> monitors) {
    RECT area{};
    if (!WorkAreaFor(monitors, rect, area)) return false;
    // ClampToWorkArea also answers true for an edge that merely touches, so a real move is found
    // by comparing with the old rectangle.
    const RECT before = rect;
    ClampToWorkArea(rect, area);
    return rect != before;
}

RECT PlaceStoredRect(const RECT& stored, WindowSize normal, std::span<const MonitorInfo> monitors) {
    const int64_t storedWidth = int64_t{stored.right} - stored.left;
    const int64_t storedHeight = int64_t{stored.bottom} - stored.top;
    int64_t left = stored.left;
    int64_t top = stored.top;
    int64_t width = storedWidth;
    int64_t height = storedHeight;
    // With all four edges 0, a primary work area at (0, 0) and a Normal size of 300 x 500, the
    // rectangle becomes 1, 0, 301, 500 before it is fitted.
    if (storedWidth <= 0 || storedHeight <= 0) {
        const MonitorInfo* primary = Primary(monitors);
        if (stored.left == 0 && stored.top == 0 && primary != nullptr) {
            left = primary->work.left;
            top = primary->work.top;
        }
        left += 1;
        width = normal.width;
        height = normal.height;
    } else if (storedWidth < normal.width || storedHeight < normal.height) {
        width = normal.width;
        height = normal.height;
    }
    // Serves to choose the monitor, and is the result itself when there are no monitors. The
    // 64-bit values stay unclipped for the shifting below.
    const RECT rect{Clip(left), Clip(top), Clip(left + width), Clip(top + height)};
    RECT work;
    if (!WorkAreaFor(monitors, rect, work)) return rect;
    // The size is cut before the shift, so that afterwards both ends of each span can lie inside
    // the work area.
    width = std::min<int64_t>(width, work.Width());
    height = std::min<int64_t>(height, work.Height());
    left = ShiftInto(left, width, work.left, work.right);
    top = ShiftInto(top, height, work.top, work.bottom);
    return {Clip(left), Clip(top), Clip(left + width), Clip(top + height)};
}

}  // namespace kv::ui::windowing
