#include "QrPicture.h"

#include "LcdLayout.h"
#include "PngWriter.h"

namespace calcrun {
namespace {

constexpr int kFirstRow = 2;      // display-memory row of picture row 0
constexpr int kFirstByte = 8;     // byte of picture dot 0 in its row
constexpr int kPictureBytes = 8;  // bytes of a row the window reads
constexpr int kRowBytes = kv::display::kLcdRowBytes;

std::size_t ByteOf(int x, int y) {
    return static_cast<std::size_t>((kFirstRow + y) * kRowBytes + kFirstByte + x / 8);
}

}  // namespace

int QrSide(std::int32_t kind) { return kind == emu::QR_KIND_SMALL ? 58 : 61; }

int QrVersion(std::int32_t kind) { return kind == emu::QR_KIND_SMALL ? 3 : 11; }

std::vector<bool> CutQrPicture(const emu::U8Control::Vram& vram, std::int32_t kind) {
    const int side = QrSide(kind);
    std::vector<bool> dots(static_cast<std::size_t>(side * side));
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            dots[static_cast<std::size_t>(y * side + x)] = (vram[ByteOf(x, y)] >> (7 - x % 8)) & 1;
    }
    return dots;
}

emu::U8Control::Vram WithoutQrPicture(emu::U8Control::Vram vram, std::int32_t kind) {
    for (int y = 0; y < QrSide(kind); ++y) {
        for (int b = 0; b < kPictureBytes; ++b) vram[ByteOf(8 * b, y)] = 0;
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
