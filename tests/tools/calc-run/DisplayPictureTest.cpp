#include <gtest/gtest.h>

#include "tools/calc-run/DisplayPicture.h"

namespace kv::tools::calc_run {

namespace {

TEST(DisplayPicture, DotsMostSignificantBitLeftRowsOneTo63) {
    emu::host::U8Control::Vram vram{};
    vram[32 * 1 + 0] = 0x80;   // row 1, dot 0
    vram[32 * 1 + 23] = 0x01;  // row 1, dot 191
    vram[32 * 1 + 24] = 0xFF;  // not shown
    vram[32 * 63 + 2] = 0x40;  // row 63, dot 17
    vram[5] = 0xFF;            // row 0 is not a dot row
    std::string picture = DotPicture(vram);
    ASSERT_EQ(picture.size(), 63u * 193u);
    std::string first = picture.substr(0, 193);
    EXPECT_EQ(first, "#" + std::string(190, '.') + "#\n");
    std::string last = picture.substr(62 * 193, 193);
    EXPECT_EQ(last, std::string(17, '.') + "#" + std::string(174, '.') + "\n");
    EXPECT_EQ(std::count(picture.begin(), picture.end(), '#'), 3);
}

TEST(DisplayPicture, IndicatorsLitByBitZeroOfTheirByte) {
    emu::host::U8Control::Vram vram{};
    vram[0] = 1;     // S
    vram[4] = 1;     // no indicator
    vram[6] = 0xFE;  // D, but bit 0 clear
    vram[9] = 3;     // FIX
    vram[22] = 1;    // the last one
    vram[32] = 1;    // a dot row
    EXPECT_EQ(LitIndicators(vram), (std::vector<std::string>{"S", "FIX", "SUN"}));
}

}  // namespace

}  // namespace kv::tools::calc_run
