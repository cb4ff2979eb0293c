#include "keylog/export/KeyLogPlacement.h"

#include <algorithm>
#include <cstdint>

#include "ui/placement/ToolWindowPlacement.h"

namespace kv::keylog::export_ {
namespace {

bool IsUnset(const RECT& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// Area shared by two rectangles, in 64 bits: stored values may be anything.
int64_t OverlapArea(const RECT& a, const RECT& b) {
    const int64_t w = int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
    const int64_t h = int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// The work area that r overlaps most, or null when it overlaps none.
const RECT* MostOverlapped(const RECT& r, std::span<const RECT> workAreas) {
    const RECT* best = nullptr;
    int64_t bestArea = 0;
    for (const RECT& area : workAreas) {
        const int64_t a = OverlapArea(r, area);
        if (a > bestArea) {
            bestArea = a;
            best = &area;
        }
    }
    return best;
}

RECT WithMinimumSize(const RECT& r) {
    RECT out = r;
    out.left = std::min(out.left, INT32_MAX - kKeyLogMinWidth);
    out.top = std::min(out.top, INT32_MAX - kKeyLogMinHeight);
    if (int64_t{out.right} - out.left < kKeyLogMinWidth) out.right = out.left + kKeyLogMinWidth;
    if (int64_t{out.bottom} - out.top < kKeyLogMinHeight) out.bottom = out.top + kKeyLogMinHeight;
    return out;
}

// Moves r into the area, keeping its size where it fits and cutting it to
// the area where it does not.
RECT FitInto(const RECT& r, const RECT& area) {
    if (area.right <= area.left || area.bottom <= area.top) return r;
    // 64 bits: the edges may lie anywhere in the 32-bit range.
    const int64_t width = std::min(int64_t{r.right} - r.left, int64_t{area.right} - area.left);
    const int64_t height = std::min(int64_t{r.bottom} - r.top, int64_t{area.bottom} - area.top);
    const int64_t left = std::clamp<int64_t>(r.left, area.left, area.right - width);
    const int64_t top = std::clamp<int64_t>(r.top, area.top, area.bottom - height);
    // Inside the area now, so every edge is a valid int again.
    return RECT{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
                static_cast<int>(top + height)};
}

RECT BesideOwner(const RECT& owner, const RECT& screen, int toolBarHeight,
                 std::span<const RECT> open) {
    const ui::placement::ToolWindowShape shape{kKeyLogMinWidth,
                                               toolBarHeight + kKeyLogDefaultTextHeight, true};
    return ui::placement::PlaceToolWindow(owner, screen, shape, open).rect;
}

}  // namespace

RECT GetKeyLogRect(const RECT& stored, const RECT& owner, std::span<const RECT> workAreas,
                   int toolBarHeight, std::span<const RECT> open) {
    if (workAreas.empty()) {
        const RECT screen{0, 0, kFallbackScreenWidth, 0};
        return WithMinimumSize(IsUnset(stored) ? BesideOwner(owner, screen, toolBarHeight, open)
                                               : stored);
    }
    if (!IsUnset(stored)) {
        const RECT r = WithMinimumSize(stored);
        if (const RECT* area = MostOverlapped(r, workAreas)) return FitInto(r, *area);
    }
    const RECT* ownerArea = MostOverlapped(owner, workAreas);
    const RECT& screen = ownerArea != nullptr ? *ownerArea : workAreas.front();
    const RECT r = WithMinimumSize(BesideOwner(owner, screen, toolBarHeight, open));
    const RECT* area = MostOverlapped(r, workAreas);
    return FitInto(r, area != nullptr ? *area : screen);
}

}  // namespace kv::keylog::export_
