// Loads and stores in every addressing mode, LEA, INC/DEC [EA], bit
// operations on memory, and the data-segment prefixes.
#include "Access.h"

namespace simu8 {
namespace {

using u8::Op;

enum class Mode { Ind, Disp16, Dadr, Ea, EaInc, Bp, Fp };

template <Mode kMode, unsigned kSize>
inline uint16_t effectiveOffset(Core& c, uint16_t w) {
    CpuState& s = c.s;
    switch (kMode) {
        case Mode::Ind:
            return s.er(eregM(w));
        case Mode::Disp16:
            return static_cast<uint16_t>(s.er(eregM(w)) + fetch(c));
        case Mode::Dadr:
            return fetch(c);
        case Mode::Ea:
            return s.ea;
        case Mode::EaInc: {
            // EA advances by the operand size from its unmodified value (A).
            const uint16_t off = s.ea;
            s.ea = static_cast<uint16_t>(s.ea + kSize);
            return off;
        }
        case Mode::Bp:
            return static_cast<uint16_t>(s.er(12) + u8::disp6(w));
        case Mode::Fp:
            return static_cast<uint16_t>(s.er(14) + u8::disp6(w));
    }
    return 0;
}

template <unsigned kSize>
inline unsigned firstRegister(uint16_t w) {
    return (w >> 8) & (kSize == 1 ? 0xF : kSize == 2 ? 0xE : kSize == 4 ? 0xC : 0x8);
}

// byte[a + k] <-> R(n + k); wide transfers move whole words from the even
// address, wrapping within the segment.
template <Mode kMode, unsigned kSize, bool kStore>
void transfer(Core& c, uint16_t w) {
    CpuState& s = c.s;
    const unsigned n = firstRegister<kSize>(w);
    const uint32_t base = dataAddress(c, effectiveOffset<kMode, kSize>(c, w));
    if constexpr (kSize == 1) {
        if (kStore) {
            write8(c, base, s.r[n]);
        } else {
            s.r[n] = read8(c, base);
            setZS8(s, s.r[n]);
        }
    } else if constexpr (kSize == 2) {
        if (kStore) {
            write16(c, base, s.er(n));
        } else {
            const uint16_t v = read16(c, base);
            s.setEr(n, v);
            setZS16(s, v);
        }
    } else {
        const uint32_t even = base & ~1u;
        bool zero = true;
        for (unsigned k = 0; k < kSize; k += 2) {
            const uint32_t a = offsetAddress(even, k);
            if (kStore) {
                write16(c, a, s.er(n + k));
            } else {
                const uint16_t v = read16(c, a);
                s.setEr(n + k, v);
                zero = zero && v == 0;
            }
        }
        if (!kStore) {
            s.psw = static_cast<uint8_t>((s.psw & ~(kPswZ | kPswS)) | (zero ? kPswZ : 0) |
                                         ((s.r[n + kSize - 1] & 0x80) ? kPswS : 0));
        }
    }
}

void leaInd(Core& c, uint16_t w) { c.s.ea = c.s.er(eregM(w)); }
void leaDisp16(Core& c, uint16_t w) { c.s.ea = static_cast<uint16_t>(c.s.er(eregM(w)) + fetch(c)); }
void leaDadr(Core& c, uint16_t) { c.s.ea = fetch(c); }

// INC/DEC [EA]: the add/subtract flags with b = 1, but C is kept.
template <bool kInc>
void incDec(Core& c, uint16_t) {
    const uint32_t a = dataAddress(c, c.s.ea);
    const uint8_t keptC = c.s.psw & kPswC;
    const unsigned v = read8(c, a);
    const unsigned r = kInc ? addFlags<8>(c.s, v, 1, 0) : subFlags<8>(c.s, v, 1, 0);
    c.s.psw = static_cast<uint8_t>((c.s.psw & ~kPswC) | keptC);
    write8(c, a, static_cast<uint8_t>(r));
}

enum class BitOp { Set, Test, Reset };

// Z is 1 when the bit was 0 before the instruction.
template <BitOp kOp>
void bitMemory(Core& c, uint16_t w) {
    const uint32_t a = dataAddress(c, fetch(c));
    const unsigned mask = 1u << ((w >> 4) & 7);
    const uint8_t v = read8(c, a);
    c.s.psw = static_cast<uint8_t>((c.s.psw & ~kPswZ) | ((v & mask) ? 0 : kPswZ));
    if (kOp == BitOp::Set) write8(c, a, static_cast<uint8_t>(v | mask));
    if (kOp == BitOp::Reset) write8(c, a, static_cast<uint8_t>(v & ~mask));
}

inline bool isPrefix(uint16_t w) {
    return (w & 0xFF00) == 0xE300 || (w & 0xFF0F) == 0x900F || w == 0xFE9F;
}

inline void applyPrefix(CpuState& s, uint16_t w) {
    if ((w & 0xFF00) == 0xE300)
        s.dsr = static_cast<uint8_t>(w);
    else if ((w & 0xFF0F) == 0x900F)
        s.dsr = s.r[regM(w)];
}

// A prefix and the instruction after it run as one: no interrupt is taken
// between them (R). Further prefixes in a row only update DSR; a prefix in
// front of an instruction without a memory operand only writes DSR (A).
void runPrefixed(Core& c) {
    uint16_t next = fetch(c);
    if (isPrefix(next)) [[unlikely]] {
        for (unsigned i = 0; isPrefix(next) && i < 64; ++i) {
            applyPrefix(c.s, next);
            next = fetch(c);
        }
        if (isPrefix(next)) {  // a long run of prefixes: go on with it next time
            c.s.pc = static_cast<uint16_t>(c.s.pc - 2);
            return;
        }
    }
    c.segment = c.s.dsr;
    dispatchTable()[next](c, next);
    c.segment = 0;
}

// #seg: (E3xx), Rm: (90mF) and DSR: (FE9F).
void prefixImm(Core& c, uint16_t w) {
    c.s.dsr = static_cast<uint8_t>(w);
    runPrefixed(c);
}
void prefixReg(Core& c, uint16_t w) {
    c.s.dsr = c.s.r[regM(w)];
    runPrefixed(c);
}
void prefixDsr(Core& c, uint16_t) { runPrefixed(c); }

}  // namespace

void addLoadStoreHandlers(HandlerTable& t) {
    auto set = [&t](Op op, Handler h) { t[static_cast<size_t>(op)] = h; };
    set(Op::LRInd, transfer<Mode::Ind, 1, false>);
    set(Op::StRInd, transfer<Mode::Ind, 1, true>);
    set(Op::LRDisp16, transfer<Mode::Disp16, 1, false>);
    set(Op::StRDisp16, transfer<Mode::Disp16, 1, true>);
    set(Op::LRDadr, transfer<Mode::Dadr, 1, false>);
    set(Op::StRDadr, transfer<Mode::Dadr, 1, true>);
    set(Op::LREa, transfer<Mode::Ea, 1, false>);
    set(Op::StREa, transfer<Mode::Ea, 1, true>);
    set(Op::LREaInc, transfer<Mode::EaInc, 1, false>);
    set(Op::StREaInc, transfer<Mode::EaInc, 1, true>);
    set(Op::LRBp, transfer<Mode::Bp, 1, false>);
    set(Op::LRFp, transfer<Mode::Fp, 1, false>);
    set(Op::StRBp, transfer<Mode::Bp, 1, true>);
    set(Op::StRFp, transfer<Mode::Fp, 1, true>);
    set(Op::LERInd, transfer<Mode::Ind, 2, false>);
    set(Op::StERInd, transfer<Mode::Ind, 2, true>);
    set(Op::LERDisp16, transfer<Mode::Disp16, 2, false>);
    set(Op::StERDisp16, transfer<Mode::Disp16, 2, true>);
    set(Op::LERDadr, transfer<Mode::Dadr, 2, false>);
    set(Op::StERDadr, transfer<Mode::Dadr, 2, true>);
    set(Op::LEREa, transfer<Mode::Ea, 2, false>);
    set(Op::StEREa, transfer<Mode::Ea, 2, true>);
    set(Op::LEREaInc, transfer<Mode::EaInc, 2, false>);
    set(Op::StEREaInc, transfer<Mode::EaInc, 2, true>);
    set(Op::LERBp, transfer<Mode::Bp, 2, false>);
    set(Op::LERFp, transfer<Mode::Fp, 2, false>);
    set(Op::StERBp, transfer<Mode::Bp, 2, true>);
    set(Op::StERFp, transfer<Mode::Fp, 2, true>);
    set(Op::LXREa, transfer<Mode::Ea, 4, false>);
    set(Op::StXREa, transfer<Mode::Ea, 4, true>);
    set(Op::LXREaInc, transfer<Mode::EaInc, 4, false>);
    set(Op::StXREaInc, transfer<Mode::EaInc, 4, true>);
    set(Op::LQREa, transfer<Mode::Ea, 8, false>);
    set(Op::StQREa, transfer<Mode::Ea, 8, true>);
    set(Op::LQREaInc, transfer<Mode::EaInc, 8, false>);
    set(Op::StQREaInc, transfer<Mode::EaInc, 8, true>);
    set(Op::LeaInd, leaInd);
    set(Op::LeaDisp16, leaDisp16);
    set(Op::LeaDadr, leaDadr);
    set(Op::IncEa, incDec<true>);
    set(Op::DecEa, incDec<false>);
    set(Op::SbD, bitMemory<BitOp::Set>);
    set(Op::TbD, bitMemory<BitOp::Test>);
    set(Op::RbD, bitMemory<BitOp::Reset>);
    set(Op::PrefixImm, prefixImm);
    set(Op::PrefixReg, prefixReg);
    set(Op::PrefixDsr, prefixDsr);
}

}  // namespace simu8
