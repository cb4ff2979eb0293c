#include "ImageOps.h"

#include <cstring>

namespace kv::display {
namespace {

bool HasPalette(const QImage& image) {
    const QImage::Format f = image.format();
    return f == QImage::Format_Indexed8 || f == QImage::Format_Mono || f == QImage::Format_MonoLSB;
}

QImage InTargetFormat(const QImage& source, const QImage& target) {
    if (source.format() == target.format() && source.colorTable() == target.colorTable()) {
        return source;
    }
    if (HasPalette(target) && !target.colorTable().isEmpty()) {
        return source.convertToFormat(QImage::Format_RGB32)
            .convertToFormat(target.format(), target.colorTable(), Qt::ThresholdDither);
    }
    return source.convertToFormat(target.format(), Qt::ThresholdDither);
}

}  // namespace

void BlitImage(QImage& target, int x, int y, const QImage& source) {
    if (target.isNull() || source.isNull()) return;
    const QRect dest = QRect(x, y, source.width(), source.height()).intersected(target.rect());
    if (dest.isEmpty()) return;
    const QImage converted = InTargetFormat(source, target);
    const int sx = dest.x() - x;
    const int sy = dest.y() - y;
    if (target.depth() < 8) {
        for (int row = 0; row < dest.height(); ++row) {
            for (int col = 0; col < dest.width(); ++col) {
                target.setPixel(dest.x() + col, dest.y() + row,
                                static_cast<uint>(converted.pixelIndex(sx + col, sy + row)));
            }
        }
        return;
    }
    const int bytesPerPixel = target.depth() / 8;
    for (int row = 0; row < dest.height(); ++row) {
        std::memcpy(target.scanLine(dest.y() + row) + dest.x() * bytesPerPixel,
                    converted.constScanLine(sy + row) + sx * bytesPerPixel,
                    static_cast<size_t>(dest.width() * bytesPerPixel));
    }
}

QImage StretchSmooth(const QImage& source, int width, int height) {
    if (width <= 0 || height <= 0 || source.isNull()) return {};
    const QImage input = HasPalette(source) ? source.convertToFormat(QImage::Format_RGB32) : source;
    if (input.width() == width && input.height() == height) return input;
    return input.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void FillRect32(QImage& target, int x, int y, int width, int height, QRgb colour) {
    const QRect rect = QRect(x, y, width, height).intersected(target.rect());
    for (int row = rect.top(); row <= rect.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(row));
        for (int col = rect.left(); col <= rect.right(); ++col) line[col] = colour;
    }
}

}  // namespace kv::display
