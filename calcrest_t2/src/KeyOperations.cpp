#include "calcrest_t2/layout/KeyLayout.h"
#include "calcrest_t2/src/Operations.h"

namespace kv::calcrest {

using namespace calcrest::layout;

namespace {

constexpr int32_t kResetKey = calcrest::layout::IndexOf("ON");
constexpr int32_t kBreakKey = calcrest::layout::IndexOf("AC");
static_assert(kResetKey >= 0 && kBreakKey >= 0, "the key table must hold ON and AC");

constexpr bool Is(int32_t index, int32_t id0, int32_t id1) {
    return calcrest::layout::Id0(kKeys[index]) == id0 && calcrest::layout::Id1(kKeys[index]) == id1;
}

}  // namespace

int32_t GetKeyCount() { return calcrest::layout::kKeyCount; }

// Out of range gives the "no key" record (-1, -1) with an empty rectangle.
KeyRecord GetKeyRecord(int32_t index) {
    if (index < 0 || index >= calcrest::layout::kKeyCount) return KeyRecord{-1, -1, 0, 0, 0, 0};
    const calcrest::layout::KeyInfo& key = kKeys[index];
    return KeyRecord{calcrest::layout::Id0(key),
                     calcrest::layout::Id1(key),
                     key.rect.x,
                     key.rect.y,
                     key.rect.width,
                     key.rect.height};
}

// A character (virtualKey 0) or a virtual key (character 0); with both, the
// character decides. A key-down that also types a character is mapped by its
// character only, so no PC key is delivered twice.
int32_t TranslatePcKey(int32_t character, int32_t virtualKey, KeyId* out) {
    if (!out || (character == 0 && virtualKey == 0)) return 0;
    for (const calcrest::layout::PcKey& pc : kPcKeys) {
        const bool hit = character != 0 ? pc.character == character : pc.virtualKey == virtualKey;
        if (hit) {
            *out = KeyId{calcrest::layout::Id0(kKeys[pc.keyIndex]),
                         calcrest::layout::Id1(kKeys[pc.keyIndex])};
            return 1;
        }
    }
    return 0;
}

// Pure: also called on the simulator thread.
int32_t IsResetKey(int32_t id0, int32_t id1) { return Is(kResetKey, id0, id1) ? 1 : 0; }
int32_t IsBreakKey(int32_t id0, int32_t id1) { return Is(kBreakKey, id0, id1) ? 1 : 0; }

}  // namespace kv::calcrest
