#pragma once

#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>

#include "LcdLayout.h"

namespace kv::display {

// What a view last drew of the display into which image: the dots as drawn
// (rows 1..63 cleared when blank), where and at what scale, and the image's
// cache key right after the drawing. Qt gives an image a new key whenever
// its pixels can have changed, so an equal key means that nothing has been
// drawn over the display since.
class ShownLcd {
  public:
    // Where and how large the display is drawn in a view.
    struct Placement {
        double scaleX = 0;
        double scaleY = 0;
        int topOffset = 0;
        int skinYOffset = 0;
        bool operator==(const Placement&) const = default;
    };

    // True when `target`, untouched since, shows `drawCopy` at `placement`.
    bool Shows(const QImage& target, const uint8_t* drawCopy, const Placement& placement) const {
        return target_ == &target && key_ == target.cacheKey() && placement_ == placement &&
               std::equal(frame_.begin(), frame_.end(), drawCopy);
    }

    // Books the drawing just made: `rect` is what it covered in `target`.
    void Remember(const QImage& target, const uint8_t* drawCopy, const Placement& placement,
                  const QRect& rect) {
        std::copy(drawCopy, drawCopy + kLcdVramSize, frame_.begin());
        target_ = &target;
        key_ = target.cacheKey();
        placement_ = placement;
        rect_ = rect;
    }

    // The rectangle the last drawing covered.
    QRect Rect() const { return rect_; }

  private:
    std::array<uint8_t, kLcdVramSize> frame_{};
    const QImage* target_ = nullptr;
    qint64 key_ = 0;
    Placement placement_;
    QRect rect_;
};

}  // namespace kv::display
