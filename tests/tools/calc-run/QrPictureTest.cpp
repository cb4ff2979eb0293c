// The QR picture as calc-run cuts it from the display memory (the QR
// window's cut) and writes it as a PNG.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "tools/calc-run/PngWriter.h"
#include "tools/calc-run/QrPicture.h"

namespace kv::tools::calc_run {

namespace {

constexpr std::int32_t kSmall = emu::host::QR_KIND_SMALL;
constexpr std::int32_t kLarge = emu::host::QR_KIND_LARGE;

std::size_t Dark(const std::vector<bool>& dots) {
    return static_cast<std::size_t>(std::count(dots.begin(), dots.end(), true));
}

TEST(QrPictureCut, DotsOfRows2OnFromDot64) {
    struct Case {
        int row, byte, bit;  // display memory
        std::int32_t kind;
        int x, y;  // picture dot, or -1 for none
    };
    // Worked example: row 59, byte 15, bit 6 is dot 15 * 8 + 1 = 121 of its row, so x = 121 - 64 =
    // 57 and y = 59 - 2 = 57, the last corner of the small picture. The large one ends at 60. The
    // cases with -1 lie just outside an edge or above the picture.
    const Case cases[] = {
        {2, 8, 7, kSmall, 0, 0},     {2, 8, 7, kLarge, 0, 0},    {59, 15, 6, kSmall, 57, 57},
        {62, 15, 3, kLarge, 60, 60}, {60, 8, 7, kSmall, -1, -1}, {59, 15, 5, kSmall, -1, -1},
        {62, 15, 2, kLarge, -1, -1}, {63, 8, 7, kLarge, -1, -1}, {1, 8, 7, kLarge, -1, -1},
        {5, 7, 0, kLarge, -1, -1},   {5, 16, 7, kLarge, -1, -1}, {0, 8, 7, kLarge, -1, -1},
    };
    for (const Case& c : cases) {
        emu::host::U8Control::Vram vram{};
        // A single dot is set on a blank display, so a shifted or mirrored cut can't pass by
        // accident.
        vram[static_cast<std::size_t>(c.row * 32 + c.byte)] = static_cast<std::uint8_t>(1 << c.bit);
        const auto dots = CutQrPicture(vram, c.kind);
        const int side = QrSide(c.kind);
        ASSERT_EQ(dots.size(), static_cast<std::size_t>(side * side));
        if (c.x < 0) {
            EXPECT_EQ(Dark(dots), 0u) << c.row << " " << c.byte << " " << c.bit;
        } else {
            EXPECT_EQ(Dark(dots), 1u);
            EXPECT_TRUE(dots[static_cast<std::size_t>(c.y * side + c.x)]) << c.x << "," << c.y;
        }
    }
}

TEST(QrPictureCut, TextBesideTheCodeKeptWhenThePictureIsCleared) {
    emu::host::U8Control::Vram vram;
    // With all dots set, a byte cleared beyond the picture's edges would show up as something
    // other than 0xFF.
    vram.fill(0xFF);
    const auto cleared = WithoutQrPicture(vram, kLarge);
    EXPECT_EQ(Dark(CutQrPicture(cleared, kLarge)), 0u);
    EXPECT_EQ(cleared[2 * 32 + 7], 0xFF);   // dots 56-63
    EXPECT_EQ(cleared[2 * 32 + 16], 0xFF);  // dots 128-135
    EXPECT_EQ(cleared[63 * 32 + 8], 0xFF);  // below the picture
}

// The PNG read back with zlib: its chunks' CRCs, its size and every pixel.
TEST(QrPng, IsAGreyPictureWithAWhiteMargin) {
    emu::host::U8Control::Vram vram{};
    vram[2 * 32 + 8] = 0x80;  // picture dot (0, 0)
    const std::string png = QrPng(vram, kSmall);
    ASSERT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // PNG stores its numbers with the high byte first, so they are put together byte by byte
    // whatever the host's order.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(png[at]) << 24 |
                                          static_cast<unsigned char>(png[at + 1]) << 16 |
                                          static_cast<unsigned char>(png[at + 2]) << 8 |
                                          static_cast<unsigned char>(png[at + 3]));
    };
    std::string idat;
    std::uint32_t width = 0, height = 0;
    // Starts after the 8 signature bytes. A chunk is length, type, data and CRC, so the next one
    // is 12 + length bytes on.
    for (std::size_t at = 8; at < png.size();) {
        const std::uint32_t length = u32(at);
        const std::string type = png.substr(at + 4, 4);
        const auto* bytes = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        // The CRC covers the type and the data but not the length field, hence length + 4 bytes
        // from the type on.
        EXPECT_EQ(u32(at + 8 + length), crc32(0, bytes, length + 4)) << type;
        if (type == "IHDR") {
            width = u32(at + 8);
            height = u32(at + 12);
        }
        // A PNG may split its pixel stream over several IDAT chunks; they form one zlib stream
        // only when joined.
        if (type == "IDAT") idat += png.substr(at + 8, length);
        at += 12 + length;
    }
    const std::uint32_t side = (58 + 2 * kQrPngMargin) * kQrPngZoom;
    ASSERT_EQ(width, side);
    ASSERT_EQ(height, side);
    // Each row is one filter byte followed by side grey bytes, so a row takes side + 1 bytes.
    std::vector<Bytef> raw(side * (side + 1));
    uLongf rawSize = raw.size();
    ASSERT_EQ(
        uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
        Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    const std::uint32_t from = kQrPngMargin * kQrPngZoom;
    for (std::uint32_t y = 0; y < side; ++y) {
        // Filter 0 means the bytes are the pixels themselves; with another filter the comparison
        // below would need them undone first.
        ASSERT_EQ(raw[y * (side + 1)], 0) << "filter of row " << y;
        for (std::uint32_t x = 0; x < side; ++x) {
            // The one lit dot becomes a square of kQrPngZoom pixels a side, starting right after
            // the margin; the rest must be white.
            const bool dark =
                x >= from && x < from + kQrPngZoom && y >= from && y < from + kQrPngZoom;
            ASSERT_EQ(raw[y * (side + 1) + 1 + x], dark ? 0 : 255) << x << "," << y;
        }
    }
}

}  // namespace

}  // namespace kv::tools::calc_run
