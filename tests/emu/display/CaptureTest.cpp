/*
 * Checks the display picture that CaptureToClipboard puts on the clipboard. One test compares
 * whole pictures with a second rendering made here pixel by pixel from the display bytes, so the
 * drawing code is not measured against itself. The others pin single pixels, sizes and the
 * clipboard's content by number. The clipboard is shared by all the tests of the process, so each
 * puts it into a known state or replaces its content before reading it.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <array>

#include "emu/display/DisplayManager.h"
#include "emu/display/DisplayPictures.h"
#include "emu/display/LcdVram.h"
#include "emu/lcd/IndicatorTable.h"

namespace kv::emu::display {
namespace {

using Vram = std::array<uint8_t, emu::lcd::kLcdVramSize>;
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// The capture picture as its pixel rules describe it: white, the frame
// ring, each indicator's columns of the lit or unlit capture strip at
// (z + left, z), and every lit dot a black z x z square at (z + cz, z + s + rz).
QImage ExpectedCapture(const Vram& vram, int z, bool frame, bool blank) {
    // The three tables are indexed by z - 1, so z must be 1, 2 or 3. They hold the strip's height
    // in pixels and the numbers of its lit and unlit pictures.
    const int strip[] = {8, 17, 24};
    const uint16_t lit[] = {140, 139, 144};
    const uint16_t unlit[] = {145, 141, 142};
    const int s = strip[z - 1];
    // The width is 192 dots and a margin of one dot on either side; the height is 63 dot rows, two
    // such margins and the strip. At zoom 2 that is 388 x (130 + 17) = 388 x 147.
    QImage picture(194 * z, 65 * z + s, QImage::Format_RGB32);
    picture.fill(kWhite);
    // The ring is one pixel thick at every zoom while the margin is z pixels, so it fills the
    // margin only at zoom 1.
    for (int x = 0; frame && x < picture.width(); ++x) {
        picture.setPixel(x, 0, kBlack);
        picture.setPixel(x, picture.height() - 1, kBlack);
    }
    for (int y = 0; frame && y < picture.height(); ++y) {
        picture.setPixel(0, y, kBlack);
        picture.setPixel(picture.width() - 1, y, kBlack);
    }
    const QImage on = LoadDisplayPicture(lit[z - 1]).convertToFormat(QImage::Format_RGB32);
    const QImage off = LoadDisplayPicture(unlit[z - 1]).convertToFormat(QImage::Format_RGB32);
    // Each edge is the column just past its indicator, and the edge before it is where the
    // indicator starts. The loop's step sets left before it raises i, so left takes the edge of
    // the indicator just drawn.
    const auto& edges = emu::lcd::IndicatorEdges(z + 1);
    for (int i = 0, left = 0; i < emu::lcd::kIndicatorCount;
         left = edges[static_cast<size_t>(i)], ++i) {
        // Bit 0 alone decides: 0x03 and 0xFF are lit, 0xFE is not.
        const QImage& source =
            (vram[static_cast<size_t>(emu::lcd::kIndicatorByte[static_cast<size_t>(i)])] & 1) ? on
                                                                                              : off;
        for (int x = left; x < edges[static_cast<size_t>(i)]; ++x) {
            for (int y = 0; y < s; ++y) picture.setPixel(z + x, z + y, source.pixel(x, y));
        }
    }
    // The first 32 bytes belong to the indicators, so dot row r starts at byte 32 * (r + 1), with
    // the highest bit leftmost. Row 29, column 100 is byte 960 + 12 = 972, bit 7 - 4 = 3. Blank
    // leaves out the dots but keeps the strip.
    for (int r = 0; r < 63 && !blank; ++r) {
        for (int c = 0; c < 192; ++c) {
            if (!((vram[static_cast<size_t>(32 * (r + 1) + c / 8)] >> (7 - c % 8)) & 1)) continue;
            for (int dy = 0; dy < z; ++dy) {
                for (int dx = 0; dx < z; ++dx) {
                    picture.setPixel(z + c * z + dx, z + s + r * z + dy, kBlack);
                }
            }
        }
    }
    return picture;
}

// A small fixture: a few dots at the edges and inside, indicators 0, 9 and
// 19 lit, and bits that must not show (bytes 24..31, row-0 bits 1..7).
Vram Fixture() {
    Vram vram{};
    vram[0] = 0x01;
    vram[10] = 0x03;
    vram[22] = 0xFF;
    vram[4] = vram[14] = vram[20] = vram[30] = 0xFF;
    // All bits but bit 0 are set, so this lights nothing.
    vram[1] = 0xFE;
    vram[32] = 0x80;            // top-left dot
    vram[32 + 23] = 0x01;       // top-right
    vram[63 * 32] = 0x80;       // bottom-left
    vram[63 * 32 + 23] = 0x01;  // bottom-right
    // The byte covers columns 96..103 of dot row 29; 0x5A is 01011010, which lights columns 97,
    // 99, 100 and 102.
    vram[30 * 32 + 12] = 0x5A;
    // A row shows its first 24 bytes, so byte 28 lies past column 191 and must leave no trace.
    vram[30 * 32 + 28] = 0xFF;
    return vram;
}

// The clipboard is cleared first so that a capture which delivers nothing cannot pass with an
// older picture. The result is brought to the format of ExpectedCapture because comparing QImages
// also compares their formats. The window image is far smaller than the picture, which shows that
// its size does not limit the capture.
QImage Capture(DisplayManager& view, const Vram& vram, int zoom, bool frame, bool blank) {
    QImage window(10, 10, QImage::Format_RGB32);
    QGuiApplication::clipboard()->clear();
    view.CaptureToClipboard(&window, vram.data(), zoom, frame, blank);
    return QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
}

TEST(ScreenCapture, PicturesAtEveryZoomWithAndWithoutFrameAndBlank) {
    const Vram vram = Fixture();
    for (int zoom = 1; zoom <= 3; ++zoom) {
        for (bool frame : {false, true}) {
            for (bool blank : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "zoom " << zoom << " frame " << frame << " blank " << blank);
                // A new view for each combination, so nothing kept from an earlier zoom can hide a
                // fault in this one.
                DisplayManager view(true);
                const QImage picture = Capture(view, vram, zoom, frame, blank);
                EXPECT_EQ(picture, ExpectedCapture(vram, zoom, frame, blank));
                EXPECT_EQ(view.GetCaptureZoom(), zoom);
                // Once the capture is over the view must hold on to neither of its drawing images.
                EXPECT_EQ(view.GetSourceDc(), nullptr);
                EXPECT_EQ(view.GetCaptureDc(), nullptr);
            }
        }
    }
}

TEST(ScreenCapture, ZoomOutsideOneToThreeIsOne) {
    const Vram vram = Fixture();
    for (int zoom : {0, 4, -1}) {
        DisplayManager view(true);
        const QImage picture = Capture(view, vram, zoom, true, false);
        // The size for zoom 1: 65 + 8 = 73 rows.
        EXPECT_EQ(picture.size(), QSize(194, 73)) << zoom;
        EXPECT_EQ(view.GetCaptureZoom(), 1);
    }
}

TEST(ScreenCapture, PixelPlacesOfTheDotsTheStripAndTheFrame) {
    DisplayManager view(true);
    Vram one{};
    one[32] = 0x80;
    const QImage dot = Capture(view, one, 2, false, false);
    for (int y = 0; y < dot.height(); ++y) {
        for (int x = 0; x < dot.width(); ++x) {
            // The top-left dot at zoom 2 starts at x = 2 and at y = 2 + 17 = 19, and is two pixels
            // wide and high.
            const bool square = x >= 2 && x <= 3 && y >= 19 && y <= 20;
            ASSERT_EQ(dot.pixel(x, y), square ? kBlack : kWhite) << x << ", " << y;
        }
    }

    Vram all{};
    // Starts after the indicator bytes, so the strip stays unlit while every dot is lit.
    for (int i = 32; i < emu::lcd::kLcdVramSize; ++i) all[static_cast<size_t>(i)] = 0xFF;
    const QImage full = Capture(view, all, 3, true, false);
    // At zoom 3 the matrix starts at (3, 3 + 24) and measures 576 x 189, so it ends at column 578
    // and row 215. The dots must join without gaps.
    for (int y = 27; y <= 215; ++y) {
        for (int x = 3; x <= 578; ++x) ASSERT_EQ(full.pixel(x, y), kBlack);
    }
    // Two white pixels between the ring and the matrix at zoom 3.
    EXPECT_EQ(full.pixel(0, 100), kBlack);
    EXPECT_EQ(full.pixel(1, 100), kWhite);
    EXPECT_EQ(full.pixel(2, 100), kWhite);
    // To the right, columns 579 and 580 are margin and 581 is the ring; below, rows 216 and 217
    // are margin and 218 is the ring.
    EXPECT_EQ(full.pixel(579, 100), kWhite);
    EXPECT_EQ(full.pixel(581, 100), kBlack);
    EXPECT_EQ(full.pixel(100, 216), kWhite);
    EXPECT_EQ(full.pixel(100, 218), kBlack);

    // At zoom 1 the ring touches the matrix; the strip's last column stays
    // white whatever is lit.
    Vram lit = all;
    for (int i = 0; i < 32; ++i) lit[static_cast<size_t>(i)] = 0xFF;
    for (int zoom = 1; zoom <= 3; ++zoom) {
        const QImage picture = Capture(view, lit, zoom, true, false);
        // The last edge is the column just past the last indicator; adding zoom for the left
        // margin gives its place in the picture.
        const int lastColumn = zoom + emu::lcd::IndicatorEdges(zoom + 1).back();
        // The height less 65 * zoom is the strip's height: 8, 17 or 24.
        for (int y = zoom; y < picture.height() - 65 * zoom; ++y) {
            EXPECT_EQ(picture.pixel(lastColumn, y), kWhite) << "zoom " << zoom << " y " << y;
        }
        if (zoom == 1) {
            // At zoom 1 the first dot is at (1, 1 + 8) and the last at (1 + 191, 9 + 62) = (192,
            // 71), right beside the ring.
            EXPECT_EQ(picture.pixel(1, 9), kBlack);
            EXPECT_EQ(picture.pixel(192, 71), kBlack);
            EXPECT_EQ(picture.pixel(193, 71), kBlack);  // the ring
            EXPECT_EQ(picture.pixel(192, 72), kBlack);
        }
    }
}

TEST(ScreenCapture, ReplacesTheClipboardOrDoesNothingWithoutAWindow) {
    DisplayManager view(true);
    const Vram vram = Fixture();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("earlier");
    view.CaptureToClipboard(nullptr, vram.data(), 2, false, false);
    EXPECT_EQ(clipboard->text(), "earlier");
    // The zoom of 2 was not taken over either: without a window the call must leave the view as it
    // was.
    EXPECT_EQ(view.GetCaptureZoom(), 1);

    QImage window(10, 10, QImage::Format_RGB32);
    view.CaptureToClipboard(&window, vram.data(), 2, false, false);
    EXPECT_FALSE(clipboard->mimeData()->hasText());
    EXPECT_EQ(clipboard->image().size(), QSize(388, 147));
}

}  // namespace
}  // namespace kv::emu::display
