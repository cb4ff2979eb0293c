#pragma once

#include <QImage>
#include <thread>

namespace kv::emu::face {

class KeySource;

// The face picture as the main window shows it: the face stretched to the
// window's content size, made once per size from the skin of the key
// source. A key release or a redraw at the same size copies rows of the
// finished picture instead of stretching the skin again. The skin (four
// times the face at the Normal size) is kept only until it has been
// stretched: a new size, which is rare, loads it again. User-interface
// thread only (Prepare's thread is its own).
class ScaledFace {
  public:
    explicit ScaledFace(const KeySource& keys) : keys_(keys) {}

    // The size of the skin as the key source gives it; empty when it has
    // none. Loads the skin the first time, for the face made next.
    QSize SkinSize();

    // The face at width x height in `format`: skin rows 0 .. topHeight - 1
    // stretched smooth over rows 0 .. split - 1, the rest of the skin over
    // rows split .. height - 1. Null without a skin or a size.
    const QImage& At(int width, int height, int topHeight, int split, QImage::Format format);

    // Starts making the face of At's arguments on a thread of its own, so
    // that the caller can do other work meanwhile; the next call of any
    // function here waits for it. The key source's skin is then loaded on
    // that thread.
    void Prepare(int width, int height, int topHeight, int split, QImage::Format format);

    ScaledFace(const ScaledFace&) = delete;
    ScaledFace& operator=(const ScaledFace&) = delete;
    ~ScaledFace();

  private:
    struct Size {
        int width = 0;
        int height = 0;
        int topHeight = 0;
        int split = 0;
        QImage::Format format = QImage::Format_Invalid;
        bool operator==(const Size&) const = default;
    };

    void Make(const Size& wanted);
    void WaitForMaker();

    const KeySource& keys_;
    std::thread maker_;
    bool skinSizeKnown_ = false;
    QSize skinSize_;
    QImage skin_;  // loaded, not yet stretched
    Size size_;
    QImage face_;
};

}  // namespace kv::emu::face
