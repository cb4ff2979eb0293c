// The picture the QR-code window cuts from the display memory: which display
// dots show, and where. The oracle is the firmware's drawing rule: picture
// pixel (x, y) is dot 64 + x of display-memory row 2 + y.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "emu/lcd/LcdLayout.h"
#include "emu/lcd/QrCut.h"
#include "ui/qr/QrPictureImage.h"

namespace kv::ui::qr {

namespace {

using emu::lcd::kLcdRowBytes;
using emu::lcd::kLcdVramSize;

constexpr int32_t kSmall = 3;
constexpr int32_t kLarge = 11;

// One lit dot of the display memory and the picture pixel it must darken. The pixel is x = 8 *
// byte + (7 - bit) - 64 and y = row - 2: byte 15, bit 6 of row 2 gives 120 + 1 - 64 = 57 and 0,
// the last column of the small picture.
struct Dot {
    const char* name;
    int32_t kind;
    int row;                      // display-memory row
    int byte;                     // byte of the row
    int bit;                      // 7 is the leftmost dot of the byte
    std::optional<QPoint> pixel;  // where it shows, if anywhere
};

// The cases come in pairs around each edge. In the large picture bit 3 of byte 15 is column 60,
// the last one, and bit 2 would be column 61 and must not show.
const Dot kDots[] = {
    {"small top-left", kSmall, 2, 8, 7, QPoint(0, 0)},
    {"small last column", kSmall, 2, 15, 6, QPoint(57, 0)},
    {"small last row", kSmall, 59, 8, 7, QPoint(0, 57)},
    {"small beyond its width", kSmall, 2, 15, 5, std::nullopt},
    {"small beyond its height", kSmall, 60, 8, 7, std::nullopt},
    {"large top-left", kLarge, 2, 8, 7, QPoint(0, 0)},
    {"large bottom-right", kLarge, 62, 15, 3, QPoint(60, 60)},
    {"large beyond its width (dot 125)", kLarge, 10, 15, 2, std::nullopt},
    {"large in the padding (dot 127)", kLarge, 10, 15, 0, std::nullopt},
    {"kind 0 (no content yet) is large", 0, 62, 15, 3, QPoint(60, 60)},
    {"indicator row", kLarge, 0, 8, 7, std::nullopt},
    {"dot row above the picture", kLarge, 1, 8, 7, std::nullopt},
    {"last dot row (never kept)", kLarge, 63, 8, 7, std::nullopt},
    {"left of the picture", kLarge, 20, 7, 0, std::nullopt},
    {"right of the picture", kLarge, 20, 16, 7, std::nullopt},
    {"bytes never shown on the display", kLarge, 20, 31, 0, std::nullopt},
};

// Counts the dark pixels row by row and leaves the position of the last one in *last. With none
// found *last is not written, so a caller that reads it afterwards has to set it first or check
// the count.
int BlackPixels(const QImage& image, QPoint* last) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                ++count;
                *last = QPoint(x, y);
            }
        }
    }
    return count;
}

TEST(QrPicture, EachDisplayDotShowsAtItsPixelOrNowhere) {
    for (const Dot& dot : kDots) {
        SCOPED_TRACE(dot.name);
        std::array<uint8_t, emu::lcd::kLcdVramSize> vram{};
        // Exactly one bit is set, so a count of 1 also shows that no other pixel was darkened, and
        // a count of 0 that the dot was left out.
        vram[static_cast<size_t>(dot.row * emu::lcd::kLcdRowBytes + dot.byte)] =
            static_cast<uint8_t>(1u << dot.bit);
        const QImage picture = QrPictureImage(vram.data(), dot.kind);
        // Every kind other than the small one is expected at 61, including 0.
        const int side = dot.kind == kSmall ? 58 : 61;
        ASSERT_EQ(picture.size(), QSize(side, side));
        QPoint black(-1, -1);
        EXPECT_EQ(BlackPixels(picture, &black), dot.pixel ? 1 : 0);
        if (dot.pixel) {
            EXPECT_EQ(black, *dot.pixel);
        }
    }
}

TEST(QrPicture, BlankAndEmptyMemoryAreWhiteAndCaptureKeepsEveryBlockSharp) {
    std::array<uint8_t, emu::lcd::kLcdVramSize> vram{};
    vram.fill(0xFF);
    QPoint black;
    // Every dot is lit, so the white picture can only come from the blank flag.
    EXPECT_EQ(BlackPixels(QrPictureImage(vram.data(), kLarge, true), &black), 0);
    vram.fill(0);
    EXPECT_EQ(BlackPixels(QrPictureImage(vram.data(), kSmall), &black), 0);

    vram[2 * emu::lcd::kLcdRowBytes + 8] = 0x80;  // pixel (0, 0)
    const QImage capture = QrCaptureImage(QrPictureImage(vram.data(), kSmall), 2);
    ASSERT_EQ(capture.size(), QSize(116, 116));
    // One dot at zoom 2 becomes a block of four dark pixels. Smoothing while enlarging would blend
    // its edges into greys and could change the count.
    EXPECT_EQ(BlackPixels(capture, &black), 4);  // one 2 x 2 block
    // The last dark pixel in reading order is the lower right corner of the block that starts at
    // (0, 0).
    EXPECT_EQ(black, QPoint(1, 1));
}

}  // namespace

}  // namespace kv::ui::qr
