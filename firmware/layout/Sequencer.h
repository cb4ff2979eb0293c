// Puts the blocks of each routine in the order its calls are made.
#pragma once

#include "firmware/layout/FixedLayout.h"

namespace kv::firmware::layout {

// The ten routines' pieces, routine by routine, each routine's blocks in an
// order where no block continues the one before it as a single run.
std::vector<Piece> buildSequence(const Territory& territory, const FixedLayout& fixed);

}  // namespace kv::firmware::layout
