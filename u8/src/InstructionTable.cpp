#include "u8/InstructionTable.h"

#include <algorithm>
#include <memory>

namespace kv::u8 {

namespace {

constexpr uint8_t kUndefined = 0xFF;
static_assert(kForms.size() < kUndefined);

// Index of the form for every possible first word: each form, in table
// order (the first that matches wins), visits only the words its pattern
// allows, by counting through the subsets of its free bits.
std::unique_ptr<uint8_t[]> buildDecodeIndex() {
    auto index = std::make_unique<uint8_t[]>(0x10000);
    std::fill_n(index.get(), 0x10000, kUndefined);
    for (size_t i = 0; i < kForms.size(); ++i) {
        const InstructionForm& f = kForms[i];
        const uint16_t free = static_cast<uint16_t>(~f.mask);
        for (uint16_t bits = free;; bits = static_cast<uint16_t>((bits - 1) & free)) {
            const auto w = static_cast<uint16_t>(f.pattern | bits);
            if (index[w] == kUndefined && matches(f, w)) index[w] = static_cast<uint8_t>(i);
            if (bits == 0) break;
        }
    }
    return index;
}

}  // namespace

const InstructionForm* decode(uint16_t firstWord) {
    static const std::unique_ptr<uint8_t[]> index = buildDecodeIndex();
    const uint8_t i = index[firstWord];
    return i == kUndefined ? nullptr : &kForms[i];
}

}  // namespace kv::u8
