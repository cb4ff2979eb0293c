#pragma once

#include "FaceLayout.h"

namespace kv::display::test {

// A face of 417 x 869 skin pixels with the indicator strip at (16, 80) and
// the dot matrix at (16, 100).
class FakeFace final : public FaceLayout {
  public:
    void GetSkinSize(int& width, int& height) const override {
        width = 417;
        height = 869;
    }
    void GetLcdPosition(int& x, int& y) const override {
        x = 16;
        y = 100;
    }
    void GetIndicatorPosition(int& x, int& y) const override {
        x = 16;
        y = 80;
    }
    int GetSkinTopHeight() const override { return 240; }
};

}  // namespace kv::display::test
