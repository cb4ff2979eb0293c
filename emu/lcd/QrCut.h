// The QR code the firmware draws, cut from the display memory exactly as the
// QR-code window shows it (header only, no Qt). The firmware draws the code
// one display dot a picture pixel: picture row y is display-memory row 2 + y,
// and picture column x is dot 64 + x of that row.
#pragma once

#include <array>
#include <cstdint>

#include "emu/lcd/LcdLayout.h"

namespace kv::emu::lcd {

// The kind the firmware hands over with the link: the small picture (58 x 58)
// or the large one (61 x 61). Any other kind shows the large picture.
inline constexpr std::int32_t kQrKindSmall = 3;
inline constexpr int kQrSmallSide = 58;
inline constexpr int kQrLargeSide = 61;

// The part of the display memory the window keeps: rows 0 to 62. Row 63 is
// never read.
inline constexpr int kQrKeptVramBytes = 63 * kLcdRowBytes;

// Where the picture lies in the display memory, and the bytes of a picture
// row: dots 64 to 127, of which only the first `side` ever show.
inline constexpr int kQrFirstVramRow = 2;
inline constexpr int kQrFirstVramByte = 8;
inline constexpr int kQrRowBytes = 8;

constexpr int QrPictureSide(std::int32_t kind) {
    return kind == kQrKindSmall ? kQrSmallSide : kQrLargeSide;
}

// A cut picture: `side` rows of kQrRowBytes bytes, most significant bit
// leftmost, a set bit a dark pixel. Bits beyond `side` in a row hold the
// display's dots up to 127 and are never shown.
struct QrPicture {
    int side = kQrLargeSide;
    std::array<std::uint8_t, kQrLargeSide * kQrRowBytes> rows{};

    constexpr bool Dark(int x, int y) const {
        if (x < 0 || y < 0 || x >= side || y >= side) return false;
        return (rows[static_cast<std::size_t>(y * kQrRowBytes + x / 8)] >> (7 - x % 8)) & 1;
    }
};

// Cuts the picture of `kind` from the kept display memory (at least
// kQrKeptVramBytes bytes, rows 0 to 62). A pure function of its input.
constexpr QrPicture CutQrFromVram(const std::uint8_t* keptVram, std::int32_t kind) {
    QrPicture picture;
    picture.side = QrPictureSide(kind);
    for (int y = 0; y < picture.side; ++y) {
        const int from = (kQrFirstVramRow + y) * kLcdRowBytes + kQrFirstVramByte;
        for (int k = 0; k < kQrRowBytes; ++k)
            picture.rows[static_cast<std::size_t>(y * kQrRowBytes + k)] = keptVram[from + k];
    }
    return picture;
}

}  // namespace kv::emu::lcd
