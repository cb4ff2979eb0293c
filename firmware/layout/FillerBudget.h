// What the planner still has to write for each routine once the fixed part of
// the layout stands, and in what shapes: whole lines, lines cut in two or
// three, and pieces that share a line with another routine.
#pragma once

#include <array>
#include <string>

#include "firmware/layout/FixedLayout.h"

namespace kv::firmware::layout {

// Lines of a routine that take single unwritten bytes.
struct HoleMix {
    int endOnly = 0;      // one hole at offset 15: one piece of 15 bytes
    int inner = 0;        // one hole inside: two pieces
    int innerAndEnd = 0;  // one inside and one at offset 15
    int twoInner = 0;     // two holes inside: three pieces

    int lines() const { return endOnly + inner + innerAndEnd + twoInner; }
    int holes() const { return endOnly + inner + 2 * innerAndEnd + 2 * twoInner; }
    int extraPieces() const { return inner + innerAndEnd + 2 * twoInner; }
};

const std::array<HoleMix, kRoutineCount>& holeMixes();

// Filler of one routine in one segment.
struct SegmentShare {
    int blocks = 0;     // new blocks (runs)
    int fragments = 0;  // pieces in lines shared with another routine
    int fragmentBytes = 0;
    int twoCuts = 0;    // lines cut in two
    int threeCuts = 0;  // lines cut in three
    int wholeLines = 0;
    int bytes = 0;
};

struct RoutineBudget {
    std::array<SegmentShare, 3> segments{};  // the planner fills segments 0 to 2
};

struct FillerBudget {
    std::array<RoutineBudget, kRoutineCount> routines{};
};

// Works out the filler from the targets and the painted fixed part. Throws
// std::runtime_error when the figures cannot be met.
FillerBudget computeFillerBudget(const Territory& territory,
                                 const std::array<int, kSegmentCount>& freeLines);

}  // namespace kv::firmware::layout
