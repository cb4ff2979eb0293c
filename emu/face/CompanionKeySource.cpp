#include "emu/face/CompanionKeySource.h"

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
        const emu::companion::Skin skin = emu::companion::LoadSkinBitmap();
        // A picture whose rows cannot hold its width is taken as none.
        if (!skin.pixels || skin.width <= 0 || skin.height <= 0 || skin.stride / 4 < skin.width) {
            return {};
        }
        const QImage view(reinterpret_cast<const uchar*>(skin.pixels.get()), skin.width,
                          skin.height, skin.stride, QImage::Format_ARGB32);
        return view.copy();  // the library's pixels go with `skin`
    }
};

}  // namespace

const KeySource& CompanionKeySource() {
    static const CompanionKeys keys;
    return keys;
}

}  // namespace kv::emu::face
