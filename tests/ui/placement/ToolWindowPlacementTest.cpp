// Where a tool window without a rectangle of its own opens, with the other
// tool windows already on screen: beside the main window, clear of them
// where the work area has room.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "ui/placement/ToolWindowPlacement.h"

namespace kv::ui::placement {

namespace {

constexpr RECT kWork{0, 0, 1280, 1000};
// The main window at its first place, in the work area's top left corner.
constexpr RECT kMainLeft{1, 0, 324, 565};
// As much room on both sides (477 pixels).
constexpr RECT kMainMiddle{478, 0, 802, 565};
// More room to its left.
constexpr RECT kMainRightish{900, 40, 1223, 605};
constexpr RECT kMainRight{957, 0, 1280, 565};

constexpr ToolWindowShape kPopup{200, 130};
constexpr ToolWindowShape kKeyLog{120, 150, true};
constexpr ToolWindowShape kQr{240, 300};

struct Case {
    const char* name;
    RECT main;
    ToolWindowShape shape;
    std::vector<RECT> open;
    RECT place;
    bool roomy = true;
};

void Check(const Case& c, const RECT& work) {
    SCOPED_TRACE(c.name);
    const ToolWindowPlace got = PlaceToolWindow(c.main, work, c.shape, c.open);
    EXPECT_EQ(got.rect, c.place);
    EXPECT_EQ(got.roomy, c.roomy);
}

TEST(ToolWindowPlacement, BesideTheMainWindowOnTheSideWithMoreRoom) {
    const Case cases[] = {
        {"right, level with the top", kMainLeft, kPopup, {}, {325, 0, 525, 130}},
        {"left, with more room there", kMainRightish, kPopup, {}, {699, 40, 899, 170}},
        {"a tie goes right", kMainMiddle, kPopup, {}, {803, 0, 1003, 130}},
        {"to the work area's right edge", kMainLeft, kKeyLog, {}, {325, 0, 1280, 150}},
        {"to its left edge", kMainRightish, kKeyLog, {}, {0, 40, 899, 190}},
        {"to the edge, short of room", {1, 0, 1200, 565}, kKeyLog, {}, {1201, 0, 1280, 150}, false},
        {"no room on either side", {100, 0, 1180, 565}, kPopup, {}, {1181, 0, 1381, 130}, false},
        {"a window elsewhere", kMainLeft, kPopup, {{600, 700, 900, 900}}, {325, 0, 525, 130}},
        {"a window that only touches it",
         kMainLeft,
         kPopup,
         {{525, 0, 700, 100}},
         {325, 0, 525, 130}},
    };
    for (const Case& c : cases) Check(c, kWork);
}

TEST(ToolWindowPlacement, ClearOfTheOtherToolWindowsWhereThereIsRoom) {
    const RECT keyLogRight{325, 0, 1280, 150};
    const RECT popupRight{325, 0, 525, 130};
    const Case cases[] = {
        {"the other side, level with the top",
         kMainMiddle,
         kPopup,
         {{803, 0, 1280, 150}},
         {277, 0, 477, 130}},
        {"no room on the other side: below it",
         kMainLeft,
         kPopup,
         {keyLogRight},
         {325, 151, 525, 281}},
        {"the same on the left", kMainRight, kPopup, {{0, 0, 956, 150}}, {756, 151, 956, 281}},
        {"the key log below the pop-up display",
         kMainLeft,
         kKeyLog,
         {popupRight},
         {325, 131, 1280, 281}},
        {"below both in the way",
         kMainLeft,
         kQr,
         {{325, 151, 525, 281}, keyLogRight},
         {325, 282, 565, 582}},
        {"past a gap too small for it",
         kMainLeft,
         kPopup,
         {{325, 0, 600, 150}, {325, 200, 600, 400}},
         {325, 401, 525, 531}},
        {"far off the work area: no place clear, the first one",
         {INT_MIN, 0, INT_MIN + 300, 600},
         kPopup,
         {{INT_MIN + 301, 0, INT_MIN + 600, 200}},
         {INT_MIN + 301, 0, INT_MIN + 501, 130}},
        {"at the far end of the coordinates",
         {INT_MAX - 300, 0, INT_MAX, 600},
         kKeyLog,
         {{0, 0, 1280, 1000}},
         {0, 0, INT_MAX - 301, 150}},
    };
    for (const Case& c : cases) Check(c, kWork);
    // A work area with no room below the window in the way: the first place.
    Check({"no room below", {1, 0, 324, 280}, kPopup, {{325, 0, 1280, 200}}, {325, 0, 525, 130}},
          {0, 0, 1280, 300});
}

}  // namespace

}  // namespace kv::ui::placement
