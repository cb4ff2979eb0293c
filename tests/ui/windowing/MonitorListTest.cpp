/*
 * Checks the lookup of a monitor's work area by point, the access by index and the detection of
 * changed screens. The list works on a copy that it takes from its source: it is empty until
 * RefreshMonitors is called, and MonitorsChanged compares it with what the source gives now. A
 * point that hits no monitor still gets a usable area if there is one, first from the list and
 * then from the primary screen. A last test asks the real Qt source about the screens present.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ui/windowing/MonitorList.h"
#include "ui/windowing/QtMonitorSource.h"

namespace kv::ui::windowing {
namespace {

class FixedMonitors final : public MonitorSource {
  public:
    std::vector<MonitorInfo> Monitors() const override { return monitors; }
    // Kept apart from the list, so that a test can have a primary screen while no monitor is
    // listed.
    std::optional<MonitorInfo> PrimaryMonitor() const override { return primary; }

    std::vector<MonitorInfo> monitors;
    std::optional<MonitorInfo> primary;
};

// A monitor with a 40-pixel panel at the bottom.
MonitorInfo Screen(int left, int top, int right, int bottom, uint32_t flags = 0) {
    // Only the bottom edge differs between the two rectangles: a 1080-pixel screen has a work area
    // that ends at 1040.
    return {{left, top, right, bottom}, {left, top, right, bottom - 40}, flags, u"screen"};
}

TEST(MonitorList, WorkAreaLookup) {
    const MonitorInfo primary = Screen(0, 0, 1920, 1080, kMonitorPrimary);
    struct Case {
        const char* what;
        std::vector<MonitorInfo> monitors;
        int x, y;
        RECT work;
        // 1 if a monitor contains the point, 0 if the area is only a fallback; the area is filled
        // in both cases here.
        int found;
    };
    // Left and top edges belong to a monitor, right and bottom edges do not: x 1919 is on the
    // first screen and x 1920 on the second. Negative coordinates are raised to 0 before the
    // search, so (-600, 200) is looked up at (0, 200) and finds the primary, although another
    // monitor covers the original point.
    const Case cases[] = {
        {"inside the one monitor", {primary}, 100, 100, {0, 0, 1920, 1040}, 1},
        {"negative point taken as 0", {primary}, -300, -20, {0, 0, 1920, 1040}, 1},
        {"off every monitor: first entry", {primary}, 5000, 5000, {0, 0, 1920, 1040}, 0},
        {"right edge belongs to the next",
         {primary, Screen(1920, 0, 3840, 1080)},
         1920,
         10,
         {1920, 0, 3840, 1040},
         1},
        {"last column of the primary",
         {primary, Screen(1920, 0, 3840, 1080)},
         1919,
         10,
         {0, 0, 1920, 1040},
         1},
        {"bottom edge is outside", {primary}, 10, 1080, {0, 0, 1920, 1040}, 0},
        {"monitor left of the primary: looked up at x 0",
         {Screen(-1280, 0, 0, 1024), primary},
         -600,
         200,
         {0, 0, 1920, 1040},
         1},
        {"gap between monitors: first entry",
         {Screen(2000, 0, 3000, 800), primary},
         1950,
         10,
         {2000, 0, 3000, 760},
         0},
        {"first match in list order",
         {Screen(0, 0, 800, 600), primary},
         10,
         10,
         {0, 0, 800, 560},
         1},
    };
    for (const Case& c : cases) {
        FixedMonitors source;
        source.monitors = c.monitors;
        MonitorList list(source);
        // Without this call the list would be empty and no case could find its monitor.
        list.RefreshMonitors();
        RECT out{};
        EXPECT_EQ(list.GetWorkAreaAt(out, c.x, c.y), c.found) << c.what;
        EXPECT_EQ(out, c.work) << c.what;
    }
}

TEST(MonitorList, EmptyListFallsBackToThePrimaryScreen) {
    FixedMonitors source;
    MonitorList list(source);
    RECT out{};
    EXPECT_EQ(list.GetWorkAreaAt(out, 10, 10), 0);
    EXPECT_EQ(out, RECT{}) << "no screen at all: the caller's rectangle stays";

    source.primary = Screen(0, 0, 1024, 768, kMonitorPrimary);
    list.RefreshMonitors();  // still nothing listed
    // The result is still 0, since the area comes from the primary screen and not from a listed
    // monitor that contains the point.
    EXPECT_EQ(list.GetWorkAreaAt(out, 10, 10), 0);
    EXPECT_EQ(out, (RECT{0, 0, 1024, 728}));
    EXPECT_EQ(list.GetMonitorInfoAt(0), nullptr);
}

TEST(MonitorList, IndexAccessAndChangeDetection) {
    FixedMonitors source;
    source.monitors = {Screen(0, 0, 1920, 1080, kMonitorPrimary), Screen(1920, 0, 3840, 1080)};
    MonitorList list(source);
    // The source already has two monitors, but nothing has been taken from it to compare with.
    EXPECT_FALSE(list.MonitorsChanged()) << "an empty list reports no change";
    EXPECT_EQ(list.GetMonitorCount(), 0);

    list.RefreshMonitors();
    ASSERT_EQ(list.GetMonitorCount(), 2);
    EXPECT_EQ(*list.GetMonitorInfoAt(1), source.monitors[1]);
    EXPECT_EQ(list.GetMonitorInfoAt(2), nullptr);
    EXPECT_EQ(list.GetMonitorInfoAt(-1), nullptr);
    EXPECT_FALSE(list.MonitorsChanged()) << "same monitors, same order";

    // Each entry changes one thing: the work area, the name, the flags, the order, or the number
    // of monitors (one fewer, one more).
    const std::vector<std::function<void(std::vector<MonitorInfo>&)>> changes = {
        [](auto& m) { m[1].work.bottom -= 1; }, [](auto& m) { m[1].device = u"other"; },
        [](auto& m) { m[0].flags = 0; },        [](auto& m) { std::swap(m[0], m[1]); },
        [](auto& m) { m.pop_back(); },          [](auto& m) { m.push_back(m[0]); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        auto before = source.monitors;
        changes[i](source.monitors);
        EXPECT_TRUE(list.MonitorsChanged()) << "change " << i;
        // No refresh was called since the change, so MonitorsChanged itself took over the new
        // monitors: the count is 1 after pop_back and 3 after push_back.
        EXPECT_EQ(list.GetMonitorCount(), static_cast<int>(source.monitors.size()));
        source.monitors = before;
        // Puts the original two monitors back into the list, so that the next change is compared
        // with them and not with the previous change.
        list.RefreshMonitors();
    }
}

TEST(QtMonitorSource, DescribesTheScreensWithAPrimary) {
    QtMonitorSource source;
    const auto monitors = source.Monitors();
    ASSERT_FALSE(monitors.empty());
    const auto primary = source.PrimaryMonitor();
    ASSERT_TRUE(primary.has_value());
    EXPECT_EQ(primary->flags, kMonitorPrimary);
    // The primary must also be in the list, equal in all compared fields, and only once.
    EXPECT_EQ(std::count(monitors.begin(), monitors.end(), *primary), 1);
    for (const MonitorInfo& m : monitors) {
        EXPECT_GT(m.monitor.Width(), 0);
        // The work area may be narrower than the screen, for example beside a panel, but must not
        // reach past its sides.
        EXPECT_LE(m.monitor.left, m.work.left);
        EXPECT_GE(m.monitor.right, m.work.right);
        EXPECT_LE(m.device.size(), 31u);
    }
}

}  // namespace
}  // namespace kv::ui::windowing
