#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "calcrest_t2/layout/KeyLayout.h"
#include "calcrest_t2/src/Colours.h"
#include "calcrest_t2/src/FaceData.h"
#include "calcrest_t2/src/Operations.h"

namespace kv::calcrest {

using layout::kFace;

namespace {

// The embedded picture is read only to be copied: its pages of the library
// file need not stay in the process's memory after a copy (they are read
// from the file again at the next).
void ReleaseReadPages(std::span<const uint8_t> data) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data.data());
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = (begin + data.size()) / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace

void GetSkinSize(int32_t* width, int32_t* height) {
    if (width) *width = kFace.width;
    if (height) *height = kFace.height;
}

void GetLcdPosition(int32_t* x, int32_t* y) {
    if (x) *x = kFace.lcd.x;
    if (y) *y = kFace.lcd.y;
}

void GetIndicatorPosition(int32_t* x, int32_t* y) {
    if (x) *x = kFace.strip.x;
    if (y) *y = kFace.strip.y;
}

int32_t GetSkinTopHeight() { return kFace.topHeight; }

// A new copy each call: the caller owns it and frees `pixels`. Should the
// embedded picture not match the face size (a broken build), the caller still
// gets a picture of the promised size, in the rim colour.
void LoadSkinBitmap(SkinBitmap* out) {
    if (!out) return;
    *out = SkinBitmap{nullptr, 0, 0, 0};
    const std::size_t stride = static_cast<std::size_t>(kFace.width) * 4;
    const std::size_t bytes = stride * static_cast<std::size_t>(kFace.height);
    auto* pixels = static_cast<uint32_t*>(std::malloc(bytes));
    if (!pixels) return;
    const std::span<const uint8_t> face = EmbeddedFace();
    if (face.size() == bytes) {
        std::memcpy(pixels, face.data(), bytes);
        ReleaseReadPages(face);
    } else {
        const uint32_t r = kBorderColor & 0xFF, g = (kBorderColor >> 8) & 0xFF,
                       b = kBorderColor >> 16;
        const uint32_t rim = 0xFF000000u | (r << 16) | (g << 8) | b;
        for (std::size_t i = 0; i < bytes / 4; ++i) pixels[i] = rim;
    }
    *out = SkinBitmap{pixels, kFace.width, kFace.height, static_cast<int32_t>(stride)};
}

COLORREF GetPressColor() { return kPressColor; }
COLORREF GetBorderColor() { return kBorderColor; }

}  // namespace kv::calcrest
