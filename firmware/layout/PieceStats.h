// Figures of a piece sequence: what the loaders write, per routine and in all.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "firmware/layout/CodeImage.h"

namespace kv::firmware::layout {

// A longest sequence of consecutive writes of one routine in which each piece
// begins at or after the end of the one before, in the same line or the next.
struct Run {
    uint32_t first = 0;
    uint32_t last = 0;
    int writes = 0;
};

struct RoutineStats {
    int pieces = 0;
    int bytes = 0;
    int linesTouched = 0;
    int wholeLinePieces = 0;
    int shortest = 0;
    uint32_t lowest = 0;
    uint32_t highest = 0;
    uint32_t firstPiece = 0;
    uint32_t lastPieceEnd = 0;  // last byte of the routine's last piece
    std::array<int, kSegmentCount> segmentBytes{};
    std::vector<Run> runs;  // in sequence order

    std::vector<Run> largestRuns(size_t count) const;
};

struct LayoutStats {
    std::array<RoutineStats, kRoutineCount> routines{};
    int pieces = 0;
    int bytes = 0;
    int wholeLinePieces = 0;
    int linesTouched = 0;
    int linesWrittenWhole = 0;
    int multiPieceLines = 0;
    int sharedLines = 0;  // lines with pieces of two or more routines
    int touches = 0;      // two pieces of one line with no byte between them
    int maxPiecesPerLine = 0;
    int stretches = 0;             // adjacent pieces of the sequence, one untouched byte allowed
    int stretchesBelow = 0;        // stretches that begin below the one before
    std::vector<Range> untouched;  // maximal unwritten ranges, in address order
};

// Every way in which the sequence breaks the piece rules: a length of 0 or
// more than 16, a piece crossing a line or leaving code memory, a byte written
// twice, a written line whose first byte is not written.
std::vector<std::string> pieceRuleFaults(const std::vector<Piece>& sequence);

// Figures of a sequence that keeps the piece rules.
LayoutStats computeStats(const std::vector<Piece>& sequence);

}  // namespace kv::firmware::layout
