/*
 * Copies, stretches and fills QImage pixels for the display drawing. A blit clips the requested
 * part against both images, converts the source to the target's format and then moves the pixels.
 * ResizeInto lets the platform resampler write straight into the target when format and bounds
 * allow, and otherwise goes through a temporary image and BlitImage. The blits and ResizeInto
 * return the rectangle written, so a caller can collect what changed.
 */
#include "emu/display/ImageOps.h"

#include <cstring>

namespace kv::emu::display {
namespace {

bool HasPalette(const QImage& image) {
    const QImage::Format f = image.format();
    return f == QImage::Format_Indexed8 || f == QImage::Format_Mono || f == QImage::Format_MonoLSB;
}

}  // namespace

QImage ConvertForTarget(const QImage& source, const QImage& target) {
    // The colour tables must match as well as the formats, because the same index can mean another
    // colour in another table.
    if (source.format() == target.format() && source.colorTable() == target.colorTable()) {
        return source;
    }
    if (HasPalette(target) && !target.colorTable().isEmpty()) {
        // Going through RGB32 matches real colours, not indices, against the target's table;
        // ThresholdDither picks the nearest entry without a dither pattern.
        return source.convertToFormat(QImage::Format_RGB32)
            .convertToFormat(target.format(), target.colorTable(), Qt::ThresholdDither);
    }
    return source.convertToFormat(target.format(), Qt::ThresholdDither);
}

QRect BlitImage(QImage& target, int x, int y, const QImage& source) {
    return BlitImagePart(target, x, y, source, source.rect());
}

QRect BlitImagePart(QImage& target, int x, int y, const QImage& source, const QRect& part) {
    if (target.isNull() || source.isNull()) return {};
    const QRect from = part.intersected(source.rect());
    // The part's pixels that land inside the target, in target coordinates.
    const QRect dest =
        QRect(x + from.x() - part.x(), y + from.y() - part.y(), from.width(), from.height())
            .intersected(target.rect());
    if (dest.isEmpty()) return {};
    const QImage converted = ConvertForTarget(source, target);
    // Clipping at the target's edge moves the starting point in the source too: a 10-pixel-wide
    // part placed at x = -3 leaves dest.x() = 0 and 7 columns, so reading starts 3 columns into
    // the part.
    const int sx = dest.x() - x + part.x();
    const int sy = dest.y() - y + part.y();
    // Below 8 bits several pixels share a byte, so they are set one at a time. The converted image
    // has the target's colour table, which makes its indices valid there.
    if (target.depth() < 8) {
        for (int row = 0; row < dest.height(); ++row) {
            for (int col = 0; col < dest.width(); ++col) {
                target.setPixel(dest.x() + col, dest.y() + row,
                                static_cast<uint>(converted.pixelIndex(sx + col, sy + row)));
            }
        }
        return dest;
    }
    const int bytesPerPixel = target.depth() / 8;
    for (int row = 0; row < dest.height(); ++row) {
        std::memcpy(target.scanLine(dest.y() + row) + dest.x() * bytesPerPixel,
                    converted.constScanLine(sy + row) + sx * bytesPerPixel,
                    static_cast<size_t>(dest.width() * bytesPerPixel));
    }
    return dest;
}

QImage StretchSmooth(const QImage& source, int width, int height) {
    if (width <= 0 || height <= 0 || source.isNull()) return {};
    // Filtering blends colours that a palette may not contain, so palette images become RGB32
    // first, even when the size already matches.
    const QImage input = HasPalette(source) ? source.convertToFormat(QImage::Format_RGB32) : source;
    if (input.width() == width && input.height() == height) return input;
    return input.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QRect ResizeInto(QImage& target, int x, int y, int width, int height, const QImage& source,
                 platform::resample::Resampling resampling) {
    if (width <= 0 || height <= 0 || source.isNull() || target.isNull()) return {};
    const int depth = source.depth();
    const QImage input =
        depth == 32 || depth == 24 ? source : source.convertToFormat(QImage::Format_RGB32);
    // Each byte of a pixel is a channel of its own; an opaque byte stays
    // opaque under either resampling.
    const int channels = input.depth() / 8;
    const platform::resample::PixelRows from{input.constBits(), input.width(), input.height(),
                                             static_cast<int>(input.bytesPerLine())};
    const QRect rect(x, y, width, height);
    // The resampler gets only a start address, a size and a stride, so nothing clips its output:
    // the whole rectangle must lie inside the target, and the formats must agree because no
    // conversion follows.
    if (target.format() == input.format() && target.rect().contains(rect)) {
        const platform::resample::MutablePixelRows to{target.scanLine(y) + x * channels, width,
                                                      height,
                                                      static_cast<int>(target.bytesPerLine())};
        return platform::resample::Resample(from, to, channels, resampling) ? rect : QRect();
    }
    QImage resized(width, height, input.format());
    const platform::resample::MutablePixelRows to{resized.bits(), width, height,
                                                  static_cast<int>(resized.bytesPerLine())};
    if (!platform::resample::Resample(from, to, channels, resampling)) return {};
    return BlitImage(target, x, y, resized);
}

void FillRect32(QImage& target, int x, int y, int width, int height, QRgb colour) {
    // A rectangle wholly outside the target gives an empty intersection, whose bottom lies above
    // its top, so the loop does not run. The target must be 32-bit because its rows are addressed
    // as QRgb values.
    const QRect rect = QRect(x, y, width, height).intersected(target.rect());
    for (int row = rect.top(); row <= rect.bottom(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(row));
        for (int col = rect.left(); col <= rect.right(); ++col) line[col] = colour;
    }
}

}  // namespace kv::emu::display
