// Where the pop-up display opens, and how a window is kept on the monitors.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "ui/popup/PopupPlacement.h"
#include "ui/windowing/MonitorInfo.h"
#include "ui/windowing/WindowGeometry.h"

namespace kv::ui::popup {

namespace {

// Serves both as the smallest size accepted and as the size used when nothing is stored.
constexpr ui::windowing::WindowSize kMinimum{196, 105};
constexpr ui::windowing::WindowSize kMaximum{1280, 500};

// The stored corner is kept and only the far edges are corrected: 510 - 500 = 10 is narrower than
// 196, so the right edge becomes 500 + 196 = 696. An inverted rectangle counts as too small. The
// giant one is cut to the maximum, -10 + 1280 = 1270, and its width does not fit in 32 bits. At
// the far end of the coordinates the minimum cannot be added to the left edge without overflow, so
// the right edge stays at INT_MAX.
TEST(PopupPlacement, TheStoredRectangleOrTheBaseSizeAtTheMainWindowsCorner) {
    const POINT corner{40, 60};
    struct Case {
        const char* name;
        RECT stored;
        RECT start;
    } const cases[] = {
        {"nothing stored", {}, {40, 60, 40 + 196, 60 + 105}},
        {"stored", {500, 400, 900, 560}, {500, 400, 900, 560}},
        {"too small", {500, 400, 510, 420}, {500, 400, 696, 505}},
        {"inside out", {500, 400, 100, 100}, {500, 400, 696, 505}},
        {"giant", {-10, -20, INT_MAX, INT_MAX}, {-10, -20, 1270, 480}},
        {"only the corner stored", {7, 9, 0, 0}, {7, 9, 203, 114}},
        {"corner at the far end", {INT_MAX - 5, 0, INT_MAX, 200}, {INT_MAX - 5, 0, INT_MAX, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PopupStartRect(c.stored, corner, kMinimum, kMaximum), c.start);
    }
}

// One free pixel is kept between the windows, so a side needs 201 pixels for this size. A main
// window ending at 1079 leaves exactly that, 1079 + 1 + 200 = 1280, while 200 on each side is one
// short and gives the corner below the commands.
TEST(PopupPlacement, WithoutARectangleItOpensBesideTheMainWindowClearOfItsCommands) {
    const RECT work{0, 0, 1280, 1000};
    const ui::windowing::WindowSize size{200, 110};
    const POINT belowCommands{12, 80};
    struct Case {
        const char* name;
        RECT main;
        POINT corner;
        // Empty by default, so cases without other tool windows can leave it out.
        std::vector<RECT> open = {};
    } const cases[] = {
        {"more room right", {0, 0, 310, 640}, {311, 0}},
        {"more room left", {900, 30, 1210, 670}, {699, 30}},
        {"a tie goes right", {485, 0, 795, 640}, {796, 0}},
        {"exactly room right", {0, 0, 1079, 640}, {1080, 0}},
        {"exactly room left", {201, 0, 1280, 640}, {0, 0}},
        {"a pixel short each side", {200, 0, 1080, 640}, belowCommands},
        {"the main window fills the work area", {0, 0, 1280, 1000}, belowCommands},
        {"far off the work area", {INT32_MIN, 0, INT32_MIN + 300, 600}, {INT32_MIN + 301, 0}},
        {"the key log in the way: below it", {0, 0, 310, 640}, {311, 151}, {{311, 0, 1280, 150}}},
        {"no place clear of a window in the way: beside all the same",
         {0, 0, 310, 640},
         {311, 0},
         {{311, 0, 1280, 1000}}},
    };
    // A window in the way does not lead to the corner below the commands: the pop-up goes under
    // it, at 150 + 1 = 151, or keeps its first place beside the main window when nothing clear is
    // left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const POINT corner = DefaultPopupCorner(c.main, work, size, belowCommands, c.open);
        EXPECT_EQ(corner.x, c.corner.x);
        EXPECT_EQ(corner.y, c.corner.y);
    }
}

TEST(PopupPlacement, AWindowStaysOnTheMonitorThatShowsItAndOneOnNoneComesBack) {
    // The work area ends 24 pixels above the monitor's bottom edge, so the result shows which of
    // the two the window is held to.
    const ui::windowing::MonitorInfo primary{
        {0, 0, 1280, 1024}, {0, 0, 1280, 1000}, ui::windowing::kMonitorPrimary, u"one"};
    const ui::windowing::MonitorInfo second{
        {1280, 0, 3200, 1200}, {1280, 0, 3200, 1200}, 0, u"two"};
    const ui::windowing::MonitorInfo monitors[] = {primary, second};
    struct Case {
        const char* name;
        RECT rect;
        RECT kept;
    } const cases[] = {
        {"on the second monitor", {2000, 300, 2200, 410}, {2000, 300, 2200, 410}},
        {"mostly on the second, over its right edge",
         {3100, 300, 3300, 410},
         {3000, 300, 3200, 410}},
        {"on the primary, below its work area", {100, 950, 300, 1060}, {100, 890, 300, 1000}},
        {"right of every monitor", {5000, 300, 5200, 410}, {1080, 300, 1280, 410}},
        {"above and left of every monitor", {-900, -700, -700, -590}, {0, 0, 200, 110}},
    };
    // The size is kept and only the position changes: a right edge at 3300 on a monitor ending at
    // 3200 moves the window 100 to the left. A window on no monitor goes to the primary one, even
    // where the second is nearer: 1280 - 200 = 1080.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT rect = c.rect;
        // The rectangle is changed in place, so each case works on a copy. The result must be true
        // exactly when the rectangle changed.
        const bool moved = ui::windowing::KeepOnMonitors(rect, monitors);
        EXPECT_EQ(rect, c.kept);
        EXPECT_EQ(moved, c.kept != c.rect);
    }
    RECT rect{5000, 0, 5100, 100};
    EXPECT_FALSE(ui::windowing::KeepOnMonitors(rect, {}));  // no monitor known: left alone
    EXPECT_EQ(rect, (RECT{5000, 0, 5100, 100}));
}

}  // namespace

}  // namespace kv::ui::popup
