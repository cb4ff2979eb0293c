#pragma once

#include <QImage>

namespace kv::face {

class KeySource;

// The face picture as the main window shows it: the skin, loaded from the
// key source the first time it is asked for, and the face stretched to the
// window's content size, made once per size. A key release or a redraw at
// the same size copies rows of the finished picture instead of loading and
// stretching the skin again.
class ScaledFace {
  public:
    explicit ScaledFace(const KeySource& keys) : keys_(keys) {}

    // The skin as the key source gives it; null when it has none.
    const QImage& Skin();

    // The face at width x height in `format`: skin rows 0 .. topHeight - 1
    // stretched smooth over rows 0 .. split - 1, the rest of the skin over
    // rows split .. height - 1. Null without a skin or a size.
    const QImage& At(int width, int height, int topHeight, int split, QImage::Format format);

  private:
    struct Size {
        int width = 0;
        int height = 0;
        int topHeight = 0;
        int split = 0;
        QImage::Format format = QImage::Format_Invalid;
        bool operator==(const Size&) const = default;
    };

    const KeySource& keys_;
    bool skinLoaded_ = false;
    QImage skin_;
    Size size_;
    QImage face_;
};

}  // namespace kv::face
