// Where the main window opens, for stored rectangles as the settings file
// may hold them, sound or damaged.
#include <gtest/gtest.h>

#include <climits>

#include "WindowPlacement.h"

namespace {

TEST(WindowPlacement, TheWindowOpensInsideTheWorkArea) {
    // A QRect takes x, y, width and height, a RECT left, top, right and bottom, so this area ends
    // at x 1280 and y 1024.
    const QRect work(0, 30, 1280, 994);  // a panel along the top
    const QSize face(440, 900);
    struct Case {
        const char* what;
        RECT stored;
        QRect expected;
    };
    // A rectangle that fits keeps its size and only moves: 1100 to 1400 is 300 wide, so its left
    // edge goes to 1280 - 300 = 980. From INT_MIN to INT_MAX the width is 2^32 - 1, more than an
    // int holds.
    const Case cases[] = {
        {"nothing stored: the face's size", RECT{}, QRect(0, 30, 440, 900)},
        {"zero width: the face's size", RECT{100, 100, 100, 700}, QRect(0, 30, 440, 900)},
        {"inside: as stored", RECT{40, 50, 340, 550}, QRect(40, 50, 300, 500)},
        {"past the right edge: pulled left", RECT{1100, 50, 1400, 550}, QRect(980, 50, 300, 500)},
        {"on a monitor above: pulled down", RECT{40, -600, 340, -100}, QRect(40, 30, 300, 500)},
        {"larger than the work area: cut to it", RECT{0, 0, INT_MAX, INT_MAX}, work},
        {"edges at the ends of the range", RECT{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, work},
        {"far right", RECT{INT_MAX - 300, 50, INT_MAX, 550}, QRect(980, 50, 300, 500)},
        {"far left", RECT{INT_MIN, 50, INT_MIN + 300, 550}, QRect(0, 50, 300, 500)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InitialPlacement(c.stored, face, work), c.expected) << c.what;
    }
}

TEST(WindowPlacement, WithoutAWorkAreaTheFaceSizeIsUsed) {
    // An empty area leaves nothing to cut the huge rectangle to, so the face's size at the origin
    // replaces it.
    EXPECT_EQ(InitialPlacement(RECT{0, 0, INT_MAX, INT_MAX}, QSize(440, 900), QRect()),
              QRect(0, 0, 440, 900));
}

}  // namespace
