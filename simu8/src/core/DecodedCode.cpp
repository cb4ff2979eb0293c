#include "DecodedCode.h"

#include <algorithm>
#include <cstring>

namespace simu8 {
namespace {

// What every entry holds until the core first runs it.
void decodeAndRun(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.decoded().decode(d);
    return d->run(c, d, bus, cx, zs);
}

// The guards past the segment's last word: offsets wrap within the segment.
void wrapAround(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    d -= DecodedCode::kEntries;
    return d->run(c, d, bus, cx, zs);
}

constexpr Decoded kUndecoded{decodeAndRun, 0, 0, 0, 0, 0};
constexpr Decoded kGuard{wrapAround, 0, 0, 0, 0, 0};

// The immediate a handler reads from Decoded::imm: the value of the form's
// immediate operand, signed where the operand is. Relative branches are
// handled by the caller.
int16_t immediateOf(const u8::InstructionForm& form, uint16_t w) {
    using enum u8::OperandKind;
    for (const u8::OperandKind k : form.operands) {
        switch (k) {
            case Imm8:
            case UImm8:
            case SegImm:
            case SImm7:
            case SImm8:
            case Width3:
            case Snum6:
            case Disp6Bp:
            case Disp6Fp:
            case BitDadr:
                return static_cast<int16_t>(u8::operandField(k, w));
            case BitRegN:
                return static_cast<int16_t>(u8::bit3(w));
            default:
                break;
        }
    }
    return 0;
}

// Register fields as wide registers use them: ERn even, XRn a multiple of
// 4, QRn of 8 (the table's strict masks already make them so), so that the
// handlers index the register file without masking.
uint8_t alignedN(const u8::InstructionForm& form, uint16_t w) {
    using enum u8::OperandKind;
    unsigned n = u8::fieldN(w);
    for (const u8::OperandKind k : form.operands) {
        if (k == ERegN) n &= 0xE;
        if (k == XRegN) n &= 0xC;
        if (k == QRegN) n &= 0x8;
    }
    return static_cast<uint8_t>(n);
}
uint8_t alignedM(const u8::InstructionForm& form, uint16_t w) {
    using enum u8::OperandKind;
    unsigned m = u8::fieldM(w);
    for (const u8::OperandKind k : form.operands)
        if (k == ERegM || k == IndERegM || k == Disp16ERegM || k == ERegExtbw) m &= 0xE;
    return static_cast<uint8_t>(m);
}

// What a prefix entry keeps in `second`: the form of the word after it when
// that form takes the prefix and has a handler for it, else kNoPrefixedForm
// (another prefix, a form without a memory operand, an undefined word). The
// entry reads that word, so rewriting it decodes the prefix again too.
uint16_t prefixedForm(uint16_t following) {
    const u8::InstructionForm* form = u8::decode(following);
    if (!form || form->isPrefix() || !form->prefixable() ||
        !handlerSets()[static_cast<size_t>(form->op)].prefixed)
        return kNoPrefixedForm;
    return static_cast<uint16_t>(form->op);
}

bool hasOperand(const u8::InstructionForm& form, u8::OperandKind kind) {
    return form.operands[0] == kind || form.operands[1] == kind;
}

}  // namespace

uint16_t DecodedCode::codeWord(unsigned segment, uint16_t offset) const {
    uint16_t w;
    std::memcpy(&w, bus_.code + (static_cast<uint32_t>(segment) << 16 | offset), 2);
    return w;
}

Decoded* DecodedCode::segmentEntries(unsigned segment) {
    std::unique_ptr<Decoded[]>& entries = segments_[segment];
    if (!entries) [[unlikely]] {
        entries.reset(new Decoded[kEntries + kGuards]);
        std::fill_n(entries.get(), kEntries, kUndecoded);
        std::fill_n(entries.get() + kEntries, kGuards, kGuard);
    }
    return entries.get();
}

const Decoded* DecodedCode::enter(unsigned segment, uint16_t pc) {
    segment &= 0xF;
    if (segment != segment_ || base_ == nullptr) {
        base_ = segmentEntries(segment);
        segment_ = segment;
    }
    return base_ + pc / 2;
}

void DecodedCode::decode(const Decoded* d) {
    const uint32_t index = static_cast<uint32_t>(d - base_);
    const uint16_t pc = static_cast<uint16_t>(index * 2);
    const uint16_t w = codeWord(segment_, pc);
    Decoded e{undefinedInstructionHandler,         w, 0, static_cast<uint8_t>(u8::fieldN(w)),
              static_cast<uint8_t>(u8::fieldM(w)), 0};
    if (const u8::InstructionForm* form = u8::decode(w)) {
        const HandlerSet& h = handlerSets()[static_cast<size_t>(form->op)];
        if (h.plain) e.run = h.plain;
        e.n = alignedN(*form, w);
        e.m = alignedM(*form, w);
        if (form->words == 2) e.second = codeWord(segment_, static_cast<uint16_t>(pc + 2));
        if (form->isPrefix())
            e.second = prefixedForm(codeWord(segment_, static_cast<uint16_t>(pc + 2)));
        e.imm = immediateOf(*form, w);
        if (hasOperand(*form, u8::OperandKind::Radr)) {
            // Targets beyond the segment's ends take the slower handler that
            // wraps the offset; the guards count as inside.
            const int32_t target = static_cast<int32_t>(index) + 1 + u8::radr(w);
            if (target >= 0 && target < static_cast<int32_t>(kEntries + kGuards))
                e.imm = static_cast<int16_t>((1 + u8::radr(w)) * int{sizeof(Decoded)});
            else
                e.run = h.wrapped;
        }
    }
    base_[index] = e;
    decoded_.push_back(segment_ << 16 | index);
}

bool DecodedCode::isDecoded(const Decoded* e) { return e->run != decodeAndRun; }

void DecodedCode::forgetAll() {
    for (const uint32_t key : decoded_) segments_[key >> 16][key & 0xFFFF] = kUndecoded;
    decoded_.clear();
}

void DecodedCode::forget(uint32_t first, uint32_t last) {
    auto reads = [&](uint32_t address) { return address + 1 >= first && address <= last; };
    std::erase_if(decoded_, [&](uint32_t key) {
        const uint32_t segment = key >> 16, offset = (key & 0xFFFF) * 2;
        const uint32_t word = segment << 16 | offset;
        const uint32_t second = segment << 16 | ((offset + 2) & 0xFFFF);
        if (!reads(word) && !reads(second)) return false;
        segments_[segment][key & 0xFFFF] = kUndecoded;
        return true;
    });
}

}  // namespace simu8
