#pragma once

#include <QImage>
#include <QRect>

namespace kv::emu::display {

constexpr QRgb kSentinel = 0xFFFF00FFu;  // magenta: never drawn by the display

inline QImage SentinelImage(int width, int height, QImage::Format format = QImage::Format_RGB32) {
    QImage image(width, height, format);
    image.fill(QColor::fromRgb(kSentinel));
    return image;
}

// The smallest rectangle holding every pixel that is not the sentinel.
inline QRect DrawnBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != kSentinel) bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

}  // namespace kv::emu::display
