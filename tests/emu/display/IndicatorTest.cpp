/*
 * Draws slices of the indicator strip and measures where they land in the image. On the screen a
 * slice is scaled, by a third of the view's scale in a compact view and two thirds in the main
 * window, while a capture copies it pixel for pixel. Screen drawing goes to the target image if
 * one is set and otherwise to the owner window, which is told of each change.
 */
#include <gtest/gtest.h>

#include "emu/display/DisplayManager.h"
#include "emu/display/ViewWindow.h"
#include "emu/lcd/IndicatorTable.h"
#include "tests/emu/display/FakeFace.h"
#include "tests/emu/display/TestImages.h"

namespace kv::emu::display {
namespace {

TEST(ScreenIndicators, CompactSlicesLandAtAThirdOfTheScale) {
    DisplayManager view(true);
    view.SetTopOffset(5);
    QImage target = SentinelImage(220, 40);
    view.SetTargetDc(&target);
    view.StretchIndicatorSlice(emu::lcd::kIdbStripScreenLit, 0, 21);
    // The 21 columns and 24 rows of the slice become 7 x 8 pixels, placed after the margin of 1
    // and the top offset of 5.
    EXPECT_EQ(DrawnBounds(target), QRect(1, 5, 7, 8));
    EXPECT_EQ(view.GetStripHeight(), 24);

    // Assigning to target keeps its address, so the view draws into the new image without another
    // SetTargetDc.
    target = SentinelImage(220, 40);
    view.StretchIndicatorSlice(emu::lcd::kIdbStripScreenUnlit, 21, 24);
    // Column 21 lies 7 pixels into the strip, after the margin of 1, and 24 columns become 8.
    EXPECT_EQ(DrawnBounds(target), QRect(8, 5, 8, 8));
}

TEST(ScreenIndicators, MainWindowSlicesLandAtTwoThirdsOfTheScale) {
    tests::support::FakeFaceLayout face(kFakeFace);
    DisplayManager view(false, &face);
    view.FitToSize(417, 869, true);
    QImage target = SentinelImage(417, 200);
    view.SetTargetDc(&target);
    view.StretchIndicatorSlice(emu::lcd::kIdbStripScreenUnlit, 21, 24);
    // The strip starts at x 16; column 21 lies 14 pixels into it.
    EXPECT_EQ(DrawnBounds(target), QRect(30, 80, 16, 16));
}

// Where each slice of the screen strip lands in the main window at a face
// scale of 1.25: its left edge and width, measured from the strip's origin.
// The factor is 0.6666666666666666 as it stands: x 2 / 3 is a hair larger,
// and nine of these slices then start or end a pixel further right.
TEST(ScreenIndicators, MainWindowSliceEdgesAtAScaleOfOneAndAQuarter) {
    struct Slice {
        int sourceX, sourceWidth, left, width;
    };
    // The left edge and the width are each cut to whole pixels on their own, so neighbours need
    // not touch: the slice at 114 gets 94 and 42.5, cut to 42, and ends at 135, while the next one
    // starts at 137. Column 72 comes out a hair below 60 and is cut to 59.
    const Slice slices[] = {
        {0, 21, 0, 17},     {21, 24, 17, 20},   {45, 27, 37, 22},   {72, 42, 59, 35},
        {114, 51, 94, 42},  {165, 27, 137, 22}, {192, 21, 160, 17}, {213, 21, 177, 17},
        {234, 48, 194, 40}, {282, 39, 234, 32}, {321, 30, 267, 24}, {351, 21, 292, 17},
        {372, 25, 310, 20}, {397, 23, 330, 19}, {420, 27, 349, 22}, {447, 21, 372, 17},
        {468, 21, 389, 17}, {489, 21, 407, 17}, {510, 36, 424, 29}, {546, 29, 454, 24},
    };
    tests::support::FakeFaceLayout face(kFakeFace);
    DisplayManager view(false, &face);
    view.SetScale(1.25, 1.25);
    const int origin = view.GetScaledIndicatorOrigin(true);
    for (const Slice& slice : slices) {
        // A new image for every slice, so that the bounds are those of this slice alone.
        QImage target = SentinelImage(800, 300);
        view.SetTargetDc(&target);
        view.StretchIndicatorSlice(emu::lcd::kIdbStripScreenLit, slice.sourceX, slice.sourceWidth);
        const QRect drawn = DrawnBounds(target);
        EXPECT_EQ(drawn.left() - origin, slice.left) << "the slice at column " << slice.sourceX;
        EXPECT_EQ(drawn.width(), slice.width) << "the slice at column " << slice.sourceX;
    }
}

TEST(CaptureIndicators, SlicesAreCopiedUnscaledBesideTheMargin) {
    DisplayManager view(true);
    QImage picture = SentinelImage(388, 147);
    view.SetCaptureZoom(2);
    view.SetCaptureDc(&picture);
    // Column 363 plus the margin of 2 gives 365; the width of 20 and the strip's height of 17 stay
    // as they are.
    view.BlitIndicatorSlice(emu::lcd::kIdbStripZoom2Lit, 363,
                            20);  // the last slice: columns 363..382
    EXPECT_EQ(DrawnBounds(picture), QRect(365, 2, 20, 17));

    picture = SentinelImage(388, 147);
    const uint8_t vram[2048] = {};
    // Zoom 5 counts as 1, so the strip is drawn 8 pixels high at (1, 1). The display bytes are all
    // 0, which shows that unlit indicators are drawn as well.
    view.SetCaptureZoom(5);
    view.DrawViewIndicators(vram, true);
    EXPECT_EQ(view.GetCaptureZoom(), 1);
    EXPECT_EQ(DrawnBounds(picture), QRect(1, 1, 191, 8));
}

// A window made of a plain image: the view draws into what ClientImage returns, and each notice of
// a change is counted.
class BufferWindow final : public ViewWindow {
  public:
    QImage* ClientImage() override { return &image; }
    void ClientImageChanged() override { ++repaints; }
    QImage image = SentinelImage(200, 40);
    int repaints = 0;
};

TEST(ScreenIndicators, WithoutTargetTheOwnerWindowIsDrawnAndRepainted) {
    DisplayManager view(true);
    BufferWindow window;
    view.SetOwnerWindow(&window);
    const uint8_t vram[2048] = {};
    view.DrawViewIndicators(vram, false);
    // Every indicator is drawn and reported singly, lit or not, which gives one repaint for each.
    EXPECT_EQ(window.repaints, emu::lcd::kIndicatorCount);
    EXPECT_EQ(DrawnBounds(window.image).top(), 0);
    EXPECT_EQ(DrawnBounds(window.image).height(), 8);
}

}  // namespace
}  // namespace kv::emu::display
