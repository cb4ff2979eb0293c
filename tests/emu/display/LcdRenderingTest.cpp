#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "emu/display/DisplayManager.h"
#include "emu/display/LcdVram.h"
#include "emu/lcd/IndicatorTable.h"
#include "tests/emu/display/FakeFace.h"
#include "tests/emu/display/TestImages.h"

namespace kv::emu::display {
namespace {

using Vram = std::array<uint8_t, emu::lcd::kLcdVramSize>;

// Top-left and bottom-right dots lit, plus bits that must never show: the
// unshown bytes 24..31 of dot rows and row-0 bits that light nothing.
Vram CornerDots() {
    Vram vram{};
    vram[32] = 0x80;            // row 1, byte 0, bit 7: top-left dot
    vram[63 * 32 + 23] = 0x01;  // row 63, byte 23, bit 0: bottom-right
    for (int row = 1; row < 64; ++row) std::memset(&vram[row * 32 + 24], 0xFF, 8);
    vram[4] = vram[14] = vram[20] = 0xFF;
    for (int i = 0; i < 23; ++i) vram[i] |= 0xFE;
    return vram;
}

const QRgb kBackground = 0xFF000000u | emu::lcd::kLcdBackground;
const QRgb kLitDot = qRgb(41, 28, 41);

// Every pixel of the matrix rectangle is the background except the lit
// corners, read through `read` (a colour or a palette index).
template <typename Read, typename Value>
void ExpectCornerMatrix(const QImage& image, QPoint origin, Read read, Value lit, Value unlit) {
    for (int r = 0; r < 63; ++r) {
        for (int c = 0; c < 192; ++c) {
            const bool corner = (r == 0 && c == 0) || (r == 62 && c == 191);
            ASSERT_EQ(read(image, origin.x() + c, origin.y() + r), corner ? lit : unlit)
                << "dot " << r << ", " << c;
        }
    }
}

TEST(LcdRendering, DotsInEveryColourDepthAtOnePixelPerDot) {
    const Vram vram = CornerDots();
    const auto rgb = [](const QImage& i, int x, int y) { return i.pixel(x, y) | 0xFF000000u; };
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB888}) {
        SCOPED_TRACE(testing::Message() << "format " << format);
        DisplayManager view(true);
        QImage target = SentinelImage(200, 80, format);
        view.DrawLcd(&target, vram.data(), 0);
        ExpectCornerMatrix(target, {1, 9}, rgb, kLitDot, kBackground);
    }

    // 16 bits: the lit dot is the complement of the background's pixel value.
    DisplayManager view(true);
    QImage rgb16 = SentinelImage(200, 80, QImage::Format_RGB16);
    view.DrawLcd(&rgb16, vram.data(), 0);
    const auto value16 = [](const QImage& i, int x, int y) {
        return reinterpret_cast<const uint16_t*>(i.constScanLine(y))[x];
    };
    QImage one(1, 1, QImage::Format_RGB16);
    one.fill(QColor::fromRgb(kBackground));
    const uint16_t background16 = value16(one, 0, 0);
    ExpectCornerMatrix(rgb16, {1, 9}, value16, static_cast<uint16_t>(~background16), background16);

    // 8 bits: palette indices, the lit dot at the complemented index.
    QImage indexed(200, 80, QImage::Format_Indexed8);
    QList<QRgb> palette(256, qRgb(0, 0, 0));
    for (int i = 0; i < 256; ++i) palette[i] = qRgb(i, i / 2, 255 - i);
    palette[5] = kBackground;
    palette[250] = kLitDot;
    indexed.setColorTable(palette);
    indexed.fill(0);
    view.DrawLcd(&indexed, vram.data(), 0);
    const auto index = [](const QImage& i, int x, int y) { return i.pixelIndex(x, y); };
    ExpectCornerMatrix(indexed, {1, 9}, index, 250, 5);

    // 1 bit: black dots on white.
    QImage mono(200, 80, QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    mono.fill(0);
    view.DrawLcd(&mono, vram.data(), 0);
    ExpectCornerMatrix(mono, {1, 9}, rgb, qRgb(0, 0, 0), qRgb(255, 255, 255));
}

// The drawn matrix is measured on a blank display: the bilinear resize
// takes both sizes from ScaleX, the smooth stretch takes W x H.
TEST(LcdRendering, PathAndSizeFollowScaleAndDepth) {
    struct Case {
        bool compact;
        double scaleX, scaleY;
        QImage::Format format;
        int width, height;
    };
    const Case cases[] = {
        {true, 1.0, 1.0, QImage::Format_RGB32, 192, 63},
        {true, 1.5, 1.5, QImage::Format_RGB32, 288, 94},
        {true, 2.0, 2.0, QImage::Format_RGB32, 384, 126},
        {false, 0.5, 0.5, QImage::Format_RGB32, 192, 63},
        {false, 0.75, 0.8, QImage::Format_RGB32, 288, 94},   // resize: height from ScaleX
        {false, 0.75, 0.8, QImage::Format_RGB16, 288, 100},  // stretch: W x H
        {false, 0.75, 0.8, QImage::Format_RGB888, 288, 100},
        {false, 1.0, 1.0, QImage::Format_RGB32, 384, 126},
    };
    const Vram blank{};
    tests::support::FakeFaceLayout face(kFakeFace);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "compact " << c.compact << " scale " << c.scaleX << " x "
                                        << c.scaleY << " format " << c.format);
        DisplayManager view(c.compact, &face);
        view.SetScale(c.scaleX, c.scaleY);
        QImage target = SentinelImage(600, 400, c.format);
        view.DrawLcd(&target, blank.data(), 0);
        const int x = view.GetScaledLcdOrigin(true, false);
        const int y = view.GetScaledLcdOrigin(false, false);
        // Below the strip every drawn pixel belongs to the matrix.
        const QImage drawnPart = target.convertToFormat(QImage::Format_RGB32);
        QRect drawn;
        for (int row = y; row < drawnPart.height(); ++row) {
            for (int col = 0; col < drawnPart.width(); ++col) {
                if (drawnPart.pixel(col, row) != kSentinel) drawn |= QRect(col, row, 1, 1);
            }
        }
        EXPECT_EQ(drawn, QRect(x, y, c.width, c.height));
    }
}

