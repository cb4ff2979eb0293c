// A display update that would draw what the image shows already draws
// nothing; every other one draws exactly what a first drawing would, also
// after the view's kept pictures have been made for another scale or format.
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "DisplayManager.h"
#include "FakeFace.h"
#include "LcdVram.h"
#include "TestImages.h"

namespace kv::display {
namespace {

using test::SentinelImage;
using Vram = std::array<uint8_t, kLcdVramSize>;

Vram SomeDisplay() {
    Vram vram{};
    vram[0] = vram[5] = vram[22] = 1;  // three indicators
    for (int row = 1; row < 64; row += 3) vram[row * 32 + row % 24] = 0xA5;
    return vram;
}

// What a view that never drew before draws at this scale into this image.
QImage FirstDrawing(bool compact, double scale, int topOffset, QImage image, const Vram& vram,
                    int blank) {
    test::FakeFace face;
    DisplayManager fresh(compact, &face);
    fresh.ScaleX = fresh.ScaleY = scale;
    fresh.TopOffset = topOffset;
    fresh.DrawLcd(&image, vram.data(), blank);
    return image;
}

TEST(LcdRedraw, AnUnchangedDisplayDrawsNothing) {
    test::FakeFace face;
    for (bool compact : {true, false}) {
        SCOPED_TRACE(compact ? "compact" : "main window");
        DisplayManager view(compact, &face);
        QImage image = SentinelImage(700, 400);
        const Vram vram = SomeDisplay();
        const QRect first = view.DrawLcdIfChanged(&image, vram.data(), 0);
        EXPECT_EQ(first, test::DrawnBounds(image)) << "the rectangle drawn in";
        const qint64 key = image.cacheKey();
        EXPECT_TRUE(view.DrawLcdIfChanged(&image, vram.data(), 0).isEmpty());
        EXPECT_EQ(image.cacheKey(), key) << "not even touched";

        // While blank the dot rows do not show, so their changes draw nothing.
        EXPECT_FALSE(view.DrawLcdIfChanged(&image, vram.data(), 1).isEmpty());
        Vram busy = vram;
        busy[40] ^= 0xFF;
        EXPECT_TRUE(view.DrawLcdIfChanged(&image, busy.data(), 1).isEmpty());
    }
}

TEST(LcdRedraw, EveryChangeDrawsAsAFirstDrawingWould) {
    test::FakeFace face;
    const Vram vram = SomeDisplay();
    struct Change {
        const char* what;
        std::function<void(DisplayManager&, QImage&, Vram&, int&)> apply;
    };
    const Change changes[] = {
        {"a dot", [](DisplayManager&, QImage&, Vram& v, int&) { v[33] ^= 0x40; }},
        {"an indicator", [](DisplayManager&, QImage&, Vram& v, int&) { v[7] ^= 1; }},
        {"busy", [](DisplayManager&, QImage&, Vram&, int& blank) { blank = 1; }},
        {"drawn over", [](DisplayManager&, QImage& i, Vram&, int&) { i.setPixel(0, 0, 0); }},
        {"drawn over inside the display",
         [](DisplayManager& d, QImage& i, Vram&, int&) {
             i.setPixel(d.GetScaledLcdOrigin(true, false) + 3,
                        d.GetScaledLcdOrigin(false, false) + 3, 0);
         }},
        {"an image of its own",
         [](DisplayManager&, QImage& i, Vram&, int&) { i = SentinelImage(700, 400); }},
        {"the image's format", [](DisplayManager&, QImage& i, Vram&,
                                  int&) { i = SentinelImage(700, 400, QImage::Format_RGB16); }},
        {"the scale", [](DisplayManager& d, QImage&, Vram&, int&) { d.ScaleX = d.ScaleY = 2.5; }},
        {"the toolbar", [](DisplayManager& d, QImage&, Vram&, int&) { d.TopOffset = 30; }},
    };
    for (bool compact : {true, false}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(testing::Message()
                         << (compact ? "compact: " : "main window: ") << change.what);
            DisplayManager view(compact, &face);
            view.ScaleX = view.ScaleY = 1.5;
            QImage image = SentinelImage(700, 400);
            view.DrawLcdIfChanged(&image, vram.data(), 0);

            Vram now = vram;
            int blank = 0;
            change.apply(view, image, now, blank);
            const QImage before = image;
            const QRect drawn = view.DrawLcdIfChanged(&image, now.data(), blank);
            EXPECT_FALSE(drawn.isEmpty());
            EXPECT_EQ(image,
                      FirstDrawing(compact, view.ScaleX, view.TopOffset, before, now, blank));
        }
    }
}

}  // namespace
}  // namespace kv::display
