#pragma once

#include "tests/support/FakeFaceLayout.h"

namespace kv::emu::display {

// A face of 417 x 869 skin pixels with the indicator strip at (16, 80) and
// the dot matrix at (16, 100).
inline constexpr tests::support::FaceNumbers kFakeFace{.width = 417,
                                                       .height = 869,
                                                       .lcdX = 16,
                                                       .lcdY = 100,
                                                       .indicatorX = 16,
                                                       .indicatorY = 80,
                                                       .topHeight = 240};

}  // namespace kv::emu::display
