// Byte and word arithmetic, logic, shifts, decimal adjust, MUL and DIV.
#include <utility>

#include "simu8/src/core/Access.h"
#include "simu8/src/core/AluOps.h"
#include "simu8/src/core/ByRegister.h"
#include "simu8/src/core/Threaded.h"

namespace kv::simu8 {
namespace {

using u8::Op;

template <Alu kOp, int kN = -1, int kM = -1>
void aluRR(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    aluByte<kOp>(c.s, regField<kN>(d->n), c.s.r[regField<kM>(d->m)], f);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}
template <Alu kOp, int kN = -1, int = -1>
void aluRI(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    aluByte<kOp>(c.s, regField<kN>(d->n), static_cast<unsigned>(d->imm), f);  // 0..255
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}
// By n and m for the register moves and the add, subtract and compare (the
// bulk of the firmware's register-register work), by n for the rest: a
// table by both is 256 handlers.
template <Alu kOp>
struct AluRR {
    template <int kN, int kM>
    static constexpr Handler at = aluRR<kOp, kN, kM>;
};
template <Alu kOp>
struct AluRRByN {
    template <int kN, int>
    static constexpr Handler at = aluRR<kOp, kN, -1>;
};
template <Alu kOp>
struct AluRI {
    template <int kN, int kM>
    static constexpr Handler at = aluRI<kOp, kN, kM>;
};

enum class Shift { Sll, Sllc, Srl, Srlc, Sra };

// Only C changes. A count of 0 leaves Rn and C alone (R); the continued
// shifts take their neighbour register modulo 16 (A).
template <Shift kOp>
[[gnu::always_inline]] inline void shiftByte(CpuState& s, unsigned n, unsigned count, Flags& f) {
    if (count == 0) return;
    const unsigned v = s.r[n];
    // The byte with its neighbour's bits beside it, shifted so that the
    // last bit out lands in bit 0 (right) or bit 8 (left); `out` has it in
    // bit 16, where the carry vector keeps C.
    unsigned r = 0;
    uint64_t out = 0;
    switch (kOp) {
        case Shift::Sll: {
            const unsigned w = v << count;
            out = uint64_t{w} << 8;
            r = w;
            break;
        }
        case Shift::Sllc: {
            const unsigned w = (v << 8 | s.r[(n - 1) & 0xF]) << count;
            out = w;
            r = w >> 8;
            break;
        }
        case Shift::Srl:
        case Shift::Srlc: {
            unsigned x = v;
            if (kOp == Shift::Srlc) x |= static_cast<unsigned>(s.r[(n + 1) & 0xF]) << 8;
            const unsigned w = (x << 1) >> count;
            out = uint64_t{w} << 16;
            r = w >> 1;
            break;
        }
        case Shift::Sra: {
            const int w = (static_cast<int8_t>(v) * 2) >> count;
            out = uint64_t{static_cast<unsigned>(w)} << 16;
            r = static_cast<unsigned>(w >> 1);
            break;
        }
    }
    s.r[n] = static_cast<uint8_t>(r);
    f.setCFromBit16(out);
}

// The register form counts with bits 2-0 of Rm (R).
template <Shift kOp>
void shiftRR(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    shiftByte<kOp>(c.s, d->n, c.s.r[d->m] & 7, f);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}
template <Shift kOp>
void shiftRI(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    shiftByte<kOp>(c.s, d->n, static_cast<unsigned>(d->imm), f);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

// The immediate forms, one handler per count and register (picked by the
// decoder): the count needs no register, a count of 0 no test, and the
// register (and its neighbour) no field.
template <Shift kOp, unsigned kCount, int kN>
void shiftBy(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    shiftByte<kOp>(c.s, kN, kCount, f);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

// [count][n]
template <Shift kOp, size_t... kI>
constexpr std::array<std::array<Handler, 16>, 8> shiftsBy(std::index_sequence<kI...>) {
    std::array<std::array<Handler, 16>, 8> t{};
    ((t[kI / 16][kI % 16] = shiftBy<kOp, kI / 16, static_cast<int>(kI % 16)>), ...);
    return t;
}

template <Shift kOp>
constexpr std::array<std::array<Handler, 16>, 8> kShiftsBy =
    shiftsBy<kOp>(std::make_index_sequence<8 * 16>());

// Decimal adjust after a byte add (DAA) or subtract (DAS). HC is the carry
// or borrow out of bit 3 of the adjustment itself (A); OV is unchanged.
// Every outcome is worked out at compile time, indexed by the byte with HC
// (bit 8) and C (bit 12) where the carry vector has them shifted right by 4,
// so that the index takes a shift, a mask and an OR. Each entry holds the
// adjusted byte and the new carry vector's bits 16 (C), 15 (C XOR the old C:
// the handler puts in the old bit 15, which keeps OV) and 12 (HC). Only four
// blocks of 256 are ever read.
constexpr unsigned kAdjustHalf = 0x100, kAdjustCarry = 0x1000;

template <bool kAdd>
constexpr std::array<uint32_t, 0x1200> decimalAdjustTable() {
    std::array<uint32_t, 0x1200> table{};
    for (unsigned i = 0; i < 1024; ++i) {
        const unsigned v = i & 0xFF;
        const bool c = i & 0x100, halfCarry = i & 0x200;
        unsigned adj = 0;
        if (halfCarry || (v & 0xF) > 9) adj |= 0x06;
        if (c || v > 0x99) adj |= 0x60;
        const unsigned r = (kAdd ? v + adj : v - adj) & 0xFF;
        const bool hc = kAdd ? (v & 0xF) + (adj & 0xF) > 0xF : (v & 0xF) < (adj & 0xF);
        const bool carry = adj & 0x60;
        table[v | (c ? kAdjustCarry : 0) | (halfCarry ? kAdjustHalf : 0)] =
            r | (carry ? Flags::kCarry : 0) | (carry != c ? 0x8000 : 0) | (hc ? Flags::kHalf : 0);
    }
    return table;
}

// One table per direction, shared by the handlers of every register.
template <bool kAdd>
constexpr std::array<uint32_t, 0x1200> kDecimalAdjust = decimalAdjustTable<kAdd>();

template <bool kAdd, int kN = -1, int = -1>
void decimalAdjust(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t) {
    uint8_t& reg = c.s.r[regField<kN>(d->n)];
    const uint32_t e = kDecimalAdjust<kAdd>[reg | (cx >> 4 & (kAdjustCarry | kAdjustHalf))];
    reg = static_cast<uint8_t>(e);
    // Bit 15 becomes new C XOR old C XOR old bit 15: new C XOR old OV. The
    // byte in bits 7-0 goes along: no flag is read from there.
    Flags f;
    f.setByte(e);
    f.cx = e ^ (cx & 0x8000);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

template <bool kAdd>
struct DecimalAdjust {
    template <int kN, int kM>
    static constexpr Handler at = decimalAdjust<kAdd, kN, kM>;
};

void neg(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    const unsigned a = c.s.r[d->n], r = 0u - a;
    f.setByteArith(0, a, r);
    c.s.r[d->n] = static_cast<uint8_t>(r);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

// EXTBW ERn: n sits in bits 7-4 (and n + 1 in bits 11-8).
void extbw(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    const unsigned n = d->m;
    c.s.r[n + 1] = (c.s.r[n] & 0x80) ? 0xFF : 0x00;
    f.setWord(wordReg(c.s, n));
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

template <int kN = -1, int kM = -1>
void movERR(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    const uint16_t v = wordReg(c.s, regField<kM>(d->m));
    setWordReg(c.s, regField<kN>(d->n), v);
    f.setWord(v);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}
template <int kN = -1, int = -1>
void movERI(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    const auto v = static_cast<uint16_t>(d->imm);
    setWordReg(c.s, regField<kN>(d->n), v);
    f.setWord(v);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

template <int kN = -1, int kM = -1>
void addERR(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    wordArith<true, true>(c.s, regField<kN>(d->n), wordReg(c.s, regField<kM>(d->m)), f);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}
template <int kN = -1, int kM = -1>
void cmpERR(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    wordArith<false, false>(c.s, regField<kN>(d->n), wordReg(c.s, regField<kM>(d->m)), f);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}
template <int kN = -1, int = -1>
void addERI(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    wordArith<true, true>(c.s, regField<kN>(d->n), static_cast<uint16_t>(d->imm), f);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

// Both operands are read before anything is written, so m may overlap ERn (A).
template <int kN = -1, int kM = -1>
void mul(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    const unsigned n = regField<kN>(d->n);
    const unsigned product = static_cast<unsigned>(c.s.r[n]) * c.s.r[regField<kM>(d->m)];
    setWordReg(c.s, n, static_cast<uint16_t>(product));
    f.setZOf(product);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

// Division by zero sets C (R) and leaves ERn = FFFFh, Rm = old Rn, Z = 0 (A).
// ERn is written before Rm when they overlap (A).
[[gnu::noinline]] void divideByZero(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    CpuState& s = c.s;
    const uint8_t low = s.r[d->n];
    setWordReg(s, d->n, 0xFFFF);
    s.r[d->m] = low;
    f.setC(true);
    f.setZ(false);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

// C = 0 with OV kept, Z of the quotient, S kept.
template <int kN = -1, int kM = -1>
void div(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    CpuState& s = c.s;
    const unsigned n = regField<kN>(d->n), m = regField<kM>(d->m);
    const unsigned divisor = s.r[m];
    if (divisor == 0) [[unlikely]]
        SIMU8_TAIL_CALL return divideByZero(c, d, bus, cx, zs);
    const unsigned dividend = wordReg(s, n);
    const unsigned q = dividend / divisor, rem = dividend % divisor;
    setWordReg(s, n, static_cast<uint16_t>(q));
    s.r[m] = static_cast<uint8_t>(rem);
    // Bit 15 takes OV (bit 15 XOR bit 16) before C goes.
    Flags f{zs, (cx ^ (cx >> 1 & 0x8000)) & ~Flags::kCarry};
    f.setZOf(q);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

// The word forms and MUL/DIV as ByRegister.h wants them.
#define SIMU8_BY_REGISTERS(Name, handler)              \
    struct Name {                                      \
        template <int kN, int kM>                      \
        static constexpr Handler at = handler<kN, kM>; \
    }
SIMU8_BY_REGISTERS(MovERR, movERR);
SIMU8_BY_REGISTERS(MovERI, movERI);
SIMU8_BY_REGISTERS(AddERR, addERR);
SIMU8_BY_REGISTERS(CmpERR, cmpERR);
SIMU8_BY_REGISTERS(AddERI, addERI);
SIMU8_BY_REGISTERS(Mul, mul);
SIMU8_BY_REGISTERS(Div, div);
#undef SIMU8_BY_REGISTERS

}  // namespace

Handler shiftByImmediate(u8::Op op, unsigned count, unsigned n) {
    count &= 7;
    n &= 15;
    switch (op) {
        case Op::SllRI:
            return kShiftsBy<Shift::Sll>[count][n];
        case Op::SllcRI:
            return kShiftsBy<Shift::Sllc>[count][n];
        case Op::SrlRI:
            return kShiftsBy<Shift::Srl>[count][n];
        case Op::SrlcRI:
            return kShiftsBy<Shift::Srlc>[count][n];
        case Op::SraRI:
            return kShiftsBy<Shift::Sra>[count][n];
        default:
            return nullptr;
    }
}

void addAluHandlers(HandlerSets& t) {
    auto set = [&t](Op op, Handler h) { t[static_cast<size_t>(op)].plain = h; };
    // n << 4 | m; kStepN, kStepM 2 for word registers.
    auto byNM = [&t](Op op, const std::array<Handler, 256>& table) {
        t[static_cast<size_t>(op)].byNM = &table;
    };
    auto byN = [&t](Op op, const std::array<Handler, 16>& table) {
        t[static_cast<size_t>(op)].byN = &table;
    };
    set(Op::MovRR, aluRR<Alu::Mov>);
    set(Op::AddRR, aluRR<Alu::Add>);
    set(Op::AndRR, aluRR<Alu::And>);
    set(Op::OrRR, aluRR<Alu::Or>);
    set(Op::XorRR, aluRR<Alu::Xor>);
    set(Op::CmpcRR, aluRR<Alu::Cmpc>);
    set(Op::AddcRR, aluRR<Alu::Addc>);
    set(Op::CmpRR, aluRR<Alu::Cmp>);
    set(Op::SubRR, aluRR<Alu::Sub>);
    set(Op::SubcRR, aluRR<Alu::Subc>);
    byNM(Op::MovRR, kByNM<AluRR<Alu::Mov>>);
    byNM(Op::AddRR, kByNM<AluRR<Alu::Add>>);
    byN(Op::AndRR, kByN<AluRRByN<Alu::And>>);
    byN(Op::OrRR, kByN<AluRRByN<Alu::Or>>);
    byN(Op::XorRR, kByN<AluRRByN<Alu::Xor>>);
    byN(Op::CmpcRR, kByN<AluRRByN<Alu::Cmpc>>);
    byN(Op::AddcRR, kByN<AluRRByN<Alu::Addc>>);
    byNM(Op::CmpRR, kByNM<AluRR<Alu::Cmp>>);
    byNM(Op::SubRR, kByNM<AluRR<Alu::Sub>>);
    byN(Op::SubcRR, kByN<AluRRByN<Alu::Subc>>);
    set(Op::MovRI, aluRI<Alu::Mov>);
    set(Op::AddRI, aluRI<Alu::Add>);
    set(Op::AndRI, aluRI<Alu::And>);
    set(Op::OrRI, aluRI<Alu::Or>);
    set(Op::XorRI, aluRI<Alu::Xor>);
    set(Op::CmpcRI, aluRI<Alu::Cmpc>);
    set(Op::AddcRI, aluRI<Alu::Addc>);
    set(Op::CmpRI, aluRI<Alu::Cmp>);
    byN(Op::MovRI, kByN<AluRI<Alu::Mov>>);
    byN(Op::AddRI, kByN<AluRI<Alu::Add>>);
    byN(Op::AndRI, kByN<AluRI<Alu::And>>);
    byN(Op::OrRI, kByN<AluRI<Alu::Or>>);
    byN(Op::XorRI, kByN<AluRI<Alu::Xor>>);
    byN(Op::CmpcRI, kByN<AluRI<Alu::Cmpc>>);
    byN(Op::AddcRI, kByN<AluRI<Alu::Addc>>);
    byN(Op::CmpRI, kByN<AluRI<Alu::Cmp>>);
    set(Op::SllRR, shiftRR<Shift::Sll>);
    set(Op::SllcRR, shiftRR<Shift::Sllc>);
    set(Op::SrlRR, shiftRR<Shift::Srl>);
    set(Op::SrlcRR, shiftRR<Shift::Srlc>);
    set(Op::SraRR, shiftRR<Shift::Sra>);
    set(Op::SllRI, shiftRI<Shift::Sll>);
    set(Op::SllcRI, shiftRI<Shift::Sllc>);
    set(Op::SrlRI, shiftRI<Shift::Srl>);
    set(Op::SrlcRI, shiftRI<Shift::Srlc>);
    set(Op::SraRI, shiftRI<Shift::Sra>);
    set(Op::Daa, decimalAdjust<true>);
    set(Op::Das, decimalAdjust<false>);
    byN(Op::Daa, kByN<DecimalAdjust<true>>);
    byN(Op::Das, kByN<DecimalAdjust<false>>);
    set(Op::Neg, neg);
    set(Op::Extbw, extbw);
    set(Op::MovERR, movERR);
    set(Op::AddERR, addERR);
    set(Op::CmpERR, cmpERR);
    set(Op::MovERI, movERI);
    set(Op::AddERI, addERI);
    set(Op::Mul, mul);
    set(Op::Div, div);
    byNM(Op::MovERR, kByNM<MovERR, 2, 2>);
    byNM(Op::AddERR, kByNM<AddERR, 2, 2>);
    byNM(Op::CmpERR, kByNM<CmpERR, 2, 2>);
    byN(Op::MovERI, kByN<MovERI, 2>);
    byN(Op::AddERI, kByN<AddERI, 2>);
    byNM(Op::Mul, kByNM<Mul, 2, 1>);
    byNM(Op::Div, kByNM<Div, 2, 1>);
}

}  // namespace kv::simu8
