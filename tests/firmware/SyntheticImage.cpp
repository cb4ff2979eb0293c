#include "tests/firmware/SyntheticImage.h"

#include "firmware/layout/RomStamp.h"

namespace kv::firmware::layout {

Image makeSyntheticImage() {
    Image image(kCodeSize, 0);
    uint32_t state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<uint8_t>(state >> 16);
    };
    // Dense code from 0x100 to 0x3000, the vectors, tables in the far segments.
    for (uint32_t a = 0; a < 0x2C; ++a) image[a] = next();
    for (uint32_t a = 0x100; a < 0x3000; ++a) image[a] = next();
    for (uint32_t a = 0x3000; a < 0xFE00; a += 7) image[a] = next();
    for (uint32_t a = 0x10000; a < 0x2FFFE; a += 3) image[a] = next();
    for (uint32_t a = 0x30000; a < 0x314F8; ++a) image[a] = next();
    stampRomIdentification(image, "KV-770", "LT");
    return image;
}

}  // namespace kv::firmware::layout
