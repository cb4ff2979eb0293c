/*
 * Turns display memory into text in two independent ways. Indicators are single bits spread over
 * the memory and found through a table of byte positions, while the dot matrix is read row by row,
 * eight dots to a byte.
 */
#include "tools/calc-run/DisplayPicture.h"

#include "emu/lcd/LcdLayout.h"

namespace kv::tools::calc_run {
namespace {

using emu::lcd::kIndicatorByte;
using emu::lcd::kIndicatorCount;

// The indicators' names, left to right on the strip.
constexpr const char* kIndicatorNames[emu::lcd::kIndicatorCount] = {
    "S", "A", "M",     "STO",  "MATH", "D",    "R",  "G",     "FIX",  "SCI",
    "E", "i", "ANGLE", "DISP", "LEFT", "DOWN", "UP", "RIGHT", "BARS", "SUN",
};

constexpr int kRowBytes = emu::lcd::kLcdRowBytes;
constexpr int kDotRows = emu::lcd::kLcdDotRows;
constexpr int kDotColumns = emu::lcd::kLcdDotColumns;

}  // namespace

std::vector<std::string> LitIndicators(const emu::host::U8Control::Vram& vram) {
    std::vector<std::string> lit;
    for (int i = 0; i < emu::lcd::kIndicatorCount; ++i) {
        // The name table and kIndicatorByte share one index, so their orders must agree.
        if (vram[emu::lcd::kIndicatorByte[i]] & 1) lit.emplace_back(kIndicatorNames[i]);
    }
    return lit;
}

std::string DotPicture(const emu::host::U8Control::Vram& vram) {
    std::string picture;
    picture.reserve(kDotRows * (kDotColumns + 1));
    for (int row = 1; row <= kDotRows; ++row) {
        for (int column = 0; column < kDotColumns; ++column) {
            std::uint8_t byte = vram[row * kRowBytes + column / 8];
            // The leftmost dot is the highest bit: column 10 is in the row's byte 1 under mask
            // 0x20. Rows count from 1, so the first kRowBytes bytes are skipped.
            picture.push_back(byte & (0x80 >> (column % 8)) ? '#' : '.');
        }
        picture.push_back('\n');
    }
    return picture;
}

}  // namespace kv::tools::calc_run
