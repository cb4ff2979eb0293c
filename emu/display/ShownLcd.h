#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>
#include <array>
#include <cstdint>

#include "emu/lcd/LcdLayout.h"

namespace kv::emu::display {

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

    // What differs between the picture shown and another: the indicator row,
    // and the dots in a block of rows and columns (none when first > last).
    struct Change {
        bool indicators = false;
        int firstRow = emu::lcd::kLcdDotRows;
        int lastRow = -1;
        int firstColumn = emu::lcd::kLcdDotColumns;
        int lastColumn = -1;
        bool Dots() const { return firstRow <= lastRow; }
        bool None() const { return !indicators && !Dots(); }
    };

    // True when `target`, untouched since, shows the last drawing at
    // `placement`: then only what Compare reports needs drawing again.
    bool Holds(const QImage& target, const Placement& placement) const {
        return target_ == &target && key_ == target.cacheKey() && placement_ == placement;
    }

    // The parts of the picture shown that `drawCopy` changes. Bytes of a row
    // that are never shown count as no change.
    Change Compare(const uint8_t* drawCopy) const {
        Change change;
        // Most updates change nothing at all: one comparison says so.
        if (std::equal(frame_.begin(), frame_.end(), drawCopy)) return change;
        change.indicators =
            !std::equal(drawCopy, drawCopy + emu::lcd::kLcdRowBytes, frame_.begin());
        for (int row = 0; row < emu::lcd::kLcdDotRows; ++row) {
            const int at = (row + 1) * emu::lcd::kLcdRowBytes;
            for (int b = 0; b < emu::lcd::kLcdShownRowBytes; ++b) {
                if (drawCopy[at + b] == frame_[static_cast<size_t>(at + b)]) continue;
                change.firstRow = std::min(change.firstRow, row);
                change.lastRow = std::max(change.lastRow, row);
                change.firstColumn = std::min(change.firstColumn, 8 * b);
                change.lastColumn = std::max(change.lastColumn, 8 * b + 7);
            }
        }
        return change;
    }

    // Books the drawing just made: `rect` is what the whole display covers
    // in `target`.
    void Remember(const QImage& target, const uint8_t* drawCopy, const Placement& placement,
                  const QRect& rect) {
        std::copy(drawCopy, drawCopy + emu::lcd::kLcdVramSize, frame_.begin());
        target_ = &target;
        key_ = target.cacheKey();
        placement_ = placement;
        rect_ = rect;
    }

    // The rectangle the whole display covers, as last drawn.
    QRect Rect() const { return rect_; }

  private:
    std::array<uint8_t, emu::lcd::kLcdVramSize> frame_{};
    const QImage* target_ = nullptr;
    qint64 key_ = 0;
    Placement placement_;
    QRect rect_;
};

}  // namespace kv::emu::display