// A pattern in which every dot has both lit and unlit neighbours, so a
// stretch that smears dots over each other shows everywhere.
Vram ScatteredDots() {
    Vram vram{};
    for (int row = 1; row < 64; ++row) {
        for (int b = 0; b < 24; ++b) vram[row * 32 + b] = static_cast<uint8_t>(row * 37 + b * 11);
    }
    return vram;
}

bool DotLit(const Vram& vram, int r, int c) {
    return (vram[32 * (r + 1) + c / 8] & (0x80 >> (c % 8))) != 0;
}

// The stretch averages areas: at a whole number of pixels per dot every dot
// is a uniform block of one of the two colours; at a fractional number only
// the pixels that straddle two dots mix them, every other pixel is its dot's
// colour.
TEST(LcdRendering, StretchedDotsStaySharp) {
    struct Case {
        bool compact;
        double scale;
    };
    // 2, 3, 2, 3, then 2.5 and 2.6 pixels per dot.
    const Case cases[] = {{true, 2.0},  {true, 3.0}, {false, 1.0},
                          {false, 1.5}, {true, 2.5}, {false, 1.3}};
    const Vram vram = ScatteredDots();
    tests::support::FakeFaceLayout face(kFakeFace);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "compact " << c.compact << " scale " << c.scale);
        DisplayManager view(c.compact, &face);
        view.SetScale(c.scale, c.scale);
        QImage target = SentinelImage(1000, 600);
        view.DrawLcd(&target, vram.data(), 0);
        const int x0 = view.GetScaledLcdOrigin(true, false);
        const int y0 = view.GetScaledLcdOrigin(false, false);
        int w = 0;
        int h = 0;
        view.GetScaledDotMatrixSize(w, h);
        // The matrix fills w x h, so each direction has its own pixels per dot.
        const double across = w / 192.0;
        const double down = h / 63.0;
        for (int y = 0; y < h; ++y) {
            // The dots this pixel row overlaps; one unless it straddles two.
            const int top = static_cast<int>(y / down);
            const int bottom = static_cast<int>(std::nextafter((y + 1) / down, 0.0));
            for (int x = 0; x < w; ++x) {
                const int left = static_cast<int>(x / across);
                const int right = static_cast<int>(std::nextafter((x + 1) / across, 0.0));
                const QRgb pixel = target.pixel(x0 + x, y0 + y);
                if (top == bottom && left == right) {
                    ASSERT_EQ(pixel, DotLit(vram, top, left) ? kLitDot : kBackground)
                        << "pixel " << x << ", " << y;
                } else {
                    // Straddling: between the two colours, channel by channel.
                    for (int shift : {0, 8, 16}) {
                        const int v = (pixel >> shift) & 0xFF;
                        const int lit = (kLitDot >> shift) & 0xFF;
                        const int unlit = (kBackground >> shift) & 0xFF;
                        ASSERT_TRUE(std::min(lit, unlit) <= v && v <= std::max(lit, unlit))
                            << "pixel " << x << ", " << y;
                    }
                }
            }
        }
    }
}

TEST(LcdRendering, BlankHidesTheDotsButNotTheIndicators) {
    Vram vram{};
    vram.fill(0xFF);
    const Vram before = vram;
    DisplayManager view(true);
    QImage lit = SentinelImage(200, 80);
    view.DrawLcd(&lit, vram.data(), 0);
    QImage blanked = SentinelImage(200, 80);
    view.DrawLcd(&blanked, vram.data(), 1);

    EXPECT_EQ(vram, before);
    EXPECT_EQ(std::memcmp(LcdDrawCopy, vram.data(), 32), 0);
    EXPECT_TRUE(std::all_of(LcdDrawCopy + 32, LcdDrawCopy + emu::lcd::kLcdVramSize,
                            [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(blanked.copy(0, 0, 200, 8), lit.copy(0, 0, 200, 8));  // the strip
    for (int y = 9; y < 72; ++y) {
        for (int x = 1; x < 193; ++x) ASSERT_EQ(blanked.pixel(x, y), kBackground);
    }
    EXPECT_EQ(view.GetStripHeight(), 24);
    EXPECT_EQ(view.GetTargetDc(), nullptr);
}

TEST(LcdRendering, NullTargetDrawsNothingAndChangesNothing) {
    DisplayManager view(true);
    view.SetStripHeight(3);
    std::memset(LcdDrawCopy, 0x5A, emu::lcd::kLcdVramSize);
    const Vram vram{};
    view.DrawLcd(nullptr, vram.data(), 1);
    EXPECT_EQ(view.GetStripHeight(), 3);
    EXPECT_EQ(view.GetTargetDc(), nullptr);
    EXPECT_EQ(LcdDrawCopy[100], 0x5A);
}

}  // namespace
}  // namespace kv::emu::display
