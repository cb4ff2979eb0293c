#pragma once

#include <QImage>
#include <cstdint>
#include <map>
#include <tuple>

namespace kv::emu::display {

// The pictures one view draws its display from, made once and kept: the
// display pictures as loaded, the dot matrix's background in the target's
// pixel format, and the indicator slices cut, stretched to the view's scale
// and converted for the target. The slices of a scale are made the first
// time they are drawn and dropped when the scale or the target's format
// changes, so a display update only copies finished pictures.
class LcdPictures {
  public:
    // Display picture `id` as LoadDisplayPicture gives it; null when unknown.
    const QImage& Picture(uint16_t id);

    // Picture 135 (the matrix background) in the pixel format of `target`;
    // null below 8 bits per pixel, where the one-bit picture is used.
    const QImage& Background(const QImage& target);

    // Columns sourceX .. sourceX + sourceWidth - 1 of picture `id`, all
    // rows, stretched smooth to width x height and in the format of
    // `target`. `scaleX` and `scaleY` name the view's scale the size comes
    // from; a slice of another scale or format than the last is made afresh
    // and the slices of the old scale are dropped.
    const QImage& Slice(uint16_t id, int sourceX, int sourceWidth, int width, int height,
                        double scaleX, double scaleY, const QImage& target);

  private:
    // What the slices were made for: a change drops them all.
    struct SliceTarget {
        double scaleX = 0;
        double scaleY = 0;
        QImage::Format format = QImage::Format_Invalid;
        QList<QRgb> colours;
        bool operator==(const SliceTarget&) const = default;
    };
    using SliceKey = std::tuple<uint16_t, int, int, int, int>;

    std::map<uint16_t, QImage> pictures_;
    QImage background_;
    SliceTarget sliceTarget_;
    std::map<SliceKey, QImage> slices_;
};

}  // namespace kv::emu::display
