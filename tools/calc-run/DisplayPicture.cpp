#include "tools/calc-run/DisplayPicture.h"

#include "emu/lcd/LcdLayout.h"

namespace calcrun {
namespace {

using kv::display::kIndicatorByte;
using kv::display::kIndicatorCount;

// The indicators' names, left to right on the strip.
constexpr const char* kIndicatorNames[kIndicatorCount] = {
    "S", "A", "M",     "STO",  "MATH", "D",    "R",  "G",     "FIX",  "SCI",
    "E", "i", "ANGLE", "DISP", "LEFT", "DOWN", "UP", "RIGHT", "BARS", "SUN",
};

constexpr int kRowBytes = kv::display::kLcdRowBytes;
constexpr int kDotRows = kv::display::kLcdDotRows;
constexpr int kDotColumns = kv::display::kLcdDotColumns;

}  // namespace

std::vector<std::string> LitIndicators(const emu::U8Control::Vram& vram) {
    std::vector<std::string> lit;
    for (int i = 0; i < kIndicatorCount; ++i) {
        if (vram[kIndicatorByte[i]] & 1) lit.emplace_back(kIndicatorNames[i]);
    }
    return lit;
}

std::string DotPicture(const emu::U8Control::Vram& vram) {
    std::string picture;
    picture.reserve(kDotRows * (kDotColumns + 1));
    for (int row = 1; row <= kDotRows; ++row) {
        for (int column = 0; column < kDotColumns; ++column) {
            std::uint8_t byte = vram[row * kRowBytes + column / 8];
            picture.push_back(byte & (0x80 >> (column % 8)) ? '#' : '.');
        }
        picture.push_back('\n');
    }
    return picture;
}

}  // namespace calcrun
