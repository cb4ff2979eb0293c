// The main window's sizes and places as pure geometry: the worked values of
// a 615 x 1003 face with a frame of 16 x 64 (toolbar band included), the
// truncations, and where stored rectangles open on one or two monitors.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "emu/display/DisplayManager.h"
#include "tests/support/FakeFaceLayout.h"
#include "ui/windowing/WindowGeometry.h"

namespace kv::app {

namespace {

using ui::windowing::kMonitorPrimary;
using ui::windowing::MonitorInfo;

constexpr ui::windowing::FrameExtents kFrame{16, 64};

// The content size FitToSize gives for a request.
ui::windowing::WindowSize Fitted(ui::windowing::WindowSize face, ui::windowing::WindowSize request,
                                 bool force) {
    const tests::support::FakeFaceLayout layout({.width = face.width, .height = face.height});
    emu::display::DisplayManager view(false, &layout);
    view.FitToSize(request.width, request.height, force);
    return {view.GetContentWidth(), view.GetContentHeight()};
}

ui::windowing::WindowSize Window(ui::windowing::WindowSize content,
                                 ui::windowing::FrameExtents frame) {
    return {content.width + frame.dx, content.height + frame.dy};
}

TEST(WindowGeometry, WorkedValuesForTheFaceSize) {
    struct Case {
        ui::windowing::WindowSize face;
        ui::windowing::WindowSize normal;
        RECT workArea;
        ui::windowing::WindowSize fitRequest, fitWindow;
    };
    const Case cases[] = {
        // Height decides: scale 0.662, content 407 x 664.
        {{615, 1003}, {323, 565}, {0, 0, 1366, 728}, {0, 664}, {423, 728}},
        // Width decides, less one pixel: content 783 x 1276, the right edge on
        // the work area's.
        {{615, 1003}, {323, 565}, {0, 0, 800, 2000}, {783, 0}, {799, 1340}},
        // An odd face: halves truncate.
        {{441, 855}, {236, 491}, {0, 0, 1366, 728}, {0, 664}, {358, 728}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face.width << "x" << c.face.height);
        EXPECT_EQ(ui::windowing::NormalWindowSize(c.face, kFrame), c.normal);
        EXPECT_EQ(Window(Fitted(c.face, {c.face.width / 2, c.face.height / 2}, false), kFrame),
                  c.normal)
            << "Normal fits at scale 0.5";
        const ui::windowing::WindowSize request =
            ui::windowing::FitRequest(c.workArea, c.face, kFrame);
        EXPECT_EQ(request, c.fitRequest);
        EXPECT_EQ(Window(Fitted(c.face, request, false), kFrame), c.fitWindow);
    }
    // The largest drag keeps the proportions: 1952 x 1112 becomes 658 wide.
    EXPECT_EQ(ui::windowing::AspectMaxTrackSize({1952, 1112}, {615, 1003}, kFrame),
              (ui::windowing::WindowSize{658, 1112}));
    EXPECT_EQ(ui::windowing::AspectMaxTrackSize({700, 3000}, {615, 1003}, kFrame),
              (ui::windowing::WindowSize{700, 1179}));
    // A paint keeps two scales that agree in their first decimal; the end of
    // a drag forces one scale.
    EXPECT_EQ(Fitted({615, 1003}, {420, 700}, false), (ui::windowing::WindowSize{420, 700}));
    EXPECT_EQ(Fitted({615, 1003}, {420, 700}, true), (ui::windowing::WindowSize{420, 684}));
    // Nothing smaller than Normal.
    EXPECT_EQ(Fitted({615, 1003}, {100, 100}, true), (ui::windowing::WindowSize{307, 501}));
}

TEST(WindowGeometry, AFaceWithoutSizeDividesByNothing) {
    EXPECT_EQ(ui::windowing::FitRequest({0, 0, 1366, 728}, {0, 0}, kFrame),
              (ui::windowing::WindowSize{}));
    EXPECT_EQ(ui::windowing::AspectMaxTrackSize({1952, 1112}, {0, 1003}, kFrame),
              (ui::windowing::WindowSize{1952, 1112}));
    EXPECT_EQ(ui::windowing::NormalWindowSize({0, 0}, kFrame), (ui::windowing::WindowSize{16, 64}));
}

// A window trimmed to the face asks for its own content again after every
// move: it must be known for the face at one scale, whatever the truncation
// of width / 615 x 615 or the smaller of two scales would make of it.
TEST(WindowGeometry, AFittedContentAskedForAgainKeepsItsSize) {
    const ui::windowing::WindowSize face{615, 1003};
    // 323 x 527 and 326 x 532: width / 615 x 615 truncates to one less;
    // 488 x 797 and 503 x 821: the smaller of the two scales shrinks the
    // height by one or two pixels.
    const ui::windowing::WindowSize contents[] = {{323, 527}, {326, 532}, {488, 797}, {503, 821},
                                                  {503, 820}, {584, 953}, {307, 501}, {1200, 1957}};
    for (const ui::windowing::WindowSize& content : contents) {
        SCOPED_TRACE(testing::Message() << content.width << " x " << content.height);
        const double scale = ui::windowing::OneScaleFor(content, face);
        ASSERT_GT(scale, 0.0);
        EXPECT_EQ(static_cast<int>(face.width * scale), content.width);
        EXPECT_EQ(static_cast<int>(face.height * scale), content.height);
    }
    // Not the face at any one scale: the width says 0.52, the height 0.6.
    EXPECT_EQ(ui::windowing::OneScaleFor({320, 602}, face), 0.0);
    EXPECT_EQ(ui::windowing::OneScaleFor({0, 500}, face), 0.0);
}

TEST(WindowGeometry, ClampToWorkArea) {
    const RECT work{0, 0, 1366, 728};
    struct Case {
        const char* what;
        RECT rect, expected;
        bool moved;
    };
    const Case cases[] = {
        {"inside", {100, 100, 300, 400}, {100, 100, 300, 400}, false},
        {"right edge on the area's: moved by 0",
         {1166, 100, 1366, 400},
         {1166, 100, 1366, 400},
         true},
        {"past the right and bottom", {1300, 700, 1500, 900}, {1166, 528, 1366, 728}, true},
        {"wider than the area: on its left edge", {-50, 10, 1500, 300}, {0, 10, 1550, 300}, true},
        {"above and left", {-100, -100, 100, 100}, {0, 0, 200, 200}, true},
        {"edges at the ends of the range", {INT_MIN, 0, INT_MIN + 10, 10}, {0, 0, 10, 10}, true},
    };
    for (const Case& c : cases) {
        RECT r = c.rect;
        EXPECT_EQ(ui::windowing::ClampToWorkArea(r, work), c.moved) << c.what;
        EXPECT_EQ(r, c.expected) << c.what;
    }
}

ui::windowing::MonitorInfo Monitor(RECT monitor, RECT work, uint32_t flags = 0) {
    return {monitor, work, flags, u"m"};
}

TEST(WindowGeometry, StoredRectanglesStayOnTheirMonitor) {
    // The primary monitor on the right with a panel at its top, a second
    // monitor on the left, listed first.
    const std::vector<ui::windowing::MonitorInfo> two = {
        Monitor({-1024, 0, 0, 768}, {-1024, 0, 0, 768}),
        Monitor({0, 0, 1280, 1024}, {0, 30, 1280, 1024}, ui::windowing::kMonitorPrimary),
    };
    const ui::windowing::WindowSize normal{323, 565};
    struct Case {
        const char* what;
        RECT stored, expected;
    };
    const Case cases[] = {
        {"nothing stored: Normal at the primary work area's corner",
         {0, 0, 0, 0},
         {1, 30, 324, 595}},
        {"zero width: Normal right of the stored corner",
         {100, 100, 100, 700},
         {101, 100, 424, 665}},
        {"1 x 1: Normal at its corner", {40, 50, 41, 51}, {40, 50, 363, 615}},
        {"on the second monitor: stays", {-900, 100, -500, 752}, {-900, 100, -500, 752}},
        {"mostly on the second monitor: kept on it", {-300, 300, 100, 952}, {-400, 116, 0, 768}},
        {"mostly on the primary: pulled into it", {-100, 10, 300, 662}, {0, 30, 400, 682}},
        {"on no monitor: onto the primary", {5000, 5000, 5400, 5652}, {880, 372, 1280, 1024}},
        {"larger than the work area: cut to it", {0, 0, INT_MAX, INT_MAX}, {0, 30, 1280, 1024}},
        {"edges at the ends of the range",
         {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
         {0, 30, 1280, 1024}},
        {"far right", {INT_MAX - 400, 50, INT_MAX, 702}, {880, 50, 1280, 702}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::windowing::PlaceStoredRect(c.stored, normal, two), c.expected) << c.what;
    }
    // Without monitors nothing is looked up or divided.
    EXPECT_EQ(ui::windowing::PlaceStoredRect({0, 0, 0, 0}, normal, {}), (RECT{1, 0, 324, 565}));
    RECT work{};
    EXPECT_FALSE(ui::windowing::WorkAreaFor({}, {0, 0, 10, 10}, work));
    EXPECT_EQ(ui::windowing::MonitorShowingMost(two, {-10, 0, 20, 10}), 1);
    EXPECT_EQ(ui::windowing::MonitorShowingMost(two, {2000, 0, 2100, 10}), -1);
}

}  // namespace

}  // namespace kv::app
