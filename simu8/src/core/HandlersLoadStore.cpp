// Loads and stores in every addressing mode, LEA, INC/DEC [EA], bit
// operations on memory, and the data-segment prefixes.
#include <algorithm>
#include <type_traits>

#include "simu8/src/core/Access.h"
#include "simu8/src/core/ByRegister.h"
#include "simu8/src/core/DecodedCode.h"
#include "simu8/src/core/Threaded.h"

namespace kv::simu8 {
namespace {

using u8::Op;

enum class Mode { Ind, Disp16, Dadr, Ea, EaInc, Bp, Fp };

constexpr unsigned wordsOf(Mode m) { return m == Mode::Disp16 || m == Mode::Dadr ? 2 : 1; }

// Offset of the operand; [EA+] advances EA only once the access is done.
// The decoder keeps word-register fields even.
template <Mode kMode, int kM = -1>
inline uint16_t effectiveOffset(const CpuState& s, const Decoded* d) {
    switch (kMode) {
        case Mode::Ind:
            return wordReg(s, regField<kM>(d->m));
        case Mode::Disp16:
            return static_cast<uint16_t>(wordReg(s, regField<kM>(d->m)) + d->second);
        case Mode::Dadr:
            return d->second;
        case Mode::Ea:
        case Mode::EaInc:
            return s.ea;
        case Mode::Bp:
            return static_cast<uint16_t>(wordReg(s, 12) + d->imm);
        case Mode::Fp:
            return static_cast<uint16_t>(wordReg(s, 14) + d->imm);
    }
    return 0;
}

// byte[a + k] <-> R(n + k); word accesses ignore address bit 0 (R), and wide
// transfers move whole words from the even address, wrapping within the
// segment. This path works on every page, the device's included, after
// which the bus may want attention. Never inlined into the fast path below,
// which would then need a stack frame.
template <Mode kMode, unsigned kSize, bool kStore, bool kSegmented>
[[gnu::noinline]] void transferAnyPage(Core& c, const Decoded* d, Bus& bus, uint64_t cx,
                                       uint64_t zs) {
    CpuState& s = c.s;
    Flags f{zs, cx};
    const unsigned n = d->n;
    const uint32_t a = dataAt<kSegmented>(c, effectiveOffset<kMode>(s, d));
    if constexpr (kSize == 1) {
        if constexpr (kStore) {
            write8(c, a, s.r[n]);
        } else {
            s.r[n] = read8(c, a);
            f.setByte(s.r[n]);
        }
    } else {
        bool zero = true;
        for (unsigned k = 0; k < kSize; k += 2) {
            const uint32_t at = offsetAddress(a & ~1u, k);
            if constexpr (kStore) {
                write16(c, at, wordReg(s, n + k));
            } else {
                const uint16_t v = read16(c, at);
                setWordReg(s, n + k, v);
                zero = zero && v == 0;
            }
        }
        if constexpr (!kStore) {
            if constexpr (kSize == 2)
                f.setWord(wordReg(s, n));
            else
                f.setZS(zero, s.r[n + kSize - 1] & 0x80);
        }
    }
    if constexpr (kMode == Mode::EaInc) s.ea = static_cast<uint16_t>(s.ea + kSize);
    SIMU8_TAIL_CALL return nextLooking<wordsOf(kMode)>(c, d, bus, f.cx, f.zs);
}

// Bytes and words through the page table inline.
template <Mode kMode, unsigned kSize, bool kStore, bool kSegmented, int kN = -1, int kM = -1>
void transfer(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    static_assert(kSize <= 2);
    CpuState& s = c.s;
    Flags f{zs, cx};
    const unsigned n = regField<kN>(d->n);
    // A word ignores address bit 0 (R), which leaves its page alone. On
    // whole host words: GCC would work on 16-bit halves and widen them.
    const uint64_t a =
        materialize(uint64_t{dataAt<kSegmented>(c, effectiveOffset<kMode, kM>(s, d))});
    const uint64_t page = a >> kPageBits, at = a & (kPageSize - kSize);
    if constexpr (kStore) {
        uint8_t* p = bus.writePage[page];
        if (!p) [[unlikely]]
            SIMU8_TAIL_CALL return transferAnyPage<kMode, kSize, kStore, kSegmented>(c, d, bus, cx,
                                                                                     zs);
        std::memcpy(p + at, &s.r[n], kSize);
    } else {
        const uint8_t* p = bus.readPage[page];
        if (!p) [[unlikely]]
            SIMU8_TAIL_CALL return transferAnyPage<kMode, kSize, kStore, kSegmented>(c, d, bus, cx,
                                                                                     zs);
        if constexpr (kSize == 1) {
            s.r[n] = p[at];
            f.setByte(p[at]);
        } else {
            uint16_t v;
            std::memcpy(&v, p + at, 2);
            setWordReg(s, n, v);
            f.setWord(v);
        }
    }
    if constexpr (kMode == Mode::EaInc) s.ea = static_cast<uint16_t>(s.ea + kSize);
    SIMU8_TAIL_CALL return next<wordsOf(kMode)>(c, d, bus, f.cx, f.zs);
}

// XRn and QRn through [EA] or [EA+]: inline when the words lie in one page
// with a pointer (so they cannot wrap around the segment either).
template <Mode kMode, unsigned kSize, bool kStore, bool kSegmented>
void wideTransfer(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    static_assert(kSize == 4 || kSize == 8);
    CpuState& s = c.s;
    const uint32_t a = dataAt<kSegmented>(c, effectiveOffset<kMode>(s, d)) & ~1u;
    const uint32_t page = a >> kPageBits, at = a & (kPageSize - 1);
    if (at > kPageSize - kSize) [[unlikely]]
        SIMU8_TAIL_CALL return transferAnyPage<kMode, kSize, kStore, kSegmented>(c, d, bus, cx, zs);
    Flags f{zs, cx};
    if constexpr (kStore) {
        uint8_t* p = bus.writePage[page];
        if (!p) [[unlikely]]
            SIMU8_TAIL_CALL return transferAnyPage<kMode, kSize, kStore, kSegmented>(c, d, bus, cx,
                                                                                     zs);
        std::memcpy(p + at, &s.r[d->n], kSize);
    } else {
        const uint8_t* p = bus.readPage[page];
        if (!p) [[unlikely]]
            SIMU8_TAIL_CALL return transferAnyPage<kMode, kSize, kStore, kSegmented>(c, d, bus, cx,
                                                                                     zs);
        std::memcpy(&s.r[d->n], p + at, kSize);
        std::conditional_t<kSize == 4, uint32_t, uint64_t> v;
        std::memcpy(&v, p + at, kSize);
        f.setZS(v == 0, p[at + kSize - 1] & 0x80);
    }
    if constexpr (kMode == Mode::EaInc) s.ea = static_cast<uint16_t>(s.ea + kSize);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

void leaInd(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.s.ea = wordReg(c.s, d->m);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, cx, zs);
}
void leaDisp16(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.s.ea = static_cast<uint16_t>(wordReg(c.s, d->m) + d->second);
    SIMU8_TAIL_CALL return next<2>(c, d, bus, cx, zs);
}
void leaDadr(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.s.ea = d->second;
    SIMU8_TAIL_CALL return next<2>(c, d, bus, cx, zs);
}

// INC/DEC [EA]: the add/subtract flags with b = 1, but C is kept.
template <bool kInc>
inline uint8_t incDecByte(unsigned v, Flags& f) {
    const bool carryBefore = f.c();
    const unsigned r = kInc ? v + 1u : v - 1u;
    f.setByteArith(v, 1, r);
    f.setC(carryBefore);
    return static_cast<uint8_t>(r);
}

template <bool kInc>
void incDec(Core& c, uint16_t) {
    const uint32_t a = dataAddress(c, c.s.ea);
    Flags f = Flags::fromPsw(c.s.psw);
    const uint8_t r = incDecByte<kInc>(read8(c, a), f);
    c.s.psw = f.toPsw(c.s.psw);
    write8(c, a, r);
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

enum class PrefixKind { Imm, Reg, Dsr };

inline void applyPrefix(CpuState& s, PrefixKind kind, uint16_t w) {
    if (kind == PrefixKind::Imm)
        s.dsr = static_cast<uint8_t>(w);
    else if (kind == PrefixKind::Reg)
        s.dsr = s.r[regM(w)];
}

inline PrefixKind kindOf(const u8::InstructionForm& f) {
    return f.op == Op::PrefixImm   ? PrefixKind::Imm
           : f.op == Op::PrefixReg ? PrefixKind::Reg
                                   : PrefixKind::Dsr;
}

// The entry after a prefix, decoded; when it lies across the segment's end
// the prefix's block ended with the pair (DecodedCode::decodeBlock), so the
// rest of the block after it is charged here, and a budget that ends inside
// that block stops the run where it ends. (No local of the prefix's slow
// path has its address taken: that would keep GCC from ending it in a
// sibling call when the sanitizers keep `following` out of line.)
const Decoded* afterPrefix(DecodedCode& code, const Decoded* d, Bus& bus) {
    const Decoded* e = code.following(d);
    if (e < d) [[unlikely]] {
        const int64_t left = std::max<int64_t>(bus.countdown, 0);
        bus.countdown -= e->count - 1;
        if (bus.countdown < 0) code.plantRunStop(e, static_cast<uint64_t>(left) + 1);
    }
    return e;
}

// What the common case below leaves out: a chain of prefixes, a word that
// does not take the prefix, a word across the segment's end. Further
// prefixes in a row only update DSR; after 64 of them the run goes on at the
// next one as a new instruction.
[[gnu::noinline]] void prefixSlow(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    DecodedCode& code = c.decoded();
    const Decoded* e = afterPrefix(code, d, bus);
    uint16_t w = codeWord(c, c.s.csr, code.pcOf(e));
    const u8::InstructionForm* form = u8::decode(w);
    for (unsigned i = 0; form && form->isPrefix(); ++i) {
        if (i == 64) {
            if (--bus.countdown < 0) SIMU8_TAIL_CALL return leave(c, e, bus, cx, zs);
            SIMU8_TAIL_CALL return e->run(c, e, bus, cx, zs);
        }
        applyPrefix(c.s, kindOf(*form), w);
        e = afterPrefix(code, e, bus);
        w = codeWord(c, c.s.csr, code.pcOf(e));
        form = u8::decode(w);
    }
    if (form && form->prefixable()) {
        if (const Handler h = prefixedHandler(static_cast<uint16_t>(form->op)))
            SIMU8_TAIL_CALL return h(c, e, bus, cx, zs);
    }
    SIMU8_TAIL_CALL return e->run(c, e, bus, cx, zs);
}

}  // namespace

// The entry after a prefix at the segment's last word is the first guard,
// so the prefix is always the entry before.
void prefixSlowAfter(Core& c, const Decoded* after, Bus& bus, uint64_t cx, uint64_t zs) {
    SIMU8_TAIL_CALL return prefixSlow(c, after - 1, bus, cx, zs);
}

namespace {

// #seg: (E3xx), Rm: (90mF) and DSR: (FE9F). A prefix and the instruction
// after it run as one: no interrupt is taken between them (R). A prefix in
// front of an instruction without a memory operand only writes DSR (A).
// The decoder leaves the form of the word after the prefix in `second` when
// that word takes it, and has decoded that word's entry: the common case
// goes straight to its handler, the others through prefixSlowAfter.
template <PrefixKind kKind>
void prefix(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    if constexpr (kKind == PrefixKind::Imm) c.s.dsr = static_cast<uint8_t>(d->imm);
    if constexpr (kKind == PrefixKind::Reg) c.s.dsr = c.s.r[d->m];
    // The slot read before the entry moves on: GCC would otherwise keep both.
    const uint64_t slot = materialize(uint64_t{d->second});
    d = materialize(d + 1);
    SIMU8_TAIL_CALL return gPrefixedHandlers[slot](c, d, bus, cx, zs);
}

// INC/DEC [EA] and SB/TB/RB Dadr.b on a page with pointers for both the
// read and the write; elsewhere their plain bodies (kBody).
template <bool kInc, bool kSegmented>
void incDecThreaded(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    const uint32_t a = dataAt<kSegmented>(c, c.s.ea);
    uint8_t* p = bus.writePage[a >> kPageBits];
    if (!p || bus.readPage[a >> kPageBits] != p) [[unlikely]]
        SIMU8_TAIL_CALL return genericInBlock<incDec<kInc>, kSegmented, 1>(c, d, bus, cx, zs);
    Flags f{zs, cx};
    uint8_t& v = p[a & (kPageSize - 1)];
    v = incDecByte<kInc>(v, f);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

template <BitOp kOp, bool kSegmented>
void bitMemoryThreaded(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    const uint32_t a = dataAt<kSegmented>(c, d->second);
    const uint8_t* from = bus.readPage[a >> kPageBits];
    uint8_t* to = bus.writePage[a >> kPageBits];
    if (!from || (kOp != BitOp::Test && to != from)) [[unlikely]]
        SIMU8_TAIL_CALL return genericInBlock<bitMemory<kOp>, kSegmented, 2>(c, d, bus, cx, zs);
    Flags f{zs, cx};
    const unsigned at = a & (kPageSize - 1), mask = 1u << d->imm;
    const uint8_t v = from[at];
    f.setZ(!(v & mask));
    if (kOp == BitOp::Set) to[at] = static_cast<uint8_t>(v | mask);
    if (kOp == BitOp::Reset) to[at] = static_cast<uint8_t>(v & ~mask);
    SIMU8_TAIL_CALL return next<2>(c, d, bus, f.cx, f.zs);
}

template <bool kInc>
HandlerSet incDecs() {
    return {incDecThreaded<kInc, false>, incDecThreaded<kInc, true>, nullptr};
}
template <BitOp kOp>
HandlerSet bitMemories() {
    return {bitMemoryThreaded<kOp, false>, bitMemoryThreaded<kOp, true>, nullptr};
}

// The plain forms by their register fields: n, and m where it names the
// address register.
template <Mode kMode, unsigned kSize, bool kStore>
struct Transfer {
    template <int kN, int kM>
    static constexpr Handler at = transfer<kMode, kSize, kStore, false, kN, kM>;
};

template <Mode kMode, unsigned kSize, bool kStore>
HandlerSet transfers() {
    if constexpr (kSize <= 2) {
        using F = Transfer<kMode, kSize, kStore>;
        HandlerSet h{transfer<kMode, kSize, kStore, false>, transfer<kMode, kSize, kStore, true>};
        if constexpr (kMode == Mode::Ind || kMode == Mode::Disp16)
            h.byNM = &kByNM<F, kSize, 2>;
        else
            h.byN = &kByN<F, kSize>;
        return h;
    } else
        return {wideTransfer<kMode, kSize, kStore, false>, wideTransfer<kMode, kSize, kStore, true>,
                nullptr};
}

}  // namespace

void addLoadStoreHandlers(HandlerSets& t) {
    auto set = [&t](Op op, HandlerSet h) { t[static_cast<size_t>(op)] = h; };
    set(Op::LRInd, transfers<Mode::Ind, 1, false>());
    set(Op::StRInd, transfers<Mode::Ind, 1, true>());
    set(Op::LRDisp16, transfers<Mode::Disp16, 1, false>());
    set(Op::StRDisp16, transfers<Mode::Disp16, 1, true>());
    set(Op::LRDadr, transfers<Mode::Dadr, 1, false>());
    set(Op::StRDadr, transfers<Mode::Dadr, 1, true>());
    set(Op::LREa, transfers<Mode::Ea, 1, false>());
    set(Op::StREa, transfers<Mode::Ea, 1, true>());
    set(Op::LREaInc, transfers<Mode::EaInc, 1, false>());
    set(Op::StREaInc, transfers<Mode::EaInc, 1, true>());
    set(Op::LRBp, transfers<Mode::Bp, 1, false>());
    set(Op::LRFp, transfers<Mode::Fp, 1, false>());
    set(Op::StRBp, transfers<Mode::Bp, 1, true>());
    set(Op::StRFp, transfers<Mode::Fp, 1, true>());
    set(Op::LERInd, transfers<Mode::Ind, 2, false>());
    set(Op::StERInd, transfers<Mode::Ind, 2, true>());
    set(Op::LERDisp16, transfers<Mode::Disp16, 2, false>());
    set(Op::StERDisp16, transfers<Mode::Disp16, 2, true>());
    set(Op::LERDadr, transfers<Mode::Dadr, 2, false>());
    set(Op::StERDadr, transfers<Mode::Dadr, 2, true>());
    set(Op::LEREa, transfers<Mode::Ea, 2, false>());
    set(Op::StEREa, transfers<Mode::Ea, 2, true>());
    set(Op::LEREaInc, transfers<Mode::EaInc, 2, false>());
    set(Op::StEREaInc, transfers<Mode::EaInc, 2, true>());
    set(Op::LERBp, transfers<Mode::Bp, 2, false>());
    set(Op::LERFp, transfers<Mode::Fp, 2, false>());
    set(Op::StERBp, transfers<Mode::Bp, 2, true>());
    set(Op::StERFp, transfers<Mode::Fp, 2, true>());
    set(Op::LXREa, transfers<Mode::Ea, 4, false>());
    set(Op::StXREa, transfers<Mode::Ea, 4, true>());
    set(Op::LXREaInc, transfers<Mode::EaInc, 4, false>());
    set(Op::StXREaInc, transfers<Mode::EaInc, 4, true>());
    set(Op::LQREa, transfers<Mode::Ea, 8, false>());
    set(Op::StQREa, transfers<Mode::Ea, 8, true>());
    set(Op::LQREaInc, transfers<Mode::EaInc, 8, false>());
    set(Op::StQREaInc, transfers<Mode::EaInc, 8, true>());
    set(Op::LeaInd, {leaInd});
    set(Op::LeaDisp16, {leaDisp16});
    set(Op::LeaDadr, {leaDadr});
    set(Op::IncEa, incDecs<true>());
    set(Op::DecEa, incDecs<false>());
    set(Op::SbD, bitMemories<BitOp::Set>());
    set(Op::TbD, bitMemories<BitOp::Test>());
    set(Op::RbD, bitMemories<BitOp::Reset>());
    set(Op::PrefixImm, {prefix<PrefixKind::Imm>});
    set(Op::PrefixReg, {prefix<PrefixKind::Reg>});
    set(Op::PrefixDsr, {prefix<PrefixKind::Dsr>});
}

}  // namespace kv::simu8
