// The bodies of the byte and word arithmetic that more than one handler
// runs: the ALU forms themselves and the fused pairs (HandlersFused.cpp).
#pragma once

#include "simu8/src/core/Threaded.h"

namespace kv::simu8 {

enum class Alu { Mov, Add, And, Or, Xor, Cmpc, Addc, Cmp, Sub, Subc };

// The arithmetic forms on whole host words: GCC would XOR the operands as
// bytes and widen the result again.
template <Alu kOp>
[[gnu::always_inline]] inline void byteArith(CpuState& s, unsigned n, unsigned b, Flags& f) {
    const uint64_t wa = materialize(uint64_t{s.r[n]}), wb = materialize(uint64_t{b});
    const uint64_t zsBefore = f.zs;
    const uint64_t carryIn = f.c();
    uint64_t r = 0;
    switch (kOp) {
        case Alu::Add:
            r = wa + wb;
            break;
        case Alu::Addc:
            r = wa + wb + carryIn;
            break;
        case Alu::Sub:
        case Alu::Cmp:
            r = wa - wb;
            break;
        default:
            r = wa - wb - carryIn;
            break;
    }
    constexpr bool kCarryIn = kOp == Alu::Addc || kOp == Alu::Subc || kOp == Alu::Cmpc;
    r = kCarryIn ? inScratch(r) : materialize(r);
    f.setByte(static_cast<unsigned>(r));
    f.cx = (wa ^ wb ^ r) << 8;
    if constexpr (kCarryIn) f.keepStickyZero(zsBefore);
    if constexpr (kOp != Alu::Cmp && kOp != Alu::Cmpc) s.r[n] = static_cast<uint8_t>(r);
}

template <Alu kOp>
[[gnu::always_inline]] inline void aluByte(CpuState& s, unsigned n, unsigned b, Flags& f) {
    if constexpr (kOp == Alu::Mov || kOp == Alu::And || kOp == Alu::Or || kOp == Alu::Xor) {
        const unsigned a = s.r[n];
        const unsigned r = kOp == Alu::Mov   ? b
                           : kOp == Alu::And ? a & b
                           : kOp == Alu::Or  ? a | b
                                             : a ^ b;
        f.setByte(r);
        s.r[n] = static_cast<uint8_t>(r);
    } else {
        byteArith<kOp>(s, n, b, f);
    }
}

template <bool kAdd, bool kStore>
[[gnu::always_inline]] inline void wordArith(CpuState& s, unsigned n, unsigned b, Flags& f) {
    // The operands as whole host words: GCC would XOR them as 16-bit values
    // and widen the result again.
    const uint64_t a = materialize(uint64_t{wordReg(s, n)});
    const uint64_t wb = materialize(uint64_t{b});
    const uint64_t r = materialize(kAdd ? a + wb : a - wb);
    f.setWord(static_cast<unsigned>(r));
    f.cx = a ^ wb ^ r;
    if constexpr (kStore) setWordReg(s, n, static_cast<uint16_t>(r));
}
}  // namespace kv::simu8
