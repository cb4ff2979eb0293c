// The QR symbols the firmware draws, read back module by module from the
// display and held to the standard with the tests' own computations
// (QrReference): format and version information, the Reed-Solomon codewords
// of every block, the byte-mode data, and the mask with the lowest penalty.
#include <gtest/gtest.h>

#include "tests/firmware_calc/CalcRun.h"
#include "tests/firmware_calc/QrReference.h"

namespace kv::firmware {
namespace {

namespace ref = qr_reference;

// The tests' reference against values published with the standard and its
// worked examples, before it judges the firmware.
TEST(QrReference, AgreesWithPublishedValues) {
    EXPECT_EQ(ref::FormatInformation(0), 0x77C4);  // level L, mask 0
    EXPECT_EQ(ref::FormatInformation(7), 0x6976);  // level L, mask 7
    EXPECT_EQ(ref::VersionInformation(7), 0x07C94u);
    EXPECT_EQ(ref::VersionInformation(11), 0x0BBF6u);
    // "HELLO WORLD" as version 1-M in alphanumeric mode.
    const std::vector<std::uint8_t> data = {32, 91, 11,  120, 209, 114, 220, 77,
                                            67, 64, 236, 17,  236, 17,  236, 17};
    const std::vector<std::uint8_t> ecc = {196, 35, 39, 119, 235, 215, 231, 226, 93, 23};
    EXPECT_EQ(ref::ReedSolomon(data, 10), ecc);
}

struct SymbolCase {
    const char* keys;
    int version;
};
void PrintTo(const SymbolCase& c, std::ostream* os) { *os << c.keys; }

// The symbol's modules from the display, where the QR window cuts them:
// picture dot (x, y) is dot 64 + x of display row 2 + y; a version 3 module
// is 2 x 2 dots, all of one colour.
ref::Modules ModulesOnDisplay(const std::vector<std::string>& rows, int version) {
    const ref::Layout layout = ref::LayoutOf(version);
    const int scale = version == 3 ? 2 : 1;
    auto dot = [&](int x, int y) {
        return rows.at(static_cast<std::size_t>(y + 1)).at(static_cast<std::size_t>(64 + x)) == '#';
    };
    ref::Modules m(static_cast<std::size_t>(layout.size));
    for (int y = 0; y < layout.size; ++y) {
        for (int x = 0; x < layout.size; ++x) {
            const bool dark = dot(scale * x, scale * y);
            for (int d = 1; d < scale * scale; ++d)
                EXPECT_EQ(dot(scale * x + d % scale, scale * y + d / scale), dark) << x << "," << y;
            m[static_cast<std::size_t>(y)].push_back(dark);
        }
    }
    return m;
}

std::string LinkShown(const std::string& keys, int version) {
    Screen screen = Press(keys);
    const std::string prefix = "QR code (version " + std::to_string(version) + "): ";
    if (screen.lines.empty() || screen.lines.back().rfind(prefix, 0) != 0) return {};
    return screen.lines.back().substr(prefix.size());
}

class QrSymbol : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(QrSymbol, FollowsTheStandard) {
    const SymbolCase& c = GetParam();
    const ref::Layout layout = ref::LayoutOf(c.version);
    const std::string link = LinkShown(c.keys, c.version);
    ASSERT_FALSE(link.empty()) << "no version " << c.version << " code shown";
    const std::vector<std::string> rows = DotRows(c.keys);
    ASSERT_EQ(rows.size(), 63u);

    // Nothing else in the part of the display the QR window cuts.
    const int side = layout.size * (c.version == 3 ? 2 : 1);
    for (int y = 0; y < 61; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (x < side && y < side) continue;
            EXPECT_EQ(rows[static_cast<std::size_t>(y + 1)][static_cast<std::size_t>(64 + x)], '.')
                << "dot " << 64 + x << " of row " << y + 2;
        }
    }

    const ref::Modules modules = ModulesOnDisplay(rows, c.version);
    const ref::Symbol symbol = ref::Read(modules, layout);
    EXPECT_EQ(symbol.format1, ref::FormatInformation(symbol.mask));
    EXPECT_EQ(symbol.format2, symbol.format1);
    if (c.version >= 7) {
        EXPECT_EQ(symbol.version1, ref::VersionInformation(c.version));
        EXPECT_EQ(symbol.version2, symbol.version1);
    }

    const ref::Blocks blocks = ref::Deinterleave(symbol.codewords, layout);
    std::vector<std::uint8_t> data;
    for (std::size_t b = 0; b < blocks.data.size(); ++b) {
        EXPECT_EQ(blocks.ecc[b], ref::ReedSolomon(blocks.data[b], layout.eccPerBlock))
            << "block " << b;
        data.insert(data.end(), blocks.data[b].begin(), blocks.data[b].end());
    }
    EXPECT_EQ(data, ref::ByteModeData(link, layout));

    // The mask drawn has the lowest penalty of the eight, the lower on a tie.
    int best = -1;
    int bestPenalty = 0;
    for (int mask = 0; mask < 8; ++mask) {
        const int penalty = ref::Penalty(ref::WithMask(symbol.unmasked, layout, mask));
        if (best < 0 || penalty < bestPenalty) {
            best = mask;
            bestPenalty = penalty;
        }
    }
    EXPECT_EQ(symbol.mask, best);
    EXPECT_EQ(ref::WithMask(symbol.unmasked, layout, symbol.mask), modules);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QrSymbol,
    ::testing::Values(
        SymbolCase{"1 ADD 2 EQ SHIFT ANS", 3}, SymbolCase{"9 9 SHIFT ANS", 3},
        SymbolCase{"2 SQR EQ SHIFT ANS", 3},
        SymbolCase{"SIN 3 0 RPAR ADD SHIFT SQRT 2 7 RPAR MUL SHIFT EXP ADD 1 2 3 4 5 6 7 8 9 "
                   "EXP 5 EQ SHIFT ANS",
                   11},
        SymbolCase{"SHIFT SIN 2 EQ SHIFT ANS", 11},
        SymbolCase{"1 DIV 7 EQ SHIFT INV SHIFT SQR ADD LN 2 RPAR SHIFT POW 3 EQ SHIFT ANS", 11}));

}  // namespace
}  // namespace kv::firmware
