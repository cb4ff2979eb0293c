// Branches, calls, returns, software interrupts and BRK.
#include "Access.h"

namespace simu8 {
namespace {

using u8::Op;

// Condition tests on the flags (R); codes 0..14 in table order.
template <unsigned kCond>
inline bool conditionHolds(uint8_t psw) {
    const bool c = psw & kPswC, z = psw & kPswZ, s = psw & kPswS, ov = psw & kPswOV;
    switch (kCond) {
        case 0:
            return !c;
        case 1:
            return c;
        case 2:
            return !c && !z;
        case 3:
            return c || z;
        case 4:
            return s == ov;
        case 5:
            return s != ov;
        case 6:
            return s == ov && !z;
        case 7:
            return s != ov || z;
        case 8:
            return !z;
        case 9:
            return z;
        case 10:
            return !ov;
        case 11:
            return ov;
        case 12:
            return !s;
        case 13:
            return s;
        default:
            return true;
    }
}

template <unsigned kCond>
void branchIf(Core& c, uint16_t w) {
    if (conditionHolds<kCond>(c.s.psw)) c.s.pc = static_cast<uint16_t>(c.s.pc + 2 * u8::simm8(w));
}

// Bit 0 of every target is ignored (A). The segment field of B/BL Cadr only
// counts in the large model (R).
void branchFar(Core& c, uint16_t w) {
    const uint16_t target = fetch(c);
    c.s.pc = target & 0xFFFE;
    if (c.options.largeModel) c.s.csr = static_cast<uint8_t>(regN(w));
}

void callFar(Core& c, uint16_t w) {
    const uint16_t target = fetch(c);
    c.s.lr = c.s.pc;
    if (c.options.largeModel) {
        c.s.lcsr = c.s.csr;
        c.s.csr = static_cast<uint8_t>(regN(w));
    }
    c.s.pc = target & 0xFFFE;
}

void branchRegister(Core& c, uint16_t w) { c.s.pc = c.s.er(eregM(w)) & 0xFFFE; }

void callRegister(Core& c, uint16_t w) {
    c.s.lr = c.s.pc;
    if (c.options.largeModel) c.s.lcsr = c.s.csr;
    c.s.pc = c.s.er(eregM(w)) & 0xFFFE;
}

void returnFromCall(Core& c, uint16_t) {
    c.s.pc = c.s.lr & 0xFFFE;
    if (c.options.largeModel) c.s.csr = c.s.lcsr & 0xF;
}

// RTI at ELEVEL 0 does nothing (A).
void returnFromInterrupt(Core& c, uint16_t) {
    CpuState& s = c.s;
    const unsigned level = s.elevel();
    if (level == 0) return;
    s.pc = s.elr[level] & 0xFFFE;
    s.csr = c.options.largeModel ? (s.ecsr[level] & 0xF) : 0;
    s.psw = s.epsw[level];
}

// SWI always enters level 1, also from ELEVEL 2 or 3 (A).
void softwareInterrupt(Core& c, uint16_t w) {
    c.enterException(1, static_cast<uint16_t>(0x80 + 2 * (w & 0x3F)), c.s.pc, true);
}

// BRK at ELEVEL 0/1 enters level 2 through 0004h with MIE unchanged (A); at
// ELEVEL 2/3 it is a full reset (R).
void breakInstruction(Core& c, uint16_t) {
    if (c.options.breakStops) {
        c.stop(StopCause::Break, static_cast<uint16_t>(c.s.pc - 2));
        return;
    }
    if (c.s.elevel() < 2)
        c.enterException(2, 0x0004, c.s.pc, false);
    else
        c.reset();
}

void nop(Core&, uint16_t) {}

}  // namespace

void addBranchHandlers(HandlerTable& t) {
    auto set = [&t](Op op, Handler h) { t[static_cast<size_t>(op)] = h; };
    set(Op::Bge, branchIf<0>);
    set(Op::Blt, branchIf<1>);
    set(Op::Bgt, branchIf<2>);
    set(Op::Ble, branchIf<3>);
    set(Op::Bges, branchIf<4>);
    set(Op::Blts, branchIf<5>);
    set(Op::Bgts, branchIf<6>);
    set(Op::Bles, branchIf<7>);
    set(Op::Bne, branchIf<8>);
    set(Op::Beq, branchIf<9>);
    set(Op::Bnv, branchIf<10>);
    set(Op::Bov, branchIf<11>);
    set(Op::Bps, branchIf<12>);
    set(Op::Bns, branchIf<13>);
    set(Op::Bal, branchIf<14>);
    set(Op::BCadr, branchFar);
    set(Op::BlCadr, callFar);
    set(Op::BER, branchRegister);
    set(Op::BlER, callRegister);
    set(Op::Rt, returnFromCall);
    set(Op::Rti, returnFromInterrupt);
    set(Op::Swi, softwareInterrupt);
    set(Op::Brk, breakInstruction);
    set(Op::Nop, nop);
}

}  // namespace simu8
