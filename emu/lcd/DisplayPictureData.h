#pragma once

#include <cstdint>

namespace kv::emu::lcd {

// One display picture as the build generated it: rows from the top, each
// `bytesPerRow` long. 24 bits per pixel: R, G, B bytes. 1 bit per pixel:
// leftmost pixel in the most significant bit, 1 = white, 0 = black.
struct RawDisplayPicture {
    uint16_t id;
    int width;
    int height;
    int bitsPerPixel;
    int bytesPerRow;
    const unsigned char* bits;
};

// The picture with that resource number, or null.
const RawDisplayPicture* FindRawDisplayPicture(uint16_t id);

}  // namespace kv::emu::lcd
