/*
 * Looks up a display picture by number in the raw picture data and either builds a QImage from its
 * rows or reports just its height.
 */
#include "emu/display/DisplayPictures.h"

#include <cstring>

#include "emu/lcd/DisplayPictureData.h"

namespace kv::emu::display {

QImage LoadDisplayPicture(uint16_t id) {
    const emu::lcd::RawDisplayPicture* raw = emu::lcd::FindRawDisplayPicture(id);
    if (raw == nullptr) return {};
    const bool mono = raw->bitsPerPixel == 1;
    QImage image(raw->width, raw->height, mono ? QImage::Format_Mono : QImage::Format_RGB888);
    if (image.isNull()) return {};
    if (mono) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // Rows are copied singly because QImage pads its lines to four bytes, so the two strides may
    // differ: five RGB888 pixels take 15 bytes in a 16-byte line. bytesPerRow must not exceed the
    // image's line length.
    for (int y = 0; y < raw->height; ++y) {
        std::memcpy(image.scanLine(y), raw->bits + static_cast<size_t>(y) * raw->bytesPerRow,
                    static_cast<size_t>(raw->bytesPerRow));
    }
    return image;
}

int DisplayPictureHeight(uint16_t id) {
    const emu::lcd::RawDisplayPicture* raw = emu::lcd::FindRawDisplayPicture(id);
    return raw != nullptr ? raw->height : 0;
}

}  // namespace kv::emu::display
