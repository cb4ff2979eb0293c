// A display update that would draw what the image shows already draws
// nothing; every other one draws exactly what a first drawing would, also
// after the view's kept pictures have been made for another scale or format.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "emu/display/DisplayManager.h"
#include "emu/display/LcdVram.h"
#include "tests/emu/display/FakeFace.h"
#include "tests/emu/display/TestImages.h"

namespace kv::emu::display {
namespace {

using Vram = std::array<uint8_t, emu::lcd::kLcdVramSize>;

// Every third row gets one byte of dots. The remainder by 24 keeps it within the 24 bytes that a
// row shows: row 25 uses byte 25 * 32 + 1 = 801.
Vram SomeDisplay() {
    Vram vram{};
    vram[0] = vram[5] = vram[22] = 1;  // three indicators
    for (int row = 1; row < 64; row += 3) vram[row * 32 + row % 24] = 0xA5;
    return vram;
}

// What a view that never drew before draws at this scale into this image.
QImage FirstDrawing(bool compact, double scale, int topOffset, QImage image, const Vram& vram,
                    int blank) {
    // The image came by value, so the drawing goes into a copy that starts with the caller's
    // pixels, and the caller's own image stays unchanged.
    tests::support::FakeFaceLayout face(kFakeFace);
    DisplayManager fresh(compact, &face);
    fresh.SetScale(scale, scale);
    fresh.SetTopOffset(topOffset);
    fresh.DrawLcd(&image, vram.data(), blank);
    return image;
}

TEST(LcdRedraw, AnUnchangedDisplayDrawsNothing) {
    tests::support::FakeFaceLayout face(kFakeFace);
    for (bool compact : {true, false}) {
        SCOPED_TRACE(compact ? "compact" : "main window");
        DisplayManager view(compact, &face);
        QImage image = SentinelImage(700, 400);
        const Vram vram = SomeDisplay();
        const QRect first = view.DrawLcdIfChanged(&image, vram.data(), 0);
        EXPECT_EQ(first, DrawnBounds(image)) << "the rectangle drawn in";
        // QImage changes its cache key as soon as its pixels are opened for writing, even if the
        // same values are written back. An equal key therefore proves more than equal pixels
        // would.
        const qint64 key = image.cacheKey();
        EXPECT_TRUE(view.DrawLcdIfChanged(&image, vram.data(), 0).isEmpty());
        EXPECT_EQ(image.cacheKey(), key) << "not even touched";

        // While blank the dot rows do not show, so their changes draw nothing.
        EXPECT_FALSE(view.DrawLcdIfChanged(&image, vram.data(), 1).isEmpty());
        // Byte 40 holds columns 64..71 of the first dot row, which would be drawn if the display
        // were not blank.
        Vram busy = vram;
        busy[40] ^= 0xFF;
        EXPECT_TRUE(view.DrawLcdIfChanged(&image, busy.data(), 1).isEmpty());
    }
}

TEST(LcdRedraw, EveryChangeDrawsAsAFirstDrawingWould) {
    tests::support::FakeFaceLayout face(kFakeFace);
    const Vram vram = SomeDisplay();
    // A change may touch any of the four things a drawing depends on: the view's settings, the
    // image, the display bytes and the blank flag.
    struct Change {
        const char* what;
        std::function<void(DisplayManager&, QImage&, Vram&, int&)> apply;
    };
    const Change changes[] = {
        {"a dot", [](DisplayManager&, QImage&, Vram& v, int&) { v[33] ^= 0x40; }},
        {"the top-left dot", [](DisplayManager&, QImage&, Vram& v, int&) { v[32] ^= 0x80; }},
        {"the bottom-right dot",
         [](DisplayManager&, QImage&, Vram& v, int&) { v[63 * 32 + 23] ^= 0x01; }},
        {"dots in two places",
         [](DisplayManager&, QImage&, Vram& v, int&) {
             // Columns 27 and 28 of dot row 4. The next line changes columns 136 and 143 of row
             // 39, so the reported rectangle has to span both places.
             v[5 * 32 + 3] ^= 0x18;
             v[40 * 32 + 17] ^= 0x81;
         }},
        {"a dot and an indicator",
         [](DisplayManager&, QImage&, Vram& v, int&) {
             v[20 * 32 + 10] ^= 0x10;
             v[13] ^= 1;
         }},
        {"bytes that are never shown",
         [](DisplayManager&, QImage&, Vram& v, int&) { v[10 * 32 + 27] ^= 0xFF; }},
        {"an indicator", [](DisplayManager&, QImage&, Vram& v, int&) { v[7] ^= 1; }},
        {"busy", [](DisplayManager&, QImage&, Vram&, int& blank) { blank = 1; }},
        {"drawn over", [](DisplayManager&, QImage& i, Vram&, int&) { i.setPixel(0, 0, 0); }},
        {"drawn over inside the display",
         [](DisplayManager& d, QImage& i, Vram&, int&) {
             // The display bytes stay the same here; the view has to notice that the image was
             // altered by someone else and draw again.
             i.setPixel(d.GetScaledLcdOrigin(true, false) + 3,
                        d.GetScaledLcdOrigin(false, false) + 3, 0);
         }},
        {"an image of its own",
         [](DisplayManager&, QImage& i, Vram&, int&) { i = SentinelImage(700, 400); }},
        {"the image's format", [](DisplayManager&, QImage& i, Vram&,
                                  int&) { i = SentinelImage(700, 400, QImage::Format_RGB16); }},
        {"the scale", [](DisplayManager& d, QImage&, Vram&, int&) { d.SetScale(2.5, 2.5); }},
        {"the toolbar", [](DisplayManager& d, QImage&, Vram&, int&) { d.SetTopOffset(30); }},
    };
    // Whole, fractional, below two pixels a dot, and the bilinear path.
    for (double scale : {1.0, 1.5, 2.5, 0.75}) {
        for (bool compact : {true, false}) {
            for (const Change& change : changes) {
                SCOPED_TRACE(testing::Message() << (compact ? "compact" : "main window") << " at "
                                                << scale << ": " << change.what);
                DisplayManager view(compact, &face);
                // A compact view does not go below scale 1, so 0.75 is drawn as 1.0 there and as
                // itself in the main window alone.
                view.SetScale(std::max(scale, compact ? 1.0 : 0.5),
                              std::max(scale, compact ? 1.0 : 0.5));
                QImage image = SentinelImage(1000, 600);
                // This first drawing gives the view something to compare with and fills its kept
                // pictures, which the next drawing may then wrongly reuse.
                view.DrawLcdIfChanged(&image, vram.data(), 0);

                Vram now = vram;
                int blank = 0;
                change.apply(view, image, now, blank);
                // Taken after the change, so a pixel the change has set or an image it has swapped
                // in is the starting point for both drawings that are compared.
                const QImage before = image;
                const QRect reported = view.DrawLcdIfChanged(&image, now.data(), blank);
                // The scale and the top offset are read back from the view because the change may
                // have altered them.
                EXPECT_EQ(image, FirstDrawing(compact, view.GetScaleX(), view.GetTopOffset(),
                                              before, now, blank));
                // Every pixel that changed lies in the rectangle reported.
                QRect changed;
                // The pixels can be matched one by one only while the size and format are the
                // same; otherwise changed stays empty.
                if (image.size() == before.size() && image.format() == before.format()) {
                    for (int y = 0; y < image.height(); ++y) {
                        for (int x = 0; x < image.width(); ++x) {
                            if (image.pixel(x, y) != before.pixel(x, y))
                                changed |= QRect(x, y, 1, 1);
                        }
                    }
                }
                // A QRect never contains an empty one, so the case where no pixel changed has to
                // be allowed separately.
                EXPECT_TRUE(reported.contains(changed) || changed.isEmpty())
                    << "reported " << reported.x() << "," << reported.y() << " " << reported.width()
                    << "x" << reported.height() << ", changed " << changed.x() << "," << changed.y()
                    << " " << changed.width() << "x" << changed.height();
            }
        }
    }
}

// A blinking cursor: a few dots change, and only the pixels about them are
// reported for repainting.
TEST(LcdRedraw, AFewChangedDotsReportAFewPixels) {
    tests::support::FakeFaceLayout face(kFakeFace);
    DisplayManager view(false, &face);
    view.SetScale(1.0, 1.0);  // two pixels a dot
    QImage image = SentinelImage(1000, 600);
    Vram vram = SomeDisplay();
    const QRect whole = view.DrawLcdIfChanged(&image, vram.data(), 0);
    vram[30 * 32 + 12] ^= 0x0F;  // row 29, columns 100..103
    const QRect reported = view.DrawLcdIfChanged(&image, vram.data(), 0);
    EXPECT_FALSE(reported.isEmpty());
    // The limits come to 26 x 8 pixels. The four changed dots take up 8 x 2, so there is room for
    // the whole byte and some neighbours, but a drawing of the full row, 384 pixels wide, would
    // fail.
    EXPECT_LE(reported.width(), 8 * 2 + 4 * 2 + 2);
    EXPECT_LE(reported.height(), 3 * 2 + 2);
    // The smaller rectangle must use the same image coordinates as the full drawing, not ones
    // counted from the matrix.
    EXPECT_TRUE(whole.contains(reported));
}

}  // namespace
}  // namespace kv::emu::display
