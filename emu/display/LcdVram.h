#pragma once

#include <cstdint>

#include "emu/lcd/LcdLayout.h"

class QImage;
class QRect;

namespace kv::emu::display {

// The one copy that every drawing and capture takes its dots from
// (user-interface thread only).
extern uint8_t LcdDrawCopy[emu::lcd::kLcdVramSize];

// Copies the 2048 bytes at vram into LcdDrawCopy; non-zero blank then clears
// rows 1..63 of the copy (row 0 stays). The caller's memory is not changed.
uint8_t* MakeLcdDrawCopy(const uint8_t* vram, int blank);

// Marks the lit dots of the 63 dot rows (2016 bytes): at 8 bits per pixel or
// more each lit dot's bytes in `colour` (192 pixels a row, rows back to back)
// are complemented and the result is true; below 8 the dot's bit in `mono`
// (24 bytes a row) is cleared and the result is false.
bool ApplyDotsToBitmap(uint16_t bitsPerPixel, uint8_t* colour, const uint8_t* dotRows,
                       uint8_t* mono);

// Bilinear resize of the 192 x 63 32-bit colour picture by `scale` (both
// sizes from the one scale), copied to (x, y) of dc; the rectangle written.
QRect ResizeLcdBitmap(const QImage& colour, QImage* dc, int x, int y, double scale);

}  // namespace kv::emu::display
