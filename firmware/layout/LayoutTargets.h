// The fixed figures of the loaders' layout: which routine writes how much,
// where, and what stays untouched. The planner builds towards them and the
// tests hold the generated pieces to them.
#pragma once

#include <array>
#include <optional>

#include "firmware/layout/CodeImage.h"

namespace kv::firmware::layout {

struct LargestRun {
    uint32_t first;
    uint32_t last;
    int writes;
};

struct RoutineTarget {
    int pieces;
    int bytes;
    int wholeLinePieces;
    uint32_t lowest;
    uint32_t highest;
    // Figures fixed for some routines only.
    std::optional<int> linesTouched;
    std::optional<int> runs;
    std::optional<std::array<int, kSegmentCount>> segmentBytes;
    std::optional<std::array<LargestRun, 3>> largestRuns;
    std::optional<uint32_t> firstPiece;
    std::optional<int> shortest;
};

inline constexpr int kTotalPieces = 14218;
inline constexpr int kTotalBytes = 201031;
inline constexpr int kTotalWholeLinePieces = 11248;
inline constexpr int kTotalLinesTouched = 12596;
inline constexpr int kTotalLinesWrittenWhole = 12191;
inline constexpr int kSingleHoles = 489;
inline constexpr uint32_t kSingleHoleLow = 0x00033;
inline constexpr uint32_t kSingleHoleHigh = 0x09303;

// Figures matched as far as the layout allows.
inline constexpr int kMultiPieceLines = 1333;
inline constexpr int kSharedLines = 661;
inline constexpr int kTouches = 1185;
inline constexpr int kStretches = 1449;
inline constexpr int kStretchesBelow = 770;
inline constexpr int kMaxPiecesPerLine = 8;

// Ranges that no routine writes, besides the single bytes.
inline constexpr std::array<Range, 4> kUntouchedRanges{{
    {0x0FE00, 0x0FFFF},
    {0x2FFFE, 0x2FFFF},
    {0x314F8, 0x3FFBF},
    {0x3FFE8, 0x3FFED},
}};

// ROM identification: 6 bytes of text, 2 bytes of text, 2 bytes of checksum.
inline constexpr uint32_t kRomIdAddress = 0x3FFEE;
inline constexpr uint32_t kRomVersionAddress = 0x3FFF4;
inline constexpr uint32_t kRomChecksumAddress = 0x3FFF6;

const std::array<RoutineTarget, kRoutineCount>& routineTargets();

}  // namespace kv::firmware::layout
