// A calculator face for tests of the display and the keys: the numbers the
// test gives, all 0 by default (a face that reports no size, as without the
// companion library).
#pragma once

#include "emu/display/FaceLayout.h"

namespace kv::tests::support {

struct FaceNumbers {
    int width = 0;  // the skin
    int height = 0;
    int lcdX = 0;  // the dot matrix
    int lcdY = 0;
    int indicatorX = 0;  // the indicator strip
    int indicatorY = 0;
    int topHeight = 0;  // the display area above the keys
};

class FakeFaceLayout final : public emu::display::FaceLayout {
  public:
    explicit FakeFaceLayout(FaceNumbers numbers = {}) : n_(numbers) {}

    void GetSkinSize(int& width, int& height) const override {
        width = n_.width;
        height = n_.height;
    }
    void GetLcdPosition(int& x, int& y) const override {
        x = n_.lcdX;
        y = n_.lcdY;
    }
    void GetIndicatorPosition(int& x, int& y) const override {
        x = n_.indicatorX;
        y = n_.indicatorY;
    }
    int GetSkinTopHeight() const override { return n_.topHeight; }

  private:
    FaceNumbers n_;
};

}  // namespace kv::tests::support
