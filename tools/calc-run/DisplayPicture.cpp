#include "tools/calc-run/DisplayPicture.h"

#include "emu/lcd/LcdLayout.h"

namespace calcrun {
namespace {

using kv::emu::lcd::kIndicatorByte;
using kv::emu::lcd::kIndicatorCount;

// The indicators' names, left to right on the strip.
constexpr const char* kIndicatorNames[kv::emu::lcd::kIndicatorCount] = {
    "S", "A", "M",     "STO",  "MATH", "D",    "R",  "G",     "FIX",  "SCI",
    "E", "i", "ANGLE", "DISP", "LEFT", "DOWN", "UP", "RIGHT", "BARS", "SUN",
};

constexpr int kRowBytes = kv::emu::lcd::kLcdRowBytes;
constexpr int kDotRows = kv::emu::lcd::kLcdDotRows;
constexpr int kDotColumns = kv::emu::lcd::kLcdDotColumns;

}  // namespace

std::vector<std::string> LitIndicators(const kv::emu::host::U8Control::Vram& vram) {
    std::vector<std::string> lit;
    for (int i = 0; i < kv::emu::lcd::kIndicatorCount; ++i) {
        if (vram[kv::emu::lcd::kIndicatorByte[i]] & 1) lit.emplace_back(kIndicatorNames[i]);
    }
    return lit;
}

std::string DotPicture(const kv::emu::host::U8Control::Vram& vram) {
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
