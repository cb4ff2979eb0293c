// Control registers (SP, PSW and the backup registers of the current
// exception level), PSW bit instructions and bit operations on registers.
#include "simu8/src/core/Access.h"
#include "simu8/src/core/Threaded.h"

namespace kv::simu8 {
namespace {

using u8::Op;

// SP stays even: every write clears bit 0 (A).
void addSp(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.s.sp = static_cast<uint16_t>(c.s.sp + d->imm) & 0xFFFE;
    SIMU8_TAIL_CALL return next<1>(c, d, bus, cx, zs);
}
void movSpEr(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.s.sp = wordReg(c.s, d->m) & 0xFFFE;
    SIMU8_TAIL_CALL return next<1>(c, d, bus, cx, zs);
}
void movErSp(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    setWordReg(c.s, d->n, c.s.sp);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, cx, zs);
}

// Writing PSW replaces all of it, MIE and ELEVEL included: plain bodies,
// after which the run looks at attention.
void movPswR(Core& c, uint16_t w) { c.s.psw = c.s.r[regM(w)]; }
void movPswI(Core& c, uint16_t w) { c.s.psw = static_cast<uint8_t>(w); }
void movRPsw(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.s.r[d->n] = Flags{zs, cx}.toPsw(c.s.psw);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, cx, zs);
}

// The backup registers of the current ELEVEL (R); at ELEVEL 0 they read as
// 0 and writes are dropped (A).
void movEpswR(Core& c, uint16_t w) {
    if (const unsigned l = c.s.elevel()) c.s.epsw[l] = c.s.r[regM(w)];
}
void movREpsw(Core& c, uint16_t w) {
    const unsigned l = c.s.elevel();
    c.s.r[regN(w)] = l ? c.s.epsw[l] : 0;
}
// MOV ELR, ERm: the source register sits in bits 11-9.
void movElrEr(Core& c, uint16_t w) {
    if (const unsigned l = c.s.elevel()) c.s.elr[l] = c.s.er(eregN(w));
}
void movErElr(Core& c, uint16_t w) {
    const unsigned l = c.s.elevel();
    c.s.setEr(eregN(w), l ? c.s.elr[l] : 0);
}
void movEcsrR(Core& c, uint16_t w) {
    if (const unsigned l = c.s.elevel()) c.s.ecsr[l] = c.s.r[regM(w)] & 0xF;
}
void movREcsr(Core& c, uint16_t w) {
    const unsigned l = c.s.elevel();
    c.s.r[regN(w)] = l ? c.s.ecsr[l] : 0;
}

// EI takes effect for the very next instruction boundary (A): a plain body,
// so that a pending request is taken there.
void ei(Core& c, uint16_t) { c.s.psw |= kPswMIE; }
void di(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.s.psw &= static_cast<uint8_t>(~kPswMIE);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, cx, zs);
}

enum class CarryOp { Set, Reset, Complement };

template <CarryOp kOp>
void carry(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    if (kOp == CarryOp::Complement)
        f.complementC();
    else
        f.setC(kOp == CarryOp::Set);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

enum class BitOp { Set, Test, Reset };

// Z is 1 when the bit was 0 before the instruction; the bit number is in imm.
template <BitOp kOp>
void bitRegister(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    uint8_t& reg = c.s.r[d->n];
    const unsigned mask = 1u << d->imm;
    f.setZ(!(reg & mask));
    if (kOp == BitOp::Set) reg = static_cast<uint8_t>(reg | mask);
    if (kOp == BitOp::Reset) reg = static_cast<uint8_t>(reg & ~mask);
    SIMU8_TAIL_CALL return next<1>(c, d, bus, f.cx, f.zs);
}

}  // namespace

// The chip has no coprocessor: its transfer forms stay undefined.
void addControlHandlers(HandlerSets& t) {
    auto set = [&t](Op op, Handler h) { t[static_cast<size_t>(op)].plain = h; };
    // Plain bodies go on through resume(), which ends the block.
    auto body = [&t](Op op, Handler h) {
        t[static_cast<size_t>(op)] = {h, nullptr, nullptr, true};
    };
    set(Op::AddSpI, addSp);
    set(Op::MovSpER, movSpEr);
    set(Op::MovERSp, movErSp);
    body(Op::MovPswR, generic<movPswR>);
    body(Op::MovPswI, generic<movPswI>);
    set(Op::MovRPsw, movRPsw);
    body(Op::MovEpswR, generic<movEpswR>);
    body(Op::MovREpsw, generic<movREpsw>);
    body(Op::MovElrER, generic<movElrEr>);
    body(Op::MovERElr, generic<movErElr>);
    body(Op::MovEcsrR, generic<movEcsrR>);
    body(Op::MovREcsr, generic<movREcsr>);
    body(Op::Ei, generic<ei>);
    set(Op::Di, di);
    set(Op::Sc, carry<CarryOp::Set>);
    set(Op::Rc, carry<CarryOp::Reset>);
    set(Op::Cplc, carry<CarryOp::Complement>);
    set(Op::SbR, bitRegister<BitOp::Set>);
    set(Op::TbR, bitRegister<BitOp::Test>);
    set(Op::RbR, bitRegister<BitOp::Reset>);
}

}  // namespace kv::simu8
