// Resizing 8-bit pictures in memory, by OpenCV loaded on first use.
#pragma once

#include <cstdint>

namespace kv::platform::resample {

// How a pixel of the resized picture is computed.
enum class Resampling {
    // Interpolated between the four nearest pixels of the source.
    kBilinear,
    // The average of the source area the pixel covers: at a whole-number
    // factor every source pixel becomes a uniform block, at a fractional one
    // only the pixels on a source pixel's edge mix two colours.
    kAreaAveraged,
};

// Rows of pixels of `channels` bytes each (1 to 4), every byte a channel of
// its own, rows `bytesPerLine` apart.
struct PixelRows {
    const uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
};
struct MutablePixelRows {
    uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
};

// Resizes `from` to the size of `to`; at the same size it copies the rows
// and loads nothing. False, `to` untouched, when the
// resampler cannot be loaded (its module is missing) or a size is not
// positive; the first failure to load is reported on standard error.
bool Resample(const PixelRows& from, const MutablePixelRows& to, int channels,
              Resampling resampling);

}  // namespace kv::platform::resample
