// The face picture, embedded at build time: width x height pixels 0xAARRGGBB,
// rows top to bottom, no padding (embedded by FaceData.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kv::calcrest {

std::span<const uint8_t> EmbeddedFace();

}  // namespace kv::calcrest
