/*
 * Pins the numbers by which a display view is scaled and placed. A compact view starts from 194 x
 * 73 pixels and never goes below scale 1; the main window takes its size from the face's skin and
 * never goes below one half. Content sizes follow from the two scales and are cut to whole pixels,
 * not rounded. The capture picture has a geometry of its own, which depends on the capture zoom
 * and not on the view's scale.
 */
#include <gtest/gtest.h>

#include "emu/display/DisplayManager.h"
#include "tests/emu/display/FakeFace.h"

namespace kv::emu::display {
namespace {

TEST(DisplayGeometry, NewViewsStandAtTheirMinimumScale) {
    DisplayManager compact(true);
    EXPECT_EQ(compact.GetScaleX(), 1.0);
    EXPECT_EQ(compact.GetScaleY(), 1.0);
    EXPECT_EQ(compact.GetContentWidth(), 194);
    EXPECT_EQ(compact.GetContentHeight(), 73);

    tests::support::FakeFaceLayout face(kFakeFace);
    DisplayManager main(false, &face);
    EXPECT_EQ(main.GetScaleX(), 0.5);
    EXPECT_EQ(main.GetScaleY(), 0.5);
    // Half of 417 x 869 is 208.5 x 434.5, and both fractions are cut off.
    EXPECT_EQ(main.GetContentWidth(), 208);
    EXPECT_EQ(main.GetContentHeight(), 434);
}

TEST(DisplayGeometry, FitToSizeInACompactView) {
    struct Case {
        int width, height;
        bool force;
        double scaleX, scaleY;
        int contentWidth, contentHeight;
    };
    // Each scale is the asked size over 194 or 73. For 450 x 146 they are 2.32 and 2.0, too far
    // apart, so both become 2.0. For 583 x 219 they are 3.005 and 3.0, which may stay apart unless
    // force makes them equal. For 300 x 0 the height takes the width's scale, and 73 x 1.546 =
    // 112.9 is cut to 112.
    const Case cases[] = {
        {388, 146, false, 2.0, 2.0, 388, 146},
        // Same tenth: the scales stay apart; 194 x (400 / 194) is just below 400.
        {400, 146, false, 400.0 / 194, 2.0, 399, 146},
        {450, 146, false, 2.0, 2.0, 388, 146},
        {583, 219, false, 583.0 / 194, 3.0, 583, 219},
        {583, 219, true, 3.0, 3.0, 582, 219},
        // The smaller scale wins and is raised to the minimum.
        {100, 50, false, 1.0, 1.0, 194, 73},
        {-50, 146, false, 1.0, 1.0, 194, 73},
        // A zero dimension follows the other.
        {300, 0, true, 1.5463917525773196, 1.5463917525773196, 300, 112},
        {0, 146, false, 2.0, 2.0, 388, 146},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " force " << c.force);
        DisplayManager view(true);
        view.FitToSize(c.width, c.height, c.force);
        // The scales are compared exactly, so a change in the order of the arithmetic that alters
        // the last bit fails here. Such a bit can also cost a pixel, as in the 399 above.
        EXPECT_EQ(view.GetScaleX(), c.scaleX);
        EXPECT_EQ(view.GetScaleY(), c.scaleY);
        EXPECT_EQ(view.GetContentWidth(), c.contentWidth);
        EXPECT_EQ(view.GetContentHeight(), c.contentHeight);
    }
}

TEST(DisplayGeometry, FitToSizeInTheMainWindowFollowsTheSkin) {
    tests::support::FakeFaceLayout face(kFakeFace);
    DisplayManager view(false, &face);
    view.FitToSize(417, 869, false);
    EXPECT_EQ(view.GetContentWidth(), 417);
    EXPECT_EQ(view.GetContentHeight(), 869);
    view.FitToSize(100, 100, false);  // below the minimum: half the skin
    EXPECT_EQ(view.GetContentWidth(), 208);
    EXPECT_EQ(view.GetContentHeight(), 434);
}

TEST(DisplayGeometry, SizingRectMovesTheDraggedEdgesOnly) {
    const RECT proposed{100, 100, 510, 286};  // W = 400, H = 146 with the extras below
    struct Case {
        int edge;
        RECT expected;
    };
    // A drag at the left or right follows the width: scale 400 / 194 gives content of 399 x 150
    // and, with the extras of 10 and 40, a window of 409 x 190, so the bottom moves to 290. The
    // other edges end at scale 2, which gives 388 x 146 and a window of 398 x 186. The spare width
    // then comes off the left for the two left corners and off the right for the rest.
    const Case cases[] = {
        {kSizingLeft, {101, 100, 510, 290}},
        {kSizingRight, {100, 100, 509, 290}},
        {kSizingTop, {100, 100, 498, 286}},
        {kSizingTopRight, {100, 100, 498, 286}},
        {kSizingBottom, {100, 100, 498, 286}},
        {kSizingBottomRight, {100, 100, 498, 286}},
        {kSizingTopLeft, {112, 100, 510, 286}},
        {kSizingBottomLeft, {112, 100, 510, 286}},
        {0, proposed},
        {9, proposed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edge " << c.edge);
        DisplayManager view(true);
        // SizingRect changes the rectangle in place, so each case needs its own copy.
        RECT rect = proposed;
        view.SizingRect(c.edge, rect, 10, 40);
        EXPECT_EQ(rect, c.expected);
        // For an edge code it does not know, the call leaves the view alone too, still at its
        // first width.
        if (c.edge == 0 || c.edge == 9) {
            EXPECT_EQ(view.GetContentWidth(), 194);
        }
    }
}

TEST(DisplayGeometry, FitKeepsScaleTellsWithoutChangingTheView) {
    DisplayManager view(true);
    view.FitToSize(400, 146, false);
    // The view was just fitted to this very size, yet the answer is no: its scales stand apart at
    // 2.06 and 2.0, which a forced fit would not leave. After the forced fit below both are 2.0
    // and the answer is yes.
    EXPECT_FALSE(view.FitKeepsScale(400, 146));
    EXPECT_EQ(view.GetScaleX(), 400.0 / 194);
    EXPECT_EQ(view.GetScaleY(), 2.0);
    EXPECT_EQ(view.GetContentWidth(), 399);
    EXPECT_EQ(view.GetContentHeight(), 146);

    view.FitToSize(400, 146, true);
    EXPECT_TRUE(view.FitKeepsScale(400, 146));
}

TEST(DisplayGeometry, CompactLcdSizeAndOrigins) {
    DisplayManager view(true);
    int w = 0;
    int h = 0;
    view.GetScaledLcdSize(w, h);
    EXPECT_EQ(w, 196);
    EXPECT_EQ(h, 73);
    EXPECT_EQ(view.GetStripHeight(), 24);
    view.SetTopOffset(7);
    EXPECT_EQ(view.GetScaledLcdOrigin(true, false), 1);
    // A third of the strip height of 24 counts here, 8 pixels at scale 1. With the margin of 1 and
    // the top offset of 7 that makes 16.
    EXPECT_EQ(view.GetScaledLcdOrigin(false, false), 16);
    EXPECT_EQ(view.GetScaledIndicatorOrigin(true), 1);
    EXPECT_EQ(view.GetScaledIndicatorOrigin(false), 7);

    view.FitToSize(388, 146, false);
    view.SetTopOffset(20);
    EXPECT_EQ(view.GetScaledLcdOrigin(true, false), 2);
    // At scale 2 the margin and the strip double but the top offset does not: 2 + 16 + 20 = 38.
    EXPECT_EQ(view.GetScaledLcdOrigin(false, false), 38);
    view.GetScaledDotMatrixSize(w, h);
    EXPECT_EQ(w, 384);
    EXPECT_EQ(h, 126);
}

TEST(DisplayGeometry, MainWindowPlacesTheDisplayWhereTheFaceHasIt) {
    tests::support::FakeFaceLayout face(kFakeFace);
    DisplayManager view(false, &face);
    view.SetTopOffset(30);
    view.SetScale(0.75, 0.8);
    EXPECT_EQ(view.GetScaledLcdOrigin(true, false), 12);    // 0.75 x 16
    EXPECT_EQ(view.GetScaledLcdOrigin(false, false), 110);  // 0.8 x 100 + 30
    EXPECT_EQ(view.GetScaledIndicatorOrigin(true), 12);
    EXPECT_EQ(view.GetScaledIndicatorOrigin(false), 94);  // 80 x 0.8 + 30
    int w = 0;
    int h = 0;
    view.GetScaledDotMatrixSize(w, h);
    // A dot is two skin pixels wide and high here, so the width is 384 x 0.75 = 288 and the height
    // 126 x 0.8 = 100.8, cut to 100.
    EXPECT_EQ(w, 288);
    EXPECT_EQ(h, 100);
    view.SetSkinYOffset(5);
    EXPECT_EQ(view.GetScaledLcdOrigin(false, false), 114);  // 0.8 x 105 + 30
}

TEST(DisplayGeometry, CaptureSizesAndOriginsByZoom) {
    struct Case {
        int zoom, storedZoom, strip, x, y, width, height;
    };
    // The matrix starts at x = zoom and y = zoom + strip, as in 2 + 17 = 19. A zoom outside 1 to 3
    // gives the numbers of zoom 1.
    const Case cases[] = {
        {1, 1, 8, 1, 9, 194, 73}, {2, 2, 17, 2, 19, 388, 147}, {3, 3, 24, 3, 27, 582, 219},
        {5, 1, 8, 1, 9, 194, 73}, {0, 1, 8, 1, 9, 194, 73},    {-1, 1, 8, 1, 9, 194, 73},
        {4, 1, 8, 1, 9, 194, 73},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom);
        DisplayManager view(true);
        view.FitToSize(583, 219, true);  // the view's scale plays no part
        view.SetCaptureZoom(c.zoom);
        EXPECT_EQ(view.GetScaledLcdOrigin(true, true), c.x);
        EXPECT_EQ(view.GetCaptureZoom(), c.storedZoom);
        // Set again before each query, so that no query leans on what an earlier one did to the
        // stored zoom.
        view.SetCaptureZoom(c.zoom);
        EXPECT_EQ(view.GetScaledLcdOrigin(false, true), c.y);
        view.SetCaptureZoom(c.zoom);
        EXPECT_EQ(view.GetCaptureStripHeight(), c.strip);
        view.SetCaptureZoom(c.zoom);
        int w = 0;
        int h = 0;
        view.GetCapturePictureSize(w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        EXPECT_EQ(view.GetCaptureZoom(), c.storedZoom);
    }
}

TEST(DisplayGeometry, WithoutModelDataTheModelTermsAreZero) {
    DisplayManager view(true);
    view.SetModelType(1);
    view.SetTopOffset(20);
    view.SetStripHeight(24);
    EXPECT_EQ(view.GetScaledLcdOrigin(true, false), 0);
    // The margin and the strip fall away and the top offset of 20 alone remains, although a strip
    // height of 24 was set above.
    EXPECT_EQ(view.GetScaledLcdOrigin(false, false), 20);
    EXPECT_EQ(view.GetScaledLcdOrigin(false, true), 0);
    EXPECT_EQ(view.RefreshStripHeight(), 0);
    // Marker values, to show that the call leaves its outputs untouched instead of setting them to
    // 0.
    int w = -7;
    int h = -7;
    view.GetCapturePictureSize(w, h);
    EXPECT_EQ(w, -7);  // nothing written
    int bw = 0;
    int bh = 0;
    view.GetBaseSize(bw, bh);
    // The 65 does not depend on the model; what is missing from the usual 73 is the strip's 8.
    EXPECT_EQ(bh, 65);
}

}  // namespace
}  // namespace kv::emu::display

namespace kv::emu::display {
namespace {

TEST(DisplayGeometry, AFaceWithoutSizeLeavesTheMinimumAndNoContent) {
    const tests::support::FakeFaceLayout face;  // reports no size, as without the companion library
    DisplayManager view(false, &face);
    // There is no base size to divide 400 and 800 by, so both scales stay at the minimum, and that
    // minimum times 0 leaves no content.
    view.FitToSize(400, 800, true);
    EXPECT_EQ(view.GetScaleX(), 0.5);
    EXPECT_EQ(view.GetScaleY(), 0.5);
    EXPECT_EQ(view.GetContentWidth(), 0);
    EXPECT_EQ(view.GetContentHeight(), 0);
}

}  // namespace
}  // namespace kv::emu::display
