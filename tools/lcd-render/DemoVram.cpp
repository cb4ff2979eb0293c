/*
 * Builds a 2048-byte display memory by setting single dots in a zeroed buffer. Frame and text both
 * go through SetDot, which alone knows how a row and column map to a bit. The indicators are
 * written straight into the first 32 bytes, which SetDot never touches.
 */
#include "tools/lcd-render/DemoVram.h"

#include <string_view>

namespace kv::tools::lcd_render {
namespace {

// 5 x 7 glyphs, one byte per row, bit 4 leftmost.
struct Glyph {
    char c;
    uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'+', {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00}},
    {'x', {0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x00}},
    {'=', {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'(', {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02}},
    {')', {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08}},
};

void SetDot(std::array<uint8_t, 2048>& vram, int row, int column) {
    // Dots outside the 63 x 192 area are dropped, so text may run over an edge without spilling
    // into other bytes.
    if (row < 0 || row >= 63 || column < 0 || column >= 192) return;
    // A row takes 32 bytes, of which 24 hold dots, and row 0 starts at byte 32. Dot (4, 10) is bit
    // 0x20 of byte 5 * 32 + 1 = 161.
    vram[static_cast<size_t>((row + 1) * 32 + column / 8)] |=
        static_cast<uint8_t>(0x80 >> (column % 8));
}

// Text at dot (row, column), each glyph `scale` dots per font pixel.
void Text(std::array<uint8_t, 2048>& vram, int row, int column, std::string_view text, int scale) {
    for (char c : text) {
        for (const Glyph& g : kGlyphs) {
            if (g.c != c) continue;
            for (int y = 0; y < 7; ++y) {
                for (int x = 0; x < 5; ++x) {
                    // Column x = 0 is bit 4, so a row byte of 0x11 lights x = 0 and x = 4.
                    if (((g.rows[y] >> (4 - x)) & 1) == 0) continue;
                    for (int dy = 0; dy < scale; ++dy) {
                        for (int dx = 0; dx < scale; ++dx) {
                            SetDot(vram, row + y * scale + dy, column + x * scale + dx);
                        }
                    }
                }
            }
        }
        // Five columns of glyph and one of gap. A character without a glyph still advances, which
        // leaves a blank.
        column += 6 * scale;
    }
}

}  // namespace

std::array<uint8_t, 2048> DemoVram() {
    std::array<uint8_t, 2048> vram{};
    for (int c = 0; c < 192; ++c) {
        SetDot(vram, 0, c);
        SetDot(vram, 62, c);
    }
    for (int r = 0; r < 63; ++r) {
        SetDot(vram, r, 0);
        SetDot(vram, r, 191);
    }
    Text(vram, 4, 4, "(12+34)x5.6", 1);
    // At scale 3 each character advances 18 dots, so the five end at column 156, and rows 36 to 56
    // stay clear of the frame at 62.
    Text(vram, 36, 70, "257.6", 3);
    Text(vram, 44, 4, "=", 2);
    for (int i : {0, 2, 6, 9, 19, 22}) vram[static_cast<size_t>(i)] = 0x01;  // S M D FIX RIGHT SUN
    return vram;
}

}  // namespace kv::tools::lcd_render
