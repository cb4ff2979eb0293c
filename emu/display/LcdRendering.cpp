// Drawing the display memory on the screen: indicators from row 0, the dot
// matrix along the path that the target's colour depth and the view's scale
// choose (bilinear resize, smooth stretch, or a one-bit stretch).
#include <cstring>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "DisplayManager.h"
#include "DisplayPictures.h"
#include "ImageOps.h"
#include "IndicatorTable.h"
#include "LcdVram.h"

namespace kv::display {

uint8_t LcdDrawCopy[kLcdVramSize];

uint8_t* MakeLcdDrawCopy(const uint8_t* vram, int blank) {
    std::memcpy(LcdDrawCopy, vram, kLcdVramSize);
    if (blank != 0) std::memset(LcdDrawCopy + kLcdRowBytes, 0, kLcdVramSize - kLcdRowBytes);
    return LcdDrawCopy;
}

bool ApplyDotsToBitmap(uint16_t bitsPerPixel, uint8_t* colour, const uint8_t* dotRows,
                       uint8_t* mono) {
    const int p = bitsPerPixel / 8;
    for (int row = 0; row < kLcdDotRows; ++row) {
        const uint8_t* line = dotRows + row * kLcdRowBytes;
        for (int b = 0; b < kLcdShownRowBytes; ++b) {
            const uint8_t dots = line[b];
            if (p == 0) {
                *mono++ &= static_cast<uint8_t>(~dots);
                continue;
            }
            for (int j = 0; j < 8; ++j) {
                if ((dots & (0x80 >> j)) != 0) {
                    for (int k = 0; k < p; ++k) colour[k] = static_cast<uint8_t>(~colour[k]);
                }
                colour += p;
            }
        }
    }
    return p != 0;
}

void ResizeLcdBitmap(const QImage& colour, QImage* dc, int x, int y, double scale) {
    if (dc == nullptr || colour.isNull()) return;
    const int w = static_cast<int>(kLcdDotColumns * scale);
    const int h = static_cast<int>(kLcdDotRows * scale);
    if (w <= 0 || h <= 0) return;
    // OpenCV works on the RGB32 rows in place: each of the four bytes of a
    // pixel is a channel of its own, and the opaque byte stays opaque.
    const QImage source = colour.convertToFormat(QImage::Format_RGB32);
    const cv::Mat picture(source.height(), source.width(), CV_8UC4,
                          const_cast<uchar*>(source.constBits()),
                          static_cast<size_t>(source.bytesPerLine()));
    QImage resized(w, h, QImage::Format_RGB32);
    cv::Mat target(h, w, CV_8UC4, resized.bits(), static_cast<size_t>(resized.bytesPerLine()));
    cv::resize(picture, target, target.size(), 0, 0, cv::INTER_LINEAR);
    BlitImage(*dc, x, y, resized);
}

namespace {

// Picture 135 in the pixel format of a target of that colour depth; null
// below 8 bits per pixel, where the one-bit picture is used instead.
QImage ColourBitmapFor(const QImage& dc) {
    const QImage background = LoadDisplayPicture(kIdbLcdColour);
    const int depth = dc.depth();
    if (depth >= 32) return background.convertToFormat(QImage::Format_RGB32);
    if (depth == 24) return background.convertToFormat(QImage::Format_RGB888);
    if (depth == 16) return background.convertToFormat(dc.format());
    if (depth == 8) {
        if (dc.format() == QImage::Format_Indexed8 && !dc.colorTable().isEmpty()) {
            return background.convertToFormat(QImage::Format_Indexed8, dc.colorTable());
        }
        return background.convertToFormat(dc.format());
    }
    return {};
}

// A complemented 32-bit pixel also complements its unused byte; keep that
// byte opaque so the picture stays a valid RGB32 image.
void MakeOpaque(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) line[x] |= 0xFF000000u;
    }
}

}  // namespace

void DisplayManager::DrawLcd(QImage* dc, const uint8_t* vram, int blank) {
    if (dc == nullptr || vram == nullptr) return;
    // The caller's memory, not the blanked copy: blank never hides an
    // indicator. This also leaves StripHeight at the screen strip's height,
    // which the matrix origin below depends on.
    TargetDc = dc;
    DrawViewIndicators(vram, false);
    TargetDc = nullptr;

    QImage colour = ColourBitmapFor(*dc);
    QImage mono = LoadDisplayPicture(kIdbLcdMono);
    const uint8_t* copy = MakeLcdDrawCopy(vram, blank);
    const auto depth = static_cast<uint16_t>(colour.isNull() ? dc->depth() : colour.depth());
    const bool coloured = ApplyDotsToBitmap(depth, colour.isNull() ? nullptr : colour.bits(),
                                            copy + kLcdRowBytes, mono.bits());

    const int x = GetScaledLcdOrigin(true, false);
    const int y = GetScaledLcdOrigin(false, false);
    int w = 0;
    int h = 0;
    GetScaledDotMatrixSize(w, h);
    if (!coloured) {
        if (w > 0 && h > 0) {
            BlitImage(*dc, x, y, mono.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        }
        return;
    }
    const int k = Compact ? 1 : 2;
    if (colour.depth() == 32) {
        MakeOpaque(colour);
        if (ScaleX * k < 2) {
            ResizeLcdBitmap(colour, dc, x, y, ScaleX * k);
            return;
        }
    }
    BlitImage(*dc, x, y, StretchSmooth(colour, w, h));
}

}  // namespace kv::display
