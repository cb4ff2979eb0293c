// A grey-scale picture as a PNG file's bytes: 8 bits a pixel, the image
// data in stored (uncompressed) deflate blocks, so no compression library is
// needed and any PNG reader takes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv::tools::calc_run {

/// `pixels` holds width x height bytes, row after row, 0 black to 255 white.
std::string GreyPng(int width, int height, const std::vector<std::uint8_t>& pixels);

}  // namespace kv::tools::calc_run
