// The checks that hold the loaders to the piece rules find every kind of fault.
#include <gtest/gtest.h>

#include "firmware/layout/PieceStats.h"

namespace kv::firmware::layout {

TEST(PieceRules, AcceptAWellFormedSequence) {
    const std::vector<Piece> good{{0x0, 16, 0}, {0x10, 2, 1}, {0x12, 14, 1}, {0x3FFF0, 16, 2}};
    EXPECT_TRUE(pieceRuleFaults(good).empty());
}

TEST(PieceRules, FindEveryKindOfFault) {
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        const char* found;
    };
    const Case cases[] = {
        {"empty piece", {{0x0, 0, 0}}, "length 0"},
        {"too long", {{0x0, 17, 0}}, "length 17"},
        {"crosses a line", {{0x8, 9, 0}}, "crosses a line"},
        {"outside code memory", {{0x3FFF8, 16, 0}}, "leaves code memory"},
        {"written twice", {{0x0, 16, 0}, {0x4, 2, 3}}, "written twice"},
        {"line without its first byte", {{0x21, 15, 0}}, "without its first byte"},
    };
    for (const Case& c : cases) {
        const auto faults = pieceRuleFaults(c.pieces);
        ASSERT_FALSE(faults.empty()) << c.what;
        EXPECT_NE(faults.front().find(c.found), std::string::npos)
            << c.what << ": " << faults.front();
    }
}

TEST(PieceStats, CountRunsTouchesAndStretchesAsDefined) {
    // Routine 0: two pieces in one line with a gap (one run), then a piece two
    // lines on (a new run). Routine 1 fills the gap and touches both sides.
    const std::vector<Piece> sequence{{0x00, 4, 0}, {0x08, 8, 0}, {0x30, 16, 0}, {0x04, 4, 1}};
    const LayoutStats stats = computeStats(sequence);
    EXPECT_EQ(stats.routines[0].runs.size(), 2u);
    EXPECT_EQ(stats.routines[0].runs[0].writes, 2);
    EXPECT_EQ(stats.touches, 2);
    EXPECT_EQ(stats.sharedLines, 1);
    EXPECT_EQ(stats.stretches, 4);
    EXPECT_EQ(stats.stretchesBelow, 1);
    EXPECT_EQ(stats.linesWrittenWhole, 2);
}

}  // namespace kv::firmware::layout
