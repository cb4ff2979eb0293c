#include "tools/calc-run/QrPicture.h"

#include <algorithm>

#include "emu/lcd/LcdLayout.h"
#include "emu/lcd/QrCut.h"
#include "tools/calc-run/PngWriter.h"

namespace calcrun {

using kv::emu::lcd::CutQrFromVram;
using kv::emu::lcd::QrPicture;

int QrSide(std::int32_t kind) { return kv::emu::lcd::QrPictureSide(kind); }

int QrVersion(std::int32_t kind) { return kind == kv::emu::host::QR_KIND_SMALL ? 3 : 11; }

std::vector<bool> CutQrPicture(const kv::emu::host::U8Control::Vram& vram, std::int32_t kind) {
    // The window's own cut, so that the PNG shows what the window shows.
    const kv::emu::lcd::QrPicture picture = kv::emu::lcd::CutQrFromVram(vram.data(), kind);
    const int side = picture.side;
    std::vector<bool> dots(static_cast<std::size_t>(side * side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            dots[static_cast<std::size_t>(y * side + x)] = picture.Dark(x, y);
    }
    return dots;
}

kv::emu::host::U8Control::Vram WithoutQrPicture(kv::emu::host::U8Control::Vram vram,
                                                std::int32_t kind) {
    for (int y = 0; y < QrSide(kind); ++y) {
        const auto row = vram.begin() +
                         (kv::emu::lcd::kQrFirstVramRow + y) * kv::emu::lcd::kLcdRowBytes +
                         kv::emu::lcd::kQrFirstVramByte;
        std::fill(row, row + kv::emu::lcd::kQrRowBytes, 0);
    }
    return vram;
}

std::string QrPng(const kv::emu::host::U8Control::Vram& vram, std::int32_t kind) {
    const kv::emu::lcd::QrPicture picture = kv::emu::lcd::CutQrFromVram(vram.data(), kind);
    const int width = (picture.side + 2 * kQrPngMargin) * kQrPngZoom;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * width), 255);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            // The margin lies outside the picture, where no dot is dark.
            if (picture.Dark(x / kQrPngZoom - kQrPngMargin, y / kQrPngZoom - kQrPngMargin))
                pixels[static_cast<std::size_t>(y * width + x)] = 0;
        }
    }
    return GreyPng(width, width, pixels);
}

}  // namespace calcrun
