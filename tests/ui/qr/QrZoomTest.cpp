// The QR-code window's zoom and placement rules, worked out without a window.
#include <gtest/gtest.h>

#include <climits>

#include "ui/qr/QrZoom.h"

namespace kv::ui::qr {

namespace {

constexpr int kLarge = 61;
constexpr int kSmall = 58;
constexpr ui::windowing::FrameExtents kFrame{2, 52};  // borders; title, borders and toolbar

struct Resize {
    const char* name;
    int width, height;  // room left for the picture after the drag
    int side, before, after;
};

TEST(QrZoom, AfterAResizeTheZoomFollowsTheDraggedEdges) {
    const Resize cases[] = {
        {"moved, not resized", 122, 122, kLarge, 2, 2},
        {"right edge out by more than a side", 200, 122, kLarge, 2, 3},
        {"right edge out by less than a side", 150, 122, kLarge, 2, 2},
        {"corner out", 300, 300, kLarge, 2, 4},
        {"bottom edge in", 122, 100, kLarge, 2, 1},
        {"left edge in, top edge out", 61, 400, kLarge, 3, 1},
        {"smaller than the zoom-1 picture", 40, 40, kLarge, 2, 1},
        {"no room at all", -5, -5, kSmall, 3, 1},
        {"small picture, right edge out", 240, 116, kSmall, 2, 4},
    };
    for (const Resize& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZoomAfterResize(c.width, c.height, c.side, c.before), c.after);
    }
}

TEST(QrZoom, PickingAZoomForARoom) {
    struct Pick {
        int width, height;
        bool useSmaller;
        int zoom;
    } const cases[] = {
        {0, 0, true, 0},      {-1, 200, true, 0},  {200, -1, false, 0},
        {0, 200, true, 3},    {200, 0, true, 3},   {200, 130, true, 2},
        {200, 130, false, 3}, {60, 200, false, 0}, {61, 61, true, 1},
    };
    for (const Pick& c : cases) {
        EXPECT_EQ(PickZoomForSize(c.width, c.height, c.useSmaller, kLarge), c.zoom)
            << c.width << " x " << c.height << (c.useSmaller ? " smaller" : " larger");
    }
}

TEST(QrZoom, AWindowThatThePlacementGaveASizeTakesTheSmallerFit) {
    // The rectangle of the last window, fitted at zoom 3, keeps zoom 3.
    EXPECT_EQ(ZoomForRoom(183, 183, kLarge, 3), 3);
    // Opened beside the main window: fitted in width at zoom 4, raised to
    // the zoom-1 height. It comes up at zoom 1.
    EXPECT_EQ(ZoomForRoom(244, kLarge, kLarge, 4), 1);
    // A rectangle that fitted a small picture at zoom 3, counted with 61.
    EXPECT_EQ(ZoomForRoom(174, 174, kLarge, 3), 2);
    EXPECT_EQ(ZoomForRoom(10, -40, kLarge, 3), 1);
}

TEST(QrZoom, FitTakesTheLargestZoomThatTheWorkAreaHolds) {
    EXPECT_EQ(ZoomToFitWorkArea({0, 0, 1280, 1024}, kFrame, kLarge, 1), 14);
    EXPECT_EQ(ZoomToFitWorkArea({1280, 0, 3200, 1200}, kFrame, kSmall, 1), 18);
    // Not even zoom 1 fits: the zoom stays.
    EXPECT_EQ(ZoomToFitWorkArea({0, 0, 150, 150}, kFrame, kLarge, 3), 3);
    const ui::windowing::WindowSize fitted = FittedWindow(kLarge, 14, kFrame);
    EXPECT_EQ(fitted, (ui::windowing::WindowSize{854 + 80 + 2, 854 + 80 + 52}));
}

TEST(QrZoom, TheDefaultPlaceIsBesideTheMainWindowOnItsRoomierSide) {
    const RECT area{0, 0, 1280, 1000};
    const RECT secondArea{1280, 0, 2560, 1000};
    const int width = 61 * 2 + 80 + kFrame.dx;
    struct Place {
        const char* name;
        RECT main;
        RECT area;
        int left;
    } const cases[] = {
        {"more room to the right", {100, 50, 400, 650}, area, 401},
        {"more room to the left", {900, 50, 1200, 650}, area, 899 - width},
        {"as much room on both sides", {490, 50, 790, 650}, area, 791},
        {"on the second monitor, near its right", {2200, 50, 2500, 650}, secondArea, 2199 - width},
        {"on the second monitor, near its left", {1300, 50, 1600, 650}, secondArea, 1601},
    };
    for (const Place& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT r = DefaultQrRect(c.main, c.area, kLarge, 2, kFrame, 30);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.right - r.left, width);
        EXPECT_EQ(r.top, c.main.top);
        EXPECT_EQ(r.bottom, c.main.top + 30 + 120);
    }
}

TEST(QrZoom, TheDefaultPlaceKeepsTheFittedWindowClearOfTheOtherToolWindows) {
    // 200 pixels below the main window's top: clear of the height the
    // default rectangle asks for (toolbar + 120), not of the fitted window's.
    const RECT popup[] = {{401, 250, 601, 380}};
    const RECT r =
        DefaultQrRect({100, 50, 400, 650}, {0, 0, 1280, 1000}, kLarge, 2, kFrame, 30, popup);
    EXPECT_EQ(r.left, 401);
    EXPECT_EQ(r.top, 381);  // no room left of the main window: below the pop-up display
}

TEST(QrZoom, AStoredZoomIsKeptWithinWhatTheLargestScreenHolds) {
    const ui::windowing::WindowSize screen{1280, 1024};
    EXPECT_EQ(LargestZoom(screen), 16);  // (1024 - 80) / 58
    const struct {
        int stored, zoom;
    } cases[] = {{INT_MIN, 1}, {-3, 1}, {0, 1}, {1, 1}, {5, 5}, {16, 16}, {17, 16}, {INT_MAX, 16}};
    for (const auto& c : cases) EXPECT_EQ(ZoomFromSetting(c.stored, screen), c.zoom) << c.stored;
    EXPECT_EQ(ZoomFromSetting(4, {0, 0}), 1);  // no screen at all
}

}  // namespace

}  // namespace kv::ui::qr
