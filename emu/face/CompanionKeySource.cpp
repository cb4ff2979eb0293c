#include "emu/face/CompanionKeySource.h"

#include "emu/companion/Companion.h"

namespace kv::face {
namespace {

class CompanionKeys final : public KeySource {
  public:
    int32_t GetKeyCount() const override { return calcrest::GetKeyCount(); }
    KeyRecord GetKeyRecord(int32_t index) const override { return calcrest::GetKeyRecord(index); }
    COLORREF GetPressColor() const override { return calcrest::GetPressColor(); }

    QImage LoadSkinBitmap() const override {
        const calcrest::Skin skin = calcrest::LoadSkinBitmap();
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

}  // namespace kv::face
