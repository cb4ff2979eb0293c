// Control registers (SP, PSW and the backup registers of the current
// exception level), PSW bit instructions and bit operations on registers.
#include "Access.h"
#include "Threaded.h"

namespace simu8 {
namespace {

using u8::Op;

// SP stays even: every write clears bit 0 (A).
void addSp(Core& c, uint16_t w) { c.s.sp = static_cast<uint16_t>(c.s.sp + u8::simm8(w)) & 0xFFFE; }
void movSpEr(Core& c, uint16_t w) { c.s.sp = c.s.er(eregM(w)) & 0xFFFE; }
void movErSp(Core& c, uint16_t w) { c.s.setEr(eregN(w), c.s.sp); }

// Writing PSW replaces all of it, MIE and ELEVEL included.
void movPswR(Core& c, uint16_t w) { c.s.psw = c.s.r[regM(w)]; }
void movPswI(Core& c, uint16_t w) { c.s.psw = static_cast<uint8_t>(w); }
void movRPsw(Core& c, uint16_t w) { c.s.r[regN(w)] = c.s.psw; }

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

// EI takes effect for the very next instruction boundary (A).
void ei(Core& c, uint16_t) { c.s.psw |= kPswMIE; }
void di(Core& c, uint16_t) { c.s.psw &= static_cast<uint8_t>(~kPswMIE); }
void sc(Core& c, uint16_t) { c.s.psw |= kPswC; }
void rc(Core& c, uint16_t) { c.s.psw &= static_cast<uint8_t>(~kPswC); }
void cplc(Core& c, uint16_t) { c.s.psw ^= kPswC; }

enum class BitOp { Set, Test, Reset };

// Z is 1 when the bit was 0 before the instruction.
template <BitOp kOp>
void bitRegister(Core& c, uint16_t w) {
    uint8_t& reg = c.s.r[regN(w)];
    const unsigned mask = 1u << ((w >> 4) & 7);
    c.s.psw = static_cast<uint8_t>((c.s.psw & ~kPswZ) | ((reg & mask) ? 0 : kPswZ));
    if (kOp == BitOp::Set) reg = static_cast<uint8_t>(reg | mask);
    if (kOp == BitOp::Reset) reg = static_cast<uint8_t>(reg & ~mask);
}

}  // namespace

// All of them work on CpuState as plain bodies: they are rare, and several
// change MIE or ELEVEL, after which the run must look at attention again.
// The chip has no coprocessor: its transfer forms stay undefined.
void addControlHandlers(HandlerSets& t) {
    auto set = [&t](Op op, Handler h) { t[static_cast<size_t>(op)].plain = h; };
    set(Op::AddSpI, generic<addSp>);
    set(Op::MovSpER, generic<movSpEr>);
    set(Op::MovERSp, generic<movErSp>);
    set(Op::MovPswR, generic<movPswR>);
    set(Op::MovPswI, generic<movPswI>);
    set(Op::MovRPsw, generic<movRPsw>);
    set(Op::MovEpswR, generic<movEpswR>);
    set(Op::MovREpsw, generic<movREpsw>);
    set(Op::MovElrER, generic<movElrEr>);
    set(Op::MovERElr, generic<movErElr>);
    set(Op::MovEcsrR, generic<movEcsrR>);
    set(Op::MovREcsr, generic<movREcsr>);
    set(Op::Ei, generic<ei>);
    set(Op::Di, generic<di>);
    set(Op::Sc, generic<sc>);
    set(Op::Rc, generic<rc>);
    set(Op::Cplc, generic<cplc>);
    set(Op::SbR, generic<bitRegister<BitOp::Set>>);
    set(Op::TbR, generic<bitRegister<BitOp::Test>>);
    set(Op::RbR, generic<bitRegister<BitOp::Reset>>);
}

}  // namespace simu8
