#pragma once

namespace kv::emu::display {

// Where the calculator face puts the display, in face (skin) pixels. The
// program answers from the companion library (CompanionFaceLayout); tests
// give their own numbers.
class FaceLayout {
  public:
    virtual void GetSkinSize(int& width, int& height) const = 0;
    virtual void GetLcdPosition(int& x, int& y) const = 0;
    virtual void GetIndicatorPosition(int& x, int& y) const = 0;
    virtual int GetSkinTopHeight() const = 0;

  protected:
    ~FaceLayout() = default;
};

// The layout the companion library gives; lives as long as the program.
const FaceLayout& CompanionFaceLayout();

}  // namespace kv::emu::display
