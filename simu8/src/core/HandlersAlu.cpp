// Byte and word arithmetic, logic, shifts, decimal adjust, MUL and DIV.
#include "Access.h"

namespace simu8 {
namespace {

using u8::Op;

enum class Alu { Mov, Add, And, Or, Xor, Cmpc, Addc, Cmp, Sub, Subc };

template <Alu kOp>
inline void aluByte(Core& c, unsigned n, unsigned b) {
    CpuState& s = c.s;
    const unsigned a = s.r[n];
    switch (kOp) {
        case Alu::Mov:
            s.r[n] = static_cast<uint8_t>(b);
            setZS8(s, b);
            break;
        case Alu::And:
            s.r[n] = static_cast<uint8_t>(a & b);
            setZS8(s, a & b);
            break;
        case Alu::Or:
            s.r[n] = static_cast<uint8_t>(a | b);
            setZS8(s, a | b);
            break;
        case Alu::Xor:
            s.r[n] = static_cast<uint8_t>(a ^ b);
            setZS8(s, a ^ b);
            break;
        case Alu::Add:
            s.r[n] = static_cast<uint8_t>(addFlags<8>(s, a, b, 0));
            break;
        case Alu::Addc:
            s.r[n] = static_cast<uint8_t>(addFlags<8>(s, a, b, carry(s), true));
            break;
        case Alu::Sub:
            s.r[n] = static_cast<uint8_t>(subFlags<8>(s, a, b, 0));
            break;
        case Alu::Subc:
            s.r[n] = static_cast<uint8_t>(subFlags<8>(s, a, b, carry(s), true));
            break;
        case Alu::Cmp:
            subFlags<8>(s, a, b, 0);
            break;
        case Alu::Cmpc:
            subFlags<8>(s, a, b, carry(s), true);
            break;
    }
}

template <Alu kOp>
void aluRR(Core& c, uint16_t w) {
    aluByte<kOp>(c, regN(w), c.s.r[regM(w)]);
}
template <Alu kOp>
void aluRI(Core& c, uint16_t w) {
    aluByte<kOp>(c, regN(w), w & 0xFF);
}

enum class Shift { Sll, Sllc, Srl, Srlc, Sra };

// Only C changes. A count of 0 leaves Rn and C alone (R); the continued
// shifts take their neighbour register modulo 16 (A).
template <Shift kOp>
inline void shiftByte(CpuState& s, unsigned n, unsigned count) {
    if (count == 0) return;
    const unsigned v = s.r[n];
    unsigned r = 0, out = 0;
    switch (kOp) {
        case Shift::Sll:
        case Shift::Sllc:
            out = (v >> (8 - count)) & 1;
            r = v << count;
            if (kOp == Shift::Sllc) r |= s.r[(n - 1) & 0xF] >> (8 - count);
            break;
        case Shift::Srl:
        case Shift::Srlc:
            out = (v >> (count - 1)) & 1;
            r = v >> count;
            if (kOp == Shift::Srlc) r |= static_cast<unsigned>(s.r[(n + 1) & 0xF]) << (8 - count);
            break;
        case Shift::Sra:
            out = (v >> (count - 1)) & 1;
            r = static_cast<unsigned>(static_cast<int8_t>(v) >> count);
            break;
    }
    s.r[n] = static_cast<uint8_t>(r);
    s.psw = static_cast<uint8_t>((s.psw & ~kPswC) | (out ? kPswC : 0));
}

// The register form counts with bits 2-0 of Rm (R).
template <Shift kOp>
void shiftRR(Core& c, uint16_t w) {
    shiftByte<kOp>(c.s, regN(w), c.s.r[regM(w)] & 7);
}
template <Shift kOp>
void shiftRI(Core& c, uint16_t w) {
    shiftByte<kOp>(c.s, regN(w), (w >> 4) & 7);
}

// Decimal adjust after a byte add (DAA) or subtract (DAS). HC is the carry
// or borrow out of bit 3 of the adjustment itself (A); OV is unchanged.
// Every outcome is worked out at compile time: 1024 entries indexed by the
// byte, C (bit 8) and HC (bit 9), each the adjusted byte and, in the high
// byte, the new C, HC, Z and S in their PSW places.
inline constexpr uint8_t kAdjustFlags = kPswC | kPswHC | kPswZ | kPswS;

template <bool kAdd>
constexpr std::array<uint16_t, 1024> decimalAdjustTable() {
    std::array<uint16_t, 1024> table{};
    for (unsigned i = 0; i < table.size(); ++i) {
        const unsigned v = i & 0xFF;
        const bool c = i & 0x100, halfCarry = i & 0x200;
        unsigned adj = 0;
        if (halfCarry || (v & 0xF) > 9) adj |= 0x06;
        if (c || v > 0x99) adj |= 0x60;
        const unsigned r = (kAdd ? v + adj : v - adj) & 0xFF;
        const bool hc = kAdd ? (v & 0xF) + (adj & 0xF) > 0xF : (v & 0xF) < (adj & 0xF);
        const unsigned flags = ((adj & 0x60) ? kPswC : 0) | (hc ? kPswHC : 0) |
                               (r == 0 ? kPswZ : 0) | (r & 0x80 ? kPswS : 0);
        table[i] = static_cast<uint16_t>(r | flags << 8);
    }
    return table;
}

template <bool kAdd>
void decimalAdjust(Core& c, uint16_t w) {
    static constexpr std::array<uint16_t, 1024> kTable = decimalAdjustTable<kAdd>();
    CpuState& s = c.s;
    const unsigned n = regN(w);
    const uint16_t e = kTable[s.r[n] | (s.psw & kPswC) << 1 | (s.psw & kPswHC) << 7];
    s.r[n] = static_cast<uint8_t>(e);
    s.psw = static_cast<uint8_t>((s.psw & ~kAdjustFlags) | e >> 8);
}

void neg(Core& c, uint16_t w) {
    const unsigned n = regN(w);
    c.s.r[n] = static_cast<uint8_t>(subFlags<8>(c.s, 0, c.s.r[n], 0));
}

void extbw(Core& c, uint16_t w) {
    const unsigned n = eregM(w);
    c.s.r[n + 1] = (c.s.r[n] & 0x80) ? 0xFF : 0x00;
    setZS16(c.s, c.s.er(n));
}

void movERR(Core& c, uint16_t w) {
    const uint16_t v = c.s.er(eregM(w));
    c.s.setEr(eregN(w), v);
    setZS16(c.s, v);
}
void addERR(Core& c, uint16_t w) {
    const unsigned n = eregN(w);
    c.s.setEr(n, static_cast<uint16_t>(addFlags<16>(c.s, c.s.er(n), c.s.er(eregM(w)), 0)));
}
void cmpERR(Core& c, uint16_t w) { subFlags<16>(c.s, c.s.er(eregN(w)), c.s.er(eregM(w)), 0); }

inline unsigned sext7(uint16_t w) { return static_cast<uint16_t>(u8::simm7(w)); }

void movERI(Core& c, uint16_t w) {
    const unsigned v = sext7(w);
    c.s.setEr(eregN(w), static_cast<uint16_t>(v));
    setZS16(c.s, v);
}
void addERI(Core& c, uint16_t w) {
    const unsigned n = eregN(w);
    c.s.setEr(n, static_cast<uint16_t>(addFlags<16>(c.s, c.s.er(n), sext7(w), 0)));
}

// Both operands are read before anything is written, so m may overlap ERn (A).
void mul(Core& c, uint16_t w) {
    const unsigned n = eregN(w);
    const unsigned product = static_cast<unsigned>(c.s.r[n]) * c.s.r[regM(w)];
    c.s.setEr(n, static_cast<uint16_t>(product));
    c.s.psw = static_cast<uint8_t>((c.s.psw & ~kPswZ) | (product == 0 ? kPswZ : 0));
}

// Division by zero sets C (R) and leaves ERn = FFFFh, Rm = old Rn, Z = 0 (A).
// ERn is written before Rm when they overlap (A).
void div(Core& c, uint16_t w) {
    CpuState& s = c.s;
    const unsigned n = eregN(w), m = regM(w);
    const unsigned dividend = s.er(n), divisor = s.r[m];
    uint8_t f = s.psw & static_cast<uint8_t>(~(kPswC | kPswZ));
    if (divisor == 0) {
        const uint8_t low = s.r[n];
        s.setEr(n, 0xFFFF);
        s.r[m] = low;
        f |= kPswC;
    } else {
        const unsigned q = dividend / divisor, rem = dividend % divisor;
        s.setEr(n, static_cast<uint16_t>(q));
        s.r[m] = static_cast<uint8_t>(rem);
        if (q == 0) f |= kPswZ;
    }
    s.psw = f;
}

}  // namespace

void addAluHandlers(HandlerTable& t) {
    auto set = [&t](Op op, Handler h) { t[static_cast<size_t>(op)] = h; };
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
    set(Op::MovRI, aluRI<Alu::Mov>);
    set(Op::AddRI, aluRI<Alu::Add>);
    set(Op::AndRI, aluRI<Alu::And>);
    set(Op::OrRI, aluRI<Alu::Or>);
    set(Op::XorRI, aluRI<Alu::Xor>);
    set(Op::CmpcRI, aluRI<Alu::Cmpc>);
    set(Op::AddcRI, aluRI<Alu::Addc>);
    set(Op::CmpRI, aluRI<Alu::Cmp>);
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
    set(Op::Neg, neg);
    set(Op::Extbw, extbw);
    set(Op::MovERR, movERR);
    set(Op::AddERR, addERR);
    set(Op::CmpERR, cmpERR);
    set(Op::MovERI, movERI);
    set(Op::AddERI, addERI);
    set(Op::Mul, mul);
    set(Op::Div, div);
}

}  // namespace simu8
