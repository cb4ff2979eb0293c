/*
 * Answers questions about the face geometry by forwarding each one to the companion library,
 * through 32-bit locals that are copied into the caller's ints, and keeps no result between calls.
 */
#include "emu/companion/Companion.h"
#include "emu/display/FaceLayout.h"

namespace kv::emu::display {
namespace {

// The face as the companion library describes it.
class CompanionLayout final : public FaceLayout {
  public:
    void GetSkinSize(int& width, int& height) const override {
        // Starting from zero, a call that writes nothing yields a 0 by 0 size, which
        // DisplayManager::FitToSize handles as no face.
        int32_t w = 0;
        int32_t h = 0;
        emu::companion::GetSkinSize(w, h);
        width = w;
        height = h;
    }
    void GetLcdPosition(int& x, int& y) const override {
        int32_t px = 0;
        int32_t py = 0;
        emu::companion::GetLcdPosition(px, py);
        x = px;
        y = py;
    }
    void GetIndicatorPosition(int& x, int& y) const override {
        int32_t px = 0;
        int32_t py = 0;
        emu::companion::GetIndicatorPosition(px, py);
        x = px;
        y = py;
    }
    int GetSkinTopHeight() const override { return emu::companion::GetSkinTopHeight(); }
};

}  // namespace

const FaceLayout& CompanionFaceLayout() {
    static const CompanionLayout layout;
    return layout;
}

}  // namespace kv::emu::display
