#pragma once

#include <array>
#include <cstdint>

namespace kv::emu::lcd {

// The calculator's display memory (data 0xF800..0xFFFF): 64 rows of 32
// bytes. Row 0 holds the indicator bits; rows 1..63 the 192 x 63 dots, bytes
// 0..23 of a row, most significant bit leftmost, 1 = lit. Bytes 24..31 of a
// row are not shown.
inline constexpr int kLcdVramSize = 2048;
inline constexpr int kLcdRowBytes = 32;
inline constexpr int kLcdShownRowBytes = 24;
inline constexpr int kLcdDotColumns = 192;
inline constexpr int kLcdDotRows = 63;

// The 20 indicators, left to right on the strip: the byte of row 0 whose
// bit 0 lights each.
inline constexpr int kIndicatorCount = 20;
inline constexpr std::array<int, kIndicatorCount> kIndicatorByte = {
    0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 21, 22};

}  // namespace kv::emu::lcd
