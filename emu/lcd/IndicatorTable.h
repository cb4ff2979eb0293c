#pragma once

#include <array>
#include <cstdint>

#include "emu/lcd/LcdLayout.h"

namespace kv::emu::lcd {

// The right edge (exclusive) of each indicator's slice in the strips of each
// width (the indicators and their row-0 bytes: LcdLayout.h). Slices tile a
// strip from column 0; the last edge is one short of the strip width, so a
// strip's last column is never drawn.

// Selector 2: 192-pixel strips; 3: 384; 4: 576.
inline constexpr std::array<int, kIndicatorCount> kIndicatorEdge2 = {
    6, 16, 25, 38, 56, 63, 70, 80, 93, 108, 117, 123, 131, 141, 148, 156, 163, 170, 182, 191};
inline constexpr std::array<int, kIndicatorCount> kIndicatorEdge3 = {
    13, 28, 47, 71, 105, 126, 141, 156, 187, 214, 232, 248, 263, 280, 297, 312, 325, 341, 363, 383};
inline constexpr std::array<int, kIndicatorCount> kIndicatorEdge4 = {
    21,  45,  72,  114, 165, 192, 213, 234, 282, 321,
    351, 372, 397, 420, 447, 468, 489, 510, 546, 575};

// Edge table of a selector; anything but 3 or 4 means 2.
constexpr const std::array<int, kIndicatorCount>& IndicatorEdges(int selector) {
    return selector == 3 ? kIndicatorEdge3 : selector == 4 ? kIndicatorEdge4 : kIndicatorEdge2;
}

// Bitmap resources of the display, by number.
enum DisplayPictureId : uint16_t {
    kIdbLcdColour = 135,       // 192 x 63, background colour
    kIdbStripScreenLit = 136,  // 576 x 24
    kIdbLcdMono = 138,         // 192 x 63, one bit per pixel, all white
    kIdbStripZoom2Lit = 139,   // 384 x 17
    kIdbStripZoom1Lit = 140,   // 192 x 8
    kIdbStripZoom2Unlit = 141,
    kIdbStripZoom3Unlit = 142,
    kIdbStripZoom3Lit = 144,  // 576 x 24
    kIdbStripZoom1Unlit = 145,
    kIdbStripScreenUnlit = 146,  // 575 x 24
};

// Colours of the display on the screen (0xRRGGBB).
inline constexpr uint32_t kLcdBackground = 0xD6E3D6;  // RGB(214, 227, 214)
inline constexpr uint32_t kLcdScreenInk = 0x313131;   // RGB(49, 49, 49)

}  // namespace kv::emu::lcd
