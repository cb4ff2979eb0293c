#pragma once

#include <QImage>
#include <cstdint>

namespace kv::ui::qr {

// The QR-code window's pictures, drawn from its copy of the display memory
// (rows 0 to 62, kv::display::kQrKeptVramBytes bytes).

// The code as cut from the display memory: side x side pixels, black where
// the display's dot is dark, white elsewhere; all white with `blank`.
QImage QrPictureImage(const uint8_t* keptVram, int32_t kind, bool blank = false);

// The picture alone enlarged `zoom` times, each pixel a zoom x zoom block:
// what Capture puts on the clipboard.
QImage QrCaptureImage(const QImage& picture, int zoom);

}  // namespace kv::ui::qr
