#include "u8/InstructionTable.h"

#include <algorithm>
#include <memory>

namespace u8 {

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

int32_t operandField(OperandKind kind, uint16_t w) {
    using enum OperandKind;
    switch (kind) {
        case RegN:
        case ERegN:
        case XRegN:
        case QRegN:
        case CRegN:
        case CERegN:
        case CXRegN:
        case CQRegN:
        case Cadr:
        case ListPush:
        case ListPop:
            return static_cast<int32_t>(fieldN(w));
        case RegM:
        case ERegM:
        case CRegM:
        case IndERegM:
        case Disp16ERegM:
        case ERegExtbw:
            return static_cast<int32_t>(fieldM(w));
        case Imm8:
        case UImm8:
        case SegImm:
            return static_cast<int32_t>(imm8(w));
        case SImm8:
            return simm8(w);
        case Radr:
            return radr(w);
        case SImm7:
            return simm7(w);
        case Width3:
        case BitDadr:
            return static_cast<int32_t>(bit3(w));
        case BitRegN:
            return static_cast<int32_t>(fieldN(w));  // bit number: bit3()
        case Snum6:
            return static_cast<int32_t>(snum(w));
        case Disp6Bp:
        case Disp6Fp:
            return disp6(w);
        case None:
        case Sp:
        case Psw:
        case Epsw:
        case Elr:
        case Ecsr:
        case Dadr:
        case IndEa:
        case IndEaInc:
            return 0;
    }
    return 0;
}

std::optional<uint16_t> encodeOperandField(OperandKind kind, int64_t v) {
    using enum OperandKind;
    auto reg = [&](int64_t step, int shift) -> std::optional<uint16_t> {
        if (v < 0 || v > 15 || v % step != 0) return std::nullopt;
        return static_cast<uint16_t>(v << shift);
    };
    auto range = [&](int64_t lo, int64_t hi, uint16_t fieldMask,
                     int shift) -> std::optional<uint16_t> {
        if (v < lo || v > hi) return std::nullopt;
        return static_cast<uint16_t>((static_cast<uint16_t>(v) & fieldMask) << shift);
    };
    switch (kind) {
        case RegN:
        case CRegN:
        case Cadr:
            return reg(1, 8);
        case RegM:
        case CRegM:
            return reg(1, 4);
        case ERegN:
        case CERegN:
            return reg(2, 8);
        case ERegM:
        case IndERegM:
        case Disp16ERegM:
            return reg(2, 4);
        case XRegN:
        case CXRegN:
            return reg(4, 8);
        case QRegN:
        case CQRegN:
            return reg(8, 8);
        case ERegExtbw:
            if (v < 0 || v > 14 || v % 2 != 0) return std::nullopt;
            return static_cast<uint16_t>((v + 1) << 8 | v << 4);
        case ListPush:
        case ListPop:
            if (v < 1 || v > 15) return std::nullopt;
            return static_cast<uint16_t>(v << 8);
        case Imm8:
            return range(-128, 255, 0xFF, 0);
        case SImm8:
            return range(-128, 127, 0xFF, 0);
        case UImm8:
        case SegImm:
            return range(0, 255, 0xFF, 0);
        case SImm7:
            return range(-64, 63, 0x7F, 0);
        case Radr:
            return range(-128, 127, 0xFF, 0);
        case Width3:
        case BitDadr:
            return range(0, 7, 0x7, 4);
        case BitRegN:
            return reg(1, 8);
        case Snum6:
            return range(0, 63, 0x3F, 0);
        case Disp6Bp:
        case Disp6Fp:
            return range(-32, 31, 0x3F, 0);
        case None:
        case Sp:
        case Psw:
        case Epsw:
        case Elr:
        case Ecsr:
        case Dadr:
        case IndEa:
        case IndEaInc:
            return uint16_t{0};
    }
    return std::nullopt;
}

}  // namespace u8
