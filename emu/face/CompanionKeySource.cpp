#include "CompanionKeySource.h"

#include <cstdlib>

#include "Companion.h"

namespace kv::face {
namespace {

class CompanionKeys final : public KeySource {
  public:
    int32_t GetKeyCount() const override { return calcrest::GetKeyCount(); }
    KeyRecord GetKeyRecord(int32_t index) const override { return calcrest::GetKeyRecord(index); }
    COLORREF GetPressColor() const override { return calcrest::GetPressColor(); }

    QImage LoadSkinBitmap() const override {
        calcrest::Skin skin = calcrest::LoadSkinBitmap();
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

}  // namespace kv::face
