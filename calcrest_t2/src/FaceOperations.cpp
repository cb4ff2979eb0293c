#include <cstdlib>
#include <cstring>

#include "Colours.h"
#include "FaceData.h"
#include "KeyLayout.h"
#include "Operations.h"

namespace calcrest::t2 {

using layout::kFace;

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

}  // namespace calcrest::t2
