#include "QrPicture.h"

#include "LcdLayout.h"
#include "PngWriter.h"
#include "QrCut.h"

namespace calcrun {
namespace {

std::size_t ByteOf(int x, int y) {
    using namespace kv::display;
    return static_cast<std::size_t>((kQrFirstVramRow + y) * kLcdRowBytes + kQrFirstVramByte +
                                    x / 8);
}

}  // namespace

int QrSide(std::int32_t kind) { return kv::display::QrPictureSide(kind); }

int QrVersion(std::int32_t kind) { return kind == emu::QR_KIND_SMALL ? 3 : 11; }

std::vector<bool> CutQrPicture(const emu::U8Control::Vram& vram, std::int32_t kind) {
    // The window's own cut, so that the PNG shows what the window shows.
    const kv::display::QrPicture picture = kv::display::CutQrFromVram(vram.data(), kind);
    const int side = picture.side;
    std::vector<bool> dots(static_cast<std::size_t>(side * side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            dots[static_cast<std::size_t>(y * side + x)] = picture.Dark(x, y);
    }
    return dots;
}

emu::U8Control::Vram WithoutQrPicture(emu::U8Control::Vram vram, std::int32_t kind) {
    for (int y = 0; y < QrSide(kind); ++y) {
        for (int b = 0; b < kv::display::kQrRowBytes; ++b) vram[ByteOf(8 * b, y)] = 0;
    }
    return vram;
}

std::string QrPng(const emu::U8Control::Vram& vram, std::int32_t kind) {
    const int side = QrSide(kind);
    const int width = (side + 2 * kQrPngMargin) * kQrPngZoom;
    const std::vector<bool> dots = CutQrPicture(vram, kind);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * width), 255);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            const int px = x / kQrPngZoom - kQrPngMargin;
            const int py = y / kQrPngZoom - kQrPngMargin;
            if (px >= 0 && px < side && py >= 0 && py < side &&
                dots[static_cast<std::size_t>(py * side + px)])
                pixels[static_cast<std::size_t>(y * width + x)] = 0;
        }
    }
    return GreyPng(width, width, pixels);
}

}  // namespace calcrun
