// The placement of the windows on any stored rectangles, monitors and sizes:
// where the main window, the key log, the pop-up display and the QR-code
// window open, what the settings file may hold being anything. No overflow
// (UBSan stops at the first), no inside-out rectangle, a window that a
// work area can hold opens inside it, and a tool window moved off its first
// place for the others on screen covers none of them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "keylog/export/KeyLogPlacement.h"
#include "ui/placement/ToolWindowPlacement.h"
#include "ui/popup/PopupPlacement.h"
#include "ui/qr/QrZoom.h"
#include "ui/windowing/MonitorInfo.h"
#include "ui/windowing/WindowGeometry.h"

namespace kv::fuzz {

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

RECT AnyRect(FuzzedDataProvider& in) {
    RECT r;
    r.left = in.ConsumeIntegral<int32_t>();
    r.top = in.ConsumeIntegral<int32_t>();
    r.right = in.ConsumeIntegral<int32_t>();
    r.bottom = in.ConsumeIntegral<int32_t>();
    return r;
}

// A monitor as a desktop has it: a sane rectangle, the work area inside.
ui::windowing::MonitorInfo AnyMonitor(FuzzedDataProvider& in) {
    ui::windowing::MonitorInfo m;
    const int left = in.ConsumeIntegralInRange(-20000, 20000);
    const int top = in.ConsumeIntegralInRange(-20000, 20000);
    const int width = in.ConsumeIntegralInRange(1, 8000);
    const int height = in.ConsumeIntegralInRange(1, 8000);
    m.monitor = {left, top, left + width, top + height};
    const int inset = in.ConsumeIntegralInRange(0, std::min(width, height) / 2);
    m.work = {left, top + inset, left + width, top + height - inset / 2};
    m.flags = in.ConsumeBool() ? ui::windowing::kMonitorPrimary : 0;
    return m;
}

bool Inside(const RECT& r, const RECT& area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
           r.bottom <= area.bottom;
}

bool InsideSome(const RECT& r, const std::vector<ui::windowing::MonitorInfo>& monitors) {
    for (const auto& m : monitors)
        if (Inside(r, m.work)) return true;
    return false;
}

bool InsideOut(const RECT& r) { return r.right < r.left || r.bottom < r.top; }

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The other tool windows on screen: rectangles as a stored one may be.
std::vector<RECT> AnyOpen(FuzzedDataProvider& in) {
    std::vector<RECT> open(in.ConsumeIntegralInRange(0, 3));
    for (RECT& r : open) r = AnyRect(in);
    return open;
}

// A place that the search found is inside the work area and clear of the
// others; the one it falls back to is the window's place beside the main
// window on its roomier side, whatever it covers.
void ToolWindow(FuzzedDataProvider& in) {
    const RECT main = AnyRect(in);
    const RECT area = AnyRect(in);
    const ui::placement::ToolWindowShape shape{
        in.ConsumeIntegralInRange(0, 20000), in.ConsumeIntegralInRange(0, 20000), in.ConsumeBool()};
    const std::vector<RECT> open = AnyOpen(in);
    const ui::placement::ToolWindowPlace place =
        ui::placement::PlaceToolWindow(main, area, shape, open);
    const ui::placement::ToolWindowPlace alone =
        ui::placement::PlaceToolWindow(main, area, shape, {});
    bool clear = true;
    for (const RECT& r : open) clear = clear && !Overlap(place.rect, r);
    if (!clear && place.rect != alone.rect)
        fail("a tool window covers another off its first place");
    if (place.rect != alone.rect &&
        !(place.rect.left >= area.left && place.rect.top >= area.top &&
          place.rect.right <= area.right && place.rect.bottom <= area.bottom))
        fail("a tool window moved off its first place lies off the work area");
}

void MainWindow(FuzzedDataProvider& in, const std::vector<ui::windowing::MonitorInfo>& monitors) {
    const RECT stored = AnyRect(in);
    const ui::windowing::WindowSize normal{in.ConsumeIntegralInRange(1, 2000),
                                           in.ConsumeIntegralInRange(1, 2000)};
    const RECT placed = ui::windowing::PlaceStoredRect(stored, normal, monitors);
    if (InsideOut(placed)) fail("the main window's place is inside out");
    if (!monitors.empty() && !InsideSome(placed, monitors))
        fail("the main window opens off its work area");
    RECT kept = AnyRect(in);
    ui::windowing::KeepOnMonitors(kept, monitors);
    RECT clamped = AnyRect(in);
    if (!monitors.empty()) ui::windowing::ClampToWorkArea(clamped, monitors.front().work);
    ui::windowing::MonitorShowingMost(monitors, AnyRect(in));

    const ui::windowing::WindowSize face{in.ConsumeIntegralInRange(1, 4000),
                                         in.ConsumeIntegralInRange(1, 4000)};
    const ui::windowing::WindowSize content{in.ConsumeIntegralInRange(0, 20000),
                                            in.ConsumeIntegralInRange(0, 20000)};
    if (const double s = ui::windowing::OneScaleFor(content, face); s > 0) {
        if (static_cast<int>(face.width * s) != content.width ||
            static_cast<int>(face.height * s) != content.height)
            fail("a one-scale face does not give its content back");
    }
    // Work areas come from the desktop, not from the settings file.
    if (!monitors.empty())
        ui::windowing::FitRequest(
            monitors.front().work, face,
            {in.ConsumeIntegralInRange(0, 500), in.ConsumeIntegralInRange(0, 500)});
}

void KeyLog(FuzzedDataProvider& in, const std::vector<ui::windowing::MonitorInfo>& monitors) {
    std::vector<RECT> areas;
    for (const auto& m : monitors) areas.push_back(m.work);
    const RECT stored = AnyRect(in);
    const RECT owner = AnyRect(in);
    const int toolBar = in.ConsumeIntegralInRange(0, 200);
    const RECT r = keylog::export_::GetKeyLogRect(stored, owner, areas, toolBar, AnyOpen(in));
    if (InsideOut(r) || r.right == r.left || r.bottom == r.top) fail("an empty key log");
    if (!areas.empty() && !InsideSome(r, monitors)) fail("the key log opens off every work area");
}

void Popup(FuzzedDataProvider& in) {
    const RECT stored = AnyRect(in);
    const POINT corner{in.ConsumeIntegral<int32_t>(), in.ConsumeIntegral<int32_t>()};
    const ui::windowing::WindowSize minimum{in.ConsumeIntegralInRange(1, 1000),
                                            in.ConsumeIntegralInRange(1, 1000)};
    const ui::windowing::WindowSize maximum{in.ConsumeIntegralInRange(1, 20000),
                                            in.ConsumeIntegralInRange(1, 20000)};
    const RECT r = ui::popup::PopupStartRect(stored, corner, minimum, maximum);
    if (InsideOut(r)) fail("the pop-up display's place is inside out");
}

void Qr(FuzzedDataProvider& in, const std::vector<ui::windowing::MonitorInfo>& monitors) {
    const int side = in.ConsumeBool() ? 58 : 61;
    const int zoom = in.ConsumeIntegral<int32_t>();
    const ui::windowing::FrameExtents frame{in.ConsumeIntegralInRange(0, 500),
                                            in.ConsumeIntegralInRange(0, 500)};
    ui::qr::FittedWindow(side, zoom, frame);
    const int width = in.ConsumeIntegral<int32_t>();
    const int height = in.ConsumeIntegral<int32_t>();
    ui::qr::PickZoomForSize(width, height, in.ConsumeBool(), side);
    if (ui::qr::ZoomAfterResize(width, height, side, zoom) < 1)
        fail("a zoom below 1 after a resize");
    ui::qr::ZoomForRoom(width, height, side, zoom);
    if (!monitors.empty()) {
        // Beside a main window placed from anything stored.
        const RECT& area = monitors.front().work;
        ui::qr::ZoomToFitWorkArea(area, frame, side, zoom);
        const RECT main = ui::windowing::PlaceStoredRect(AnyRect(in), {400, 700}, monitors);
        const int toolBar = in.ConsumeIntegralInRange(0, 200);
        ui::qr::DefaultQrRect(main, area, side, std::max(zoom, 1), frame, toolBar, AnyOpen(in));
    }
    const ui::windowing::WindowSize screen{in.ConsumeIntegral<int32_t>(),
                                           in.ConsumeIntegral<int32_t>()};
    if (ui::qr::ZoomFromSetting(in.ConsumeIntegral<int32_t>(), screen) < 1)
        fail("a stored zoom below 1");
}

}  // namespace

}  // namespace kv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    std::vector<kv::ui::windowing::MonitorInfo> monitors(in.ConsumeIntegralInRange(0, 3));
    for (auto& m : monitors) m = kv::fuzz::AnyMonitor(in);
    kv::fuzz::MainWindow(in, monitors);
    kv::fuzz::KeyLog(in, monitors);
    kv::fuzz::Popup(in);
    kv::fuzz::Qr(in, monitors);
    kv::fuzz::ToolWindow(in);
    return 0;
}
