// The display as a black-on-white picture on the clipboard: margins of one
// zoom step, an optional one-pixel frame, the capture strips' indicator
// slices and the dots as zoom x zoom squares.
#include "emu/display/DisplayManager.h"
#include "emu/display/DisplayPictures.h"
#include "emu/display/ImageOps.h"
#include "emu/display/LcdVram.h"
#include "emu/lcd/IndicatorTable.h"
#include "platform/clipboard/ImageClipboard.h"

namespace kv::emu::display {

void DisplayManager::CaptureToClipboard(QImage* windowDc, const uint8_t* vram, int zoom, bool frame,
                                        bool blank) {
    if (windowDc == nullptr || vram == nullptr) return;
    SourceDc = windowDc;
    if (zoom < 1 || zoom > 3) zoom = 1;
    CaptureZoom = zoom;
    int w = 0;
    int h = 0;
    GetCapturePictureSize(w, h);

    // Our windows' back buffers are 32-bit; the picture is made in that
    // format whatever the requesting image is.
    QImage picture(w, h, QImage::Format_RGB32);
    if (!picture.isNull()) {
        CaptureDc = &picture;
        picture.fill(Qt::black);
        if (frame) {
            FillRect32(picture, 1, 1, w - 2, h - 2, qRgb(255, 255, 255));
        } else {
            FillRect32(picture, 0, 0, w, h, qRgb(255, 255, 255));
        }
        DrawViewIndicators(vram, true);
        MakeLcdDrawCopy(vram, blank ? 1 : 0);
        DrawCaptureDots(LcdDrawCopy);
        CopyBitmapToClipboard(CaptureDc, w, h);
    }
    CaptureDc = nullptr;
    SourceDc = nullptr;
}

void DisplayManager::DrawCaptureDots(const uint8_t* vram) {
    if (CaptureDc == nullptr) return;
    QImage dots = LoadDisplayPicture(emu::lcd::kIdbLcdMono);
    if (dots.isNull()) return;
    for (int row = 0; row < emu::lcd::kLcdDotRows; ++row) {
        const uint8_t* source = vram + (row + 1) * emu::lcd::kLcdRowBytes;
        uint8_t* bits = dots.scanLine(row);
        for (int b = 0; b < emu::lcd::kLcdShownRowBytes; ++b)
            bits[b] &= static_cast<uint8_t>(~source[b]);
    }
    const int x = GetScaledLcdOrigin(true, true);
    const int y = GetScaledLcdOrigin(false, true);
    // A whole-number factor: every dot becomes a zoom x zoom square.
    const QImage zoomed =
        dots.scaled(emu::lcd::kLcdDotColumns * CaptureZoom, emu::lcd::kLcdDotRows * CaptureZoom,
                    Qt::IgnoreAspectRatio, Qt::FastTransformation);
    BlitImage(*CaptureDc, x, y, zoomed);
}

void CopyBitmapToClipboard(const QImage* source, int width, int height) {
    if (source == nullptr || width <= 0 || height <= 0) return;
    platform::clipboard::PutImage(source->copy(0, 0, width, height));
}

}  // namespace kv::emu::display
