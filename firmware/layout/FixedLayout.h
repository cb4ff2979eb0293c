// The fixed part of the layout: the vector table, the ROM identification, the
// largest runs, the bounds of every routine and the places where one routine's
// sequence ends and the next one's begins. The planner fills the rest.
#pragma once

#include <array>

#include "firmware/layout/Territory.h"

namespace kv::firmware::layout {

struct FixedLayout {
    // Block that must come first, or last, in a routine's sequence; -1: any.
    std::array<int, kRoutineCount> firstBlock{};
    std::array<int, kRoutineCount> lastBlock{};
    // Lowest and highest address each routine may write.
    std::array<Range, kRoutineCount> window{};
};

FixedLayout paintFixedLayout(Territory& territory);

// Where a line is cut into pieces of one routine without a gap.
enum class LineCut {
    Two,          // 8 + 8 bytes
    Three,        // 4 + 6 + 6 bytes
    ThreeShort1,  // 1 + 7 + 8 bytes: gives a routine its 1-byte piece
    ThreeShort2,  // 2 + 6 + 8 bytes: gives a routine its 2-byte piece
};
void cutLine(Territory& territory, uint32_t line, LineCut cut);

}  // namespace kv::firmware::layout
