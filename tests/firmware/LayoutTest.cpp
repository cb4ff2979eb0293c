// The layout generator on a synthetic image: the piece rules, the fixed
// figures of the ten routines, the named pieces, and where the single
// untouched bytes may go.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "firmware/layout/LayoutBuilder.h"
#include "firmware/layout/LayoutTargets.h"
#include "tests/firmware/SyntheticImage.h"

namespace kv::firmware::layout {

namespace {

// Built on first use and then shared by the tests, so a test that wants to change it must take a
// copy.
const Image& image() {
    static const Image synthetic = makeSyntheticImage();
    return synthetic;
}

const Layout& layout() {
    static const Layout built = buildLayout(image());
    return built;
}

// Routines count from 0, so piecesOf(6) gives the pieces of LoadFirmwarePart7, in the order they
// are written.
std::vector<Piece> piecesOf(int routine) {
    std::vector<Piece> out;
    for (const Piece& p : layout().sequence) {
        if (p.routine == routine) out.push_back(p);
    }
    return out;
}

// Which routine writes each byte (-1: none).
std::vector<int> writers() {
    std::vector<int> owner(kCodeSize, -1);
    for (const Piece& p : layout().sequence) {
        // last() is the address of the piece's final byte, hence <=. Were two pieces to overlap,
        // the later one would show as owner.
        for (uint32_t a = p.address; a <= p.last(); ++a) owner[a] = p.routine;
    }
    return owner;
}

}  // namespace

TEST(Layout, KeepsThePieceRulesAndEveryFixedFigure) {
    // Each broken rule comes back as one text and is reported as its own failure; an empty list
    // passes. The totals below are exact, so even one piece more than 14218 fails.
    const auto faults = fixedFigureFaults(layout().sequence, layout().stats);
    for (const auto& f : faults) ADD_FAILURE() << f;
    EXPECT_EQ(layout().stats.pieces, 14218);
    EXPECT_EQ(layout().stats.bytes, 201031);
    EXPECT_EQ(layout().stats.wholeLinePieces, 11248);
    EXPECT_EQ(layout().stats.linesTouched, 12596);
    EXPECT_EQ(layout().stats.linesWrittenWhole, 12191);
}

// The notes are judged by their wording: one containing "differs" fails, so rewording them can
// silently disable this check.
TEST(Layout, MatchesTheFiguresKeptAsFarAsPractical) {
    for (const auto& note : layout().notes)
        EXPECT_EQ(note.find("differs"), std::string::npos) << note;
}

TEST(Layout, PlacesTheVectorTableAndTheRomIdentificationAsNamed) {
    const auto part7 = piecesOf(6);
    const auto part5 = piecesOf(4);
    auto has = [](const std::vector<Piece>& list, uint32_t address, uint32_t length) {
        return std::any_of(list.begin(), list.end(), [&](const Piece& p) {
            return p.address == address && p.length == length;
        });
    };
    // The first four words alternate between two routines: part 7 writes 0x0000 and 0x0004, part 5
    // writes 0x0002 and 0x0006. Part 7 then writes the 18 words from 0x08 to 0x2A, each as a piece
    // of its own.
    EXPECT_TRUE(has(part7, 0x0000, 2));
    EXPECT_TRUE(has(part5, 0x0002, 2));
    EXPECT_TRUE(has(part7, 0x0004, 2));
    EXPECT_TRUE(has(part5, 0x0006, 2));
    for (uint32_t vector = 0x08; vector <= 0x2A; vector += 2)
        EXPECT_TRUE(has(part7, vector, 2)) << vector;

    const auto part1 = piecesOf(0);
    EXPECT_TRUE(has(part1, 0x3FFEE, 2));
    EXPECT_TRUE(has(part1, 0x3FFF0, 6));
    EXPECT_TRUE(has(part1, 0x3FFF6, 2));

    const auto owner = writers();
    // 0x002B is the second byte of the last word, the one at 0x2A.
    for (uint32_t a = 0x0000; a <= 0x002B; ++a) EXPECT_GE(owner[a], 0) << a;
    for (uint32_t a = 0x3FFC0; a < kCodeSize; ++a) {
        // Part 1 owns the top 64 bytes except the six from 0x3FFE8 to 0x3FFED, which end just
        // before its piece at 0x3FFEE.
        const bool gap = a >= 0x3FFE8 && a <= 0x3FFED;
        EXPECT_EQ(owner[a], gap ? -1 : 0) << a;
    }
    for (const Piece& p : layout().sequence) {
        // Index 5 and up means LoadFirmwarePart6 to LoadFirmwarePart10.
        if (p.routine >= 5) {
            EXPECT_LT(p.last(), 0x311B8u)
                << "LoadFirmwarePart" << p.routine + 1 << " at " << p.address;
        }
    }
}

// Code memory starts as zeros, so a skipped byte reads back correctly only where the image holds 0
// too.
TEST(Layout, LeavesSingleBytesUnwrittenOnlyWhereTheImageHoldsZero) {
    const auto owner = writers();
    int singles = 0;
    for (const Range& u : layout().stats.untouched) {
        if (u.first != u.last) continue;
        ++singles;
        EXPECT_EQ(image()[u.first], 0) << u.first;
        // Both neighbours must be written, or the hole would belong to a longer range.
        EXPECT_GE(owner[u.first - 1], 0);
        EXPECT_GE(owner[u.first + 1], 0);
    }
    EXPECT_EQ(singles, kSingleHoles);
    // Every byte of every fixed untouched range stays unwritten.
    for (const Range& r : kUntouchedRanges) {
        for (uint32_t a = r.first; a <= r.last; ++a) ASSERT_EQ(owner[a], -1) << a;
    }
}

TEST(Layout, IsTheSameForTheSameImage) {
    // Builds a second time and compares with the cached layout, order included.
    EXPECT_EQ(buildLayout(image()).sequence, layout().sequence);
}

TEST(Layout, RefusesAnImageWithNoZeroBytesForTheSingleUntouchedBytes) {
    Image crowded = image();
    // Fills 0x0030 to 0x93FF with a nonzero value, leaving the vector table below it alone, so the
    // builder finds too few places for its single holes.
    for (uint32_t a = 0x30; a < 0x9400; ++a) crowded[a] = 0x5A;
    try {
        buildLayout(crowded);
        FAIL() << "a layout was built";
    } catch (const std::runtime_error& e) {
        // The text is checked so that a runtime_error thrown for some other reason does not pass.
        EXPECT_NE(std::string(e.what()).find("too few zero bytes"), std::string::npos) << e.what();
    }
}

}  // namespace kv::firmware::layout
