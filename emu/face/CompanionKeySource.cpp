#include "emu/face/CompanionKeySource.h"

#include <cstdlib>

#include "emu/companion/Companion.h"

namespace kv::emu::face {
namespace {

class CompanionKeys final : public KeySource {
  public:
    int32_t GetKeyCount() const override { return emu::companion::GetKeyCount(); }
    KeyRecord GetKeyRecord(int32_t index) const override {
        return emu::companion::GetKeyRecord(index);
    }
    COLORREF GetPressColor() const override { return emu::companion::GetPressColor(); }

    QImage LoadSkinBitmap() const override {
        emu::companion::Skin skin = emu::companion::LoadSkinBitmap();
        // A picture whose rows cannot hold its width is taken as none.
        if (!skin.pixels || skin.width <= 0 || skin.height <= 0 || skin.stride / 4 < skin.width) {
            return {};
        }
        // The image takes the library's copy over instead of copying it again:
        // 2.4 MB less of fresh memory to fault in at every start.
        void* pixels = skin.pixels.release();
        return QImage(static_cast<uchar*>(pixels), skin.width, skin.height, skin.stride,
                      QImage::Format_ARGB32, &std::free, pixels);
    }
};

}  // namespace

const KeySource& CompanionKeySource() {
    static const CompanionKeys keys;
    return keys;
}

}  // namespace kv::emu::face
