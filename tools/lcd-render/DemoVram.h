#pragma once

#include <array>
#include <cstdint>

namespace kv::tools::lcd_render {

// A display memory worth looking at: a calculation and its result in a
// small dot font, a frame, and a few indicators lit.
std::array<uint8_t, 2048> DemoVram();

}  // namespace kv::tools::lcd_render
