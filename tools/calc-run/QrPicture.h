// The QR code the firmware shows, as the QR window cuts it from the display
// memory: picture dot (x, y) is dot 64 + x of display-memory row 2 + y, a
// set bit dark; 58 x 58 dots for the small kind, 61 x 61 for the large one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "emu/host/U8Control.h"

namespace kv::tools::calc_run {

/// The code the firmware handed over: its link and kind.
struct QrShown {
    std::string link;
    std::int32_t kind = emu::host::QR_KIND_SMALL;
};

/// 58 for QR_KIND_SMALL, 61 for any other kind.
int QrSide(std::int32_t kind);
/// The symbol's version: 3 for the small kind, 11 for the large one.
int QrVersion(std::int32_t kind);

/// side x side values, row after row, true for a dark dot.
std::vector<bool> CutQrPicture(const emu::host::U8Control::Vram& vram, std::int32_t kind);

/// The display with the picture's dots cleared, so that the text beside the
/// code can be read.
emu::host::U8Control::Vram WithoutQrPicture(emu::host::U8Control::Vram vram, std::int32_t kind);

/// Picture pixels of white margin on every side of the PNG, and screen
/// pixels a picture pixel.
inline constexpr int kQrPngMargin = 8;
inline constexpr int kQrPngZoom = 4;

/// The picture as a PNG file's bytes: black on white, enlarged kQrPngZoom
/// times, with a white margin of kQrPngMargin picture pixels outside it.
std::string QrPng(const emu::host::U8Control::Vram& vram, std::int32_t kind);

}  // namespace kv::tools::calc_run
