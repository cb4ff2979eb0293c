// The one scale a trimmed pop-up display's size gives back.
#include <gtest/gtest.h>

#include "emu/display/DisplayManager.h"
#include "ui/popup/DisplayScale.h"

namespace kv::ui::popup {

namespace {

constexpr ui::windowing::WindowSize kBase{194, 73};

TEST(DisplayScale, WholeScalesAreExactAndSizesNoScaleGivesHaveNone) {
    struct Case {
        const char* name;
        ui::windowing::WindowSize content;
        double scale;
    } const cases[] = {
        {"the base size", {194, 73}, 1.0},
        {"twice the base size", {388, 146}, 2.0},
        {"the smallest exact scale", {291, 109}, 1.5},
        {"wider than any scale draws it at that height", {300, 73}, 0.0},
        {"higher than any scale draws it at that width", {194, 80}, 0.0},
        {"no width", {0, 73}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WholeDisplayScale(c.content, kBase), c.scale);
    }
}

// Every display a dragged frame can be trimmed to, whichever edge set its
// scale, has a scale that draws it at exactly that size: the window's size
// alone gives the scale back.
TEST(DisplayScale, EveryTrimmedDisplayHasAScaleThatDrawsItAtThatSize) {
    kv::emu::display::DisplayManager view(true);
    int bw = 0;
    int bh = 0;
    view.GetBaseSize(bw, bh);
    ASSERT_EQ((ui::windowing::WindowSize{bw, bh}), kBase);
    for (int side = 73; side < 3000; ++side) {
        for (const ui::windowing::WindowSize dragged :
             {ui::windowing::WindowSize{side, 0}, ui::windowing::WindowSize{0, side}}) {
            view.FitToSize(dragged.width, dragged.height, true);
            const ui::windowing::WindowSize content{view.GetContentWidth(),
                                                    view.GetContentHeight()};
            const double scale = WholeDisplayScale(content, kBase);
            ASSERT_GE(scale, 1.0) << content.width << " x " << content.height;
            ASSERT_EQ(static_cast<int>(bw * scale), content.width) << scale;
            ASSERT_EQ(static_cast<int>(bh * scale), content.height) << scale;
        }
    }
}

}  // namespace

}  // namespace kv::ui::popup
