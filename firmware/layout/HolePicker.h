// Chooses the single unwritten bytes: odd addresses between 0x00033 and
// 0x09303 where the image holds 0, in lines that one block writes whole.
#pragma once

#include "firmware/layout/FillerBudget.h"

namespace kv::firmware::layout {

// Throws std::runtime_error when the image leaves too few zero bytes there.
void pickHoles(Territory& territory, const Image& image);

}  // namespace kv::firmware::layout
