#include "calcrest_t2/layout/KeyLayout.h"
#include "calcrest_t2/src/Operations.h"

namespace calcrest::t2 {

using namespace calcrest::layout;

namespace {

constexpr int32_t kResetKey = IndexOf("ON");
constexpr int32_t kBreakKey = IndexOf("AC");
static_assert(kResetKey >= 0 && kBreakKey >= 0, "the key table must hold ON and AC");

constexpr bool Is(int32_t index, int32_t id0, int32_t id1) {
    return Id0(kKeys[index]) == id0 && Id1(kKeys[index]) == id1;
}

}  // namespace

int32_t GetKeyCount() { return kKeyCount; }

// Out of range gives the "no key" record (-1, -1) with an empty rectangle.
KeyRecord GetKeyRecord(int32_t index) {
    if (index < 0 || index >= kKeyCount) return KeyRecord{-1, -1, 0, 0, 0, 0};
    const KeyInfo& key = kKeys[index];
    return KeyRecord{Id0(key), Id1(key), key.rect.x, key.rect.y, key.rect.width, key.rect.height};
}

// A character (virtualKey 0) or a virtual key (character 0); with both, the
// character decides. A key-down that also types a character is mapped by its
// character only, so no PC key is delivered twice.
int32_t TranslatePcKey(int32_t character, int32_t virtualKey, KeyId* out) {
    if (!out || (character == 0 && virtualKey == 0)) return 0;
    for (const PcKey& pc : kPcKeys) {
        const bool hit = character != 0 ? pc.character == character : pc.virtualKey == virtualKey;
        if (hit) {
            *out = KeyId{Id0(kKeys[pc.keyIndex]), Id1(kKeys[pc.keyIndex])};
            return 1;
        }
    }
    return 0;
}

// Pure: also called on the simulator thread.
int32_t IsResetKey(int32_t id0, int32_t id1) { return Is(kResetKey, id0, id1) ? 1 : 0; }
int32_t IsBreakKey(int32_t id0, int32_t id1) { return Is(kBreakKey, id0, id1) ? 1 : 0; }

}  // namespace calcrest::t2
