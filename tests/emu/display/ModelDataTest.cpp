/*
 * Pins down the numbers the display is laid out by and the pictures it is drawn from. The model is
 * asked directly, with expected answers written out; for the LCD origin it is first given a view
 * that holds a face layout. The holder draws through a view whose target is a plain image, so
 * drawing shows as a changed image. Pictures are loaded by number and compared with a plain fill
 * or with the indicator edges.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "emu/display/DisplayManager.h"
#include "emu/display/DisplayPictures.h"
#include "emu/display/LcdVram.h"
#include "emu/display/ModelDataHolder.h"
#include "emu/lcd/IndicatorTable.h"
#include "tests/emu/display/FakeFace.h"

namespace kv::emu::display {
namespace {

TEST(ModelData, StripHeightsEdgesAndCaptureSizes) {
    Qd597Data model;
    // With capture on, zooms 0 and 4 get the same 17 as zoom 2; with capture off, zooms 0 and 3
    // both get 24.
    const struct {
        int zoom;
        bool capture;
        int height;
    } strips[] = {{1, true, 8},  {2, true, 17},  {3, true, 24}, {0, true, 17},
                  {4, true, 17}, {0, false, 24}, {3, false, 24}};
    for (const auto& s : strips) {
        EXPECT_EQ(model.GetStripHeight(s.zoom, s.capture), s.height)
            << "zoom " << s.zoom << " capture " << s.capture;
    }
    const struct {
        int selector, index, edge;
    } edges[] = {{2, 0, 6}, {3, 19, 383}, {4, 19, 575}, {1, 5, 63}, {5, 5, 63}};
    for (const auto& e : edges) {
        EXPECT_EQ(model.GetIndicatorEdge(e.selector, e.index), e.edge)
            << "selector " << e.selector << " index " << e.index;
    }
    // The width is zoom * 194 and the height zoom * 65 plus the strip, which is not scaled again:
    // zoom 2 with strip 17 gives 388 x (130 + 17 = 147).
    const struct {
        int zoom, strip, width, height;
    } sizes[] = {{1, 8, 194, 73}, {2, 17, 388, 147}, {3, 24, 582, 219}};
    for (const auto& s : sizes) {
        int w = 0;
        int h = 0;
        model.GetCaptureSize(s.zoom, s.strip, &w, &h);
        EXPECT_EQ(w, s.width);
        EXPECT_EQ(h, s.height);
    }
}

TEST(ModelData, LcdOriginByMode) {
    tests::support::FakeFaceLayout face(kFakeFace);
    DisplayManager view(false, &face);
    Qd597Data model;
    model.Owner = &view;
    // With first argument 2 the horizontal origin is the last argument, and the vertical one adds
    // the strip height: 17 + 2 = 19.
    EXPECT_EQ(model.GetLcdOrigin(2, true, 17, 2), 2);
    EXPECT_EQ(model.GetLcdOrigin(2, false, 17, 2), 19);
    EXPECT_EQ(model.GetLcdOrigin(1, false, 24, 0), 27);
    EXPECT_EQ(model.GetLcdOrigin(1, true, 24, 0), 1);
    // With last argument 1, first arguments 1 and 9 give the same horizontal origin.
    EXPECT_EQ(model.GetLcdOrigin(1, true, 0, 1), 16);
    EXPECT_EQ(model.GetLcdOrigin(9, true, 0, 1), 16);
    EXPECT_EQ(model.GetLcdOrigin(9, false, 5, 1), 105);
}

TEST(ModelData, CopyVramBlanksAllButRowZero) {
    Qd597Data model;
    std::vector<uint8_t> source(emu::lcd::kLcdVramSize, 0xA5);
    std::vector<uint8_t> copy(emu::lcd::kLcdVramSize, 0);
    EXPECT_EQ(model.CopyVram(source.data(), copy.data(), emu::lcd::kLcdVramSize, true), 1);
    // A row is 32 bytes, so byte 31 ends row zero, which is kept, and byte 32 starts the first
    // blanked row.
    EXPECT_EQ(copy[31], 0xA5);
    EXPECT_EQ(copy[32], 0);
    EXPECT_EQ(copy[2047], 0);
}

TEST(ModelData, HolderWithoutModelAnswersZeroAndDrawsNothing) {
    DisplayManager view(true);
    QImage target(200, 80, QImage::Format_RGB32);
    target.fill(Qt::magenta);
    const QImage before = target;
    view.SetTargetDc(&target);
    std::vector<uint8_t> vram(emu::lcd::kLcdVramSize, 0xFF);
    ModelDataHolder holder(1, &view);
    EXPECT_EQ(holder.GetStripHeight(1, true), 0);
    EXPECT_EQ(holder.GetLcdOrigin(2, false, 17, 2), 0);
    holder.DrawIndicators(vram.data(), false, 0, true);
    EXPECT_EQ(target, before);

    // The same call on the same target now has to change the image, which shows that the holder
    // above drew nothing for want of a model, not of a target.
    ModelDataHolder real(0, &view);
    real.DrawIndicators(vram.data(), false, 0, true);
    EXPECT_NE(target, before);
}

// The pictures of the display: size, and plain or drawn as the table says.
TEST(DisplayPictures, EveryPictureHasItsSizeAndContent) {
    struct Case {
        uint16_t id;
        int width, height, selector;  // selector 0: one plain colour
        QRgb paper;
    };
    const QRgb white = qRgb(255, 255, 255);
    const QRgb lcd = 0xFF000000u | emu::lcd::kLcdBackground;
    const Case cases[] = {
        {135, 192, 63, 0, lcd},   {136, 576, 24, 4, lcd},   {138, 192, 63, 0, white},
        {139, 384, 17, 3, white}, {140, 192, 8, 2, white},  {141, 384, 17, 0, white},
        {142, 576, 24, 0, white}, {144, 576, 24, 4, white}, {145, 192, 8, 0, white},
        {146, 575, 24, 0, lcd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.id);
        // In RGB32 each pixel reads back with alpha 0xFF, as the paper colours have, so the two
        // compare directly.
        const QImage picture = LoadDisplayPicture(c.id).convertToFormat(QImage::Format_RGB32);
        // A wrong size ends the test here, before the pixel loops index by the expected size.
        ASSERT_EQ(picture.width(), c.width);
        ASSERT_EQ(picture.height(), c.height);
        if (c.selector == 0) {
            QImage plain(c.width, c.height, QImage::Format_RGB32);
            plain.fill(c.paper);
            EXPECT_EQ(picture, plain);
            continue;
        }
        // Every slice holds its symbol, and no symbol reaches the first or
        // last column of its slice, so no cut goes through a symbol.
        const auto& edges = emu::lcd::IndicatorEdges(c.selector);
        // Slice i covers columns left to right - 1; its edge is exclusive and becomes the next
        // slice's left.
        int left = 0;
        for (int i = 0; i < emu::lcd::kIndicatorCount; ++i) {
            const int right = edges[static_cast<size_t>(i)];
            int ink = 0;
            for (int y = 0; y < c.height; ++y) {
                EXPECT_EQ(picture.pixel(left, y), c.paper) << "slice " << i << " row " << y;
                EXPECT_EQ(picture.pixel(right - 1, y), c.paper) << "slice " << i << " row " << y;
                for (int x = left; x < right; ++x) ink += picture.pixel(x, y) != c.paper;
            }
            EXPECT_GT(ink, 0) << "slice " << i;
            left = right;
        }
    }
    EXPECT_TRUE(LoadDisplayPicture(137).isNull());
}

}  // namespace
}  // namespace kv::emu::display
