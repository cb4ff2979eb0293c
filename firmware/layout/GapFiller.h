// Fills the lines that the fixed part of the layout leaves free with blocks
// of the routines, so that every routine ends with its budgeted pieces,
// bytes, whole lines and runs.
#pragma once

#include "firmware/layout/FillerBudget.h"

namespace kv::firmware::layout {

// Throws std::runtime_error when the budget does not fit the free lines.
void fillGaps(Territory& territory, const FixedLayout& fixed, const FillerBudget& budget);

}  // namespace kv::firmware::layout
