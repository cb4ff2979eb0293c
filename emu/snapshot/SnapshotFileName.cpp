/*
 * Turns the model and application names into one lowercase hexadecimal file name, character by
 * character.
 */
#include "emu/snapshot/SnapshotFileName.h"

namespace kv::emu::snapshot {

std::string BuildSnapshotFileName(std::u16string_view model, std::u16string_view application) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::u16string joined(model);
    joined += application;
    std::string name;
    for (char16_t c : joined) {
        const unsigned low = c & 0xFFu;
        if (low == 0) break;
        // No leading zero is written: 0x41 gives "41", 0x0A just "a".
        if (low >= 0x10) name += kDigits[low >> 4];
        name += kDigits[low & 0xF];
    }
    return name + ".tmp";
}

}  // namespace kv::emu::snapshot
