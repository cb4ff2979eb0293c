// Drawing the display memory on the screen: indicators from row 0, the dot
// matrix along the path that the target's colour depth and the view's scale
// choose (bilinear resize, area-averaging stretch, or a one-bit stretch).
#include <cstring>

#include "emu/display/DisplayManager.h"
#include "emu/display/ImageOps.h"
#include "emu/display/LcdVram.h"
#include "emu/lcd/IndicatorTable.h"

namespace kv::emu::display {

uint8_t LcdDrawCopy[emu::lcd::kLcdVramSize];

uint8_t* MakeLcdDrawCopy(const uint8_t* vram, int blank) {
    std::memcpy(LcdDrawCopy, vram, emu::lcd::kLcdVramSize);
    if (blank != 0)
        std::memset(LcdDrawCopy + emu::lcd::kLcdRowBytes, 0,
                    emu::lcd::kLcdVramSize - emu::lcd::kLcdRowBytes);
    return LcdDrawCopy;
}

namespace {

// The dot rows into a colour buffer of P bytes a pixel: every byte of a lit
// dot complemented. P is a constant here, so the inner loop unrolls.
template <int P>
void ComplementLitDots(uint8_t* colour, const uint8_t* dotRows) {
    for (int row = 0; row < emu::lcd::kLcdDotRows; ++row) {
        const uint8_t* line = dotRows + row * emu::lcd::kLcdRowBytes;
        for (int b = 0; b < emu::lcd::kLcdShownRowBytes; ++b, colour += 8 * P) {
            const uint8_t dots = line[b];
            if (dots == 0) continue;  // the common case: eight unlit dots
            for (int j = 0; j < 8; ++j) {
                if ((dots & (0x80 >> j)) == 0) continue;
                for (int k = 0; k < P; ++k)
                    colour[j * P + k] = static_cast<uint8_t>(~colour[j * P + k]);
            }
        }
    }
}

}  // namespace

bool ApplyDotsToBitmap(uint16_t bitsPerPixel, uint8_t* colour, const uint8_t* dotRows,
                       uint8_t* mono) {
    const int p = bitsPerPixel / 8;
    switch (p) {
        case 0:
            for (int row = 0; row < emu::lcd::kLcdDotRows; ++row) {
                const uint8_t* line = dotRows + row * emu::lcd::kLcdRowBytes;
                for (int b = 0; b < emu::lcd::kLcdShownRowBytes; ++b)
                    *mono++ &= static_cast<uint8_t>(~line[b]);
            }
            return false;
        case 1:
            ComplementLitDots<1>(colour, dotRows);
            return true;
        case 2:
            ComplementLitDots<2>(colour, dotRows);
            return true;
        case 3:
            ComplementLitDots<3>(colour, dotRows);
            return true;
        case 4:
            ComplementLitDots<4>(colour, dotRows);
            return true;
        default:  // wider pixels than any display has; the same rule
            for (int row = 0; row < emu::lcd::kLcdDotRows; ++row) {
                const uint8_t* line = dotRows + row * emu::lcd::kLcdRowBytes;
                for (int b = 0; b < emu::lcd::kLcdShownRowBytes; ++b) {
                    for (int j = 0; j < 8; ++j, colour += p) {
                        if ((line[b] & (0x80 >> j)) == 0) continue;
                        for (int k = 0; k < p; ++k) colour[k] = static_cast<uint8_t>(~colour[k]);
                    }
                }
            }
            return true;
    }
}

QRect ResizeLcdBitmap(const QImage& colour, QImage* dc, int x, int y, double scale) {
    if (dc == nullptr || colour.isNull()) return {};
    const int w = static_cast<int>(emu::lcd::kLcdDotColumns * scale);
    const int h = static_cast<int>(emu::lcd::kLcdDotRows * scale);
    return ResizeInto(*dc, x, y, w, h, colour.convertToFormat(QImage::Format_RGB32),
                      platform::resample::Resampling::kBilinear);
}

namespace {

// A complemented 32-bit pixel also complements its unused byte; keep that
// byte opaque so the picture stays a valid RGB32 image.
void MakeOpaque(QImage& image) {
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) line[x] |= 0xFF000000u;
    }
}

}  // namespace

