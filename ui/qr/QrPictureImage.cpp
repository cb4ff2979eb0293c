/*
 * Turns the kept display memory into a two-colour picture and separately enlarges such a picture,
 * so the zoom plays no part in how the code is cut.
 */
#include "ui/qr/QrPictureImage.h"

#include "emu/lcd/QrCut.h"

namespace kv::ui::qr {

QImage QrPictureImage(const uint8_t* keptVram, int32_t kind, bool blank) {
    const emu::lcd::QrPicture cut = emu::lcd::CutQrFromVram(keptVram, kind);
    QImage picture(cut.side, cut.side, QImage::Format_Mono);
    picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // A new QImage starts with undefined pixels. Index 0 is white, so the loop sets only dark
    // dots, and a blank picture is finished here.
    picture.fill(0);
    if (blank) return picture;
    for (int y = 0; y < cut.side; ++y) {
        for (int x = 0; x < cut.side; ++x) {
            if (cut.Dark(x, y)) picture.setPixel(x, y, 1);
        }
    }
    return picture;
}

QImage QrCaptureImage(const QImage& picture, int zoom) {
    if (picture.isNull() || zoom < 1) return {};
    // Whole blocks, never smoothed: every pixel stays black or white.
    return picture
        .scaled(picture.width() * zoom, picture.height() * zoom, Qt::IgnoreAspectRatio,
                Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace kv::ui::qr
