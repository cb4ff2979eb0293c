/*
 * Cuts the QR code out of a copy of the display memory, clears it there, or enlarges it into a
 * PNG. The kind chosen by the firmware fixes the side of the picture, and both cutting functions
 * go through CutQrFromVram. Nothing is stored between calls.
 */
#include "tools/calc-run/QrPicture.h"

#include <algorithm>

#include "emu/lcd/LcdLayout.h"
#include "emu/lcd/QrCut.h"
#include "tools/calc-run/PngWriter.h"

namespace kv::tools::calc_run {

using emu::lcd::CutQrFromVram;
using emu::lcd::QrPicture;

int QrSide(std::int32_t kind) { return emu::lcd::QrPictureSide(kind); }

// A version v symbol has 17 + 4v modules a side: 29 for version 3, drawn two dots a module to give
// 58, and 61 for version 11 at one dot a module.
int QrVersion(std::int32_t kind) { return kind == emu::host::QR_KIND_SMALL ? 3 : 11; }

std::vector<bool> CutQrPicture(const emu::host::U8Control::Vram& vram, std::int32_t kind) {
    // The window's own cut, so that the PNG shows what the window shows.
    const emu::lcd::QrPicture picture = emu::lcd::CutQrFromVram(vram.data(), kind);
    const int side = picture.side;
    std::vector<bool> dots(static_cast<std::size_t>(side * side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            dots[static_cast<std::size_t>(y * side + x)] = picture.Dark(x, y);
    }
    return dots;
}

// Works on its own copy, so the caller's display keeps the code. It clears whole bytes, not single
// dots.
emu::host::U8Control::Vram WithoutQrPicture(emu::host::U8Control::Vram vram, std::int32_t kind) {
    for (int y = 0; y < QrSide(kind); ++y) {
        const auto row = vram.begin() + (emu::lcd::kQrFirstVramRow + y) * emu::lcd::kLcdRowBytes +
                         emu::lcd::kQrFirstVramByte;
        std::fill(row, row + emu::lcd::kQrRowBytes, 0);
    }
    return vram;
}

std::string QrPng(const emu::host::U8Control::Vram& vram, std::int32_t kind) {
    const emu::lcd::QrPicture picture = emu::lcd::CutQrFromVram(vram.data(), kind);
    // The small kind gives (58 + 16) * 4 = 296 pixels, the large one 308. In the loop below, pixel
    // 31 maps to dot -1, still margin, and pixel 32 to dot 0.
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

}  // namespace kv::tools::calc_run