void DisplayManager::DrawLcd(QImage* dc, const uint8_t* vram, int blank) {
    if (dc == nullptr || vram == nullptr) return;
    DrawWholeLcd(*dc, vram, MakeLcdDrawCopy(vram, blank));
}

QRect DisplayManager::DrawLcdIfChanged(QImage* dc, const uint8_t* vram, int blank) {
    if (dc == nullptr || vram == nullptr) return {};
    // Compared as drawn: while blank, changes in the dot rows show nothing.
    const uint8_t* copy = MakeLcdDrawCopy(vram, blank);
    const ShownLcd::Placement placement = LcdPlacement();
    if (!shown_.Holds(*dc, placement)) {
        DrawWholeLcd(*dc, vram, copy);
        return shown_.Rect();
    }
    // The image shows the last drawing: only what changed is drawn again,
    // and only the pixels that can have changed are reported.
    const ShownLcd::Change change = shown_.Compare(copy);
    if (change.None()) return {};
    QRect changed;
    if (change.indicators) changed |= DrawIndicators(*dc, vram);
    if (change.Dots()) changed |= ChangedDotsRect(DrawDotMatrix(*dc, copy), change);
    shown_.Remember(*dc, copy, placement, shown_.Rect());
    return changed;
}

void DisplayManager::DrawWholeLcd(QImage& dc, const uint8_t* vram, const uint8_t* copy) {
    // The caller's memory, not the blanked copy: blank never hides an
    // indicator. This also leaves StripHeight at the screen strip's height,
    // which the matrix origin depends on, so the indicators go first.
    const QRect indicators = DrawIndicators(dc, vram);
    const QRect matrix = DrawDotMatrix(dc, copy);
    shown_.Remember(dc, copy, LcdPlacement(), indicators | matrix);
}

QRect DisplayManager::DrawIndicators(QImage& dc, const uint8_t* vram) {
    drawnRect_ = {};
    TargetDc = &dc;
    DrawViewIndicators(vram, false);
    TargetDc = nullptr;
    return drawnRect_;
}

QRect ChangedDotsRect(const QRect& matrix, const ShownLcd::Change& change) {
    // A resampled pixel mixes the dots next to the one under it, so the
    // changed block grows by one dot, and by a pixel for the rounding.
    const double across = static_cast<double>(matrix.width()) / emu::lcd::kLcdDotColumns;
    const double down = static_cast<double>(matrix.height()) / emu::lcd::kLcdDotRows;
    const int left = static_cast<int>((change.firstColumn - 1) * across) - 1;
    const int right = static_cast<int>((change.lastColumn + 2) * across) + 1;
    const int top = static_cast<int>((change.firstRow - 1) * down) - 1;
    const int bottom = static_cast<int>((change.lastRow + 2) * down) + 1;
    return QRect(matrix.x() + left, matrix.y() + top, right - left, bottom - top)
        .intersected(matrix);
}

QRect DisplayManager::DrawDotMatrix(QImage& dc, const uint8_t* copy) {
    const QImage& background = pictures_.Background(dc);
    QImage colour = background;  // the copy the dots are marked in
    QImage mono;
    if (background.isNull()) mono = pictures_.Picture(emu::lcd::kIdbLcdMono);
    const auto depth = static_cast<uint16_t>(colour.isNull() ? dc.depth() : colour.depth());
    const bool coloured =
        ApplyDotsToBitmap(depth, colour.isNull() ? nullptr : colour.bits(),
                          copy + emu::lcd::kLcdRowBytes, mono.isNull() ? nullptr : mono.bits());

    const int x = GetScaledLcdOrigin(true, false);
    const int y = GetScaledLcdOrigin(false, false);
    int w = 0;
    int h = 0;
    GetScaledDotMatrixSize(w, h);
    if (!coloured) {
        if (w <= 0 || h <= 0) return {};
        return BlitImage(dc, x, y,
                         mono.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    const int k = Compact ? 1 : 2;
    if (colour.depth() == 32) {
        MakeOpaque(colour);
        if (ScaleX * k < 2) return ResizeLcdBitmap(colour, &dc, x, y, ScaleX * k);
    }
    return ResizeInto(dc, x, y, w, h, colour, platform::resample::Resampling::kAreaAveraged);
}

}  // namespace kv::emu::display
