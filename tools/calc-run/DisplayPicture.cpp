#include "DisplayPicture.h"

namespace calcrun {
namespace {

// Row-0 byte whose bit 0 lights the indicator, left to right on the strip.
struct Indicator {
    int byte;
    const char* name;
};
constexpr Indicator kIndicators[] = {
    {0, "S"},     {1, "A"},     {2, "M"},    {3, "STO"},   {5, "MATH"},
    {6, "D"},     {7, "R"},     {8, "G"},    {9, "FIX"},   {10, "SCI"},
    {11, "E"},    {12, "i"},    {13, "ANGLE"}, {15, "DISP"}, {16, "LEFT"},
    {17, "DOWN"}, {18, "UP"},   {19, "RIGHT"}, {21, "BARS"}, {22, "SUN"},
};

constexpr int kRowBytes = 32;
constexpr int kDotRows = 63;
constexpr int kDotColumns = 192;

}  // namespace

std::vector<std::string> LitIndicators(const emu::U8Control::Vram& vram) {
    std::vector<std::string> lit;
    for (const Indicator& indicator : kIndicators) {
        if (vram[indicator.byte] & 1) lit.emplace_back(indicator.name);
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
