// Branches, calls, returns, software interrupts and BRK.
#include "simu8/src/core/Access.h"
#include "simu8/src/core/ConditionalBranch.h"
#include "simu8/src/core/DecodedCode.h"
#include "simu8/src/core/Threaded.h"

namespace kv::simu8 {
namespace {

using u8::Op;

// The segment field of B/BL Cadr only counts in the large model (R).
void branchFar(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    const unsigned segment = c.options.largeModel ? d->n : c.s.csr;
    // entryAt gets only d and a 16-bit offset, with no segment, so it can serve only destinations
    // in the segment that d belongs to. The other path is handed no destination at all and relies
    // on CSR:PC holding it by then.
    if (leavesSegment(c, segment, d->second)) [[unlikely]]
        SIMU8_TAIL_CALL return jumpToSegment(c, d, bus, cx, zs);
    SIMU8_TAIL_CALL return jump(c, entryAt(d, d->second), bus, cx, zs);
}

// Calls: the decoder leaves the return address in imm.
template <bool kLarge>
void callFarIn(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.s.lr = static_cast<uint16_t>(d->imm);
    unsigned segment = c.s.csr;
    if (kLarge) {
        // LCSR has to take the caller's segment before leavesSegment runs, because CSR belongs to
        // the destination once the segment is left.
        c.s.lcsr = c.s.csr;
        segment = d->n;
    }
    if (leavesSegment(c, segment, d->second)) [[unlikely]]
        SIMU8_TAIL_CALL return jumpToSegment(c, d, bus, cx, zs);
    SIMU8_TAIL_CALL return jump(c, entryAt(d, d->second), bus, cx, zs);
}

// Tests the model at each execution. branchHandlerFor hands out the two instantiations directly,
// which saves this test when the model is known beforehand.
void callFar(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    if (c.options.largeModel) SIMU8_TAIL_CALL return callFarIn<true>(c, d, bus, cx, zs);
    SIMU8_TAIL_CALL return callFarIn<false>(c, d, bus, cx, zs);
}

// The register pair gives only an offset, so the branch stays in the current CSR in either model.
void branchRegister(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    if (leavesSegment(c, c.s.csr, wordReg(c.s, d->m))) [[unlikely]]
        SIMU8_TAIL_CALL return jumpToSegment(c, d, bus, cx, zs);
    SIMU8_TAIL_CALL return jump(c, entryAt(d, wordReg(c.s, d->m)), bus, cx, zs);
}

void callRegister(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.s.lr = static_cast<uint16_t>(d->imm);
    // LCSR is saved although this call keeps CSR, because in the large model RT takes its segment
    // from LCSR whichever call came before. A stale LCSR would send the return to the wrong
    // segment.
    if (c.options.largeModel) c.s.lcsr = c.s.csr;
    if (leavesSegment(c, c.s.csr, wordReg(c.s, d->m))) [[unlikely]]
        SIMU8_TAIL_CALL return jumpToSegment(c, d, bus, cx, zs);
    SIMU8_TAIL_CALL return jump(c, entryAt(d, wordReg(c.s, d->m)), bus, cx, zs);
}

// Only bits 3-0 of LCSR count, so 12h returns to segment 2. Outside the large model LCSR is
// ignored and the return stays in CSR.
template <bool kLarge>
void returnFromCallIn(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    const unsigned segment = kLarge ? c.s.lcsr & 0xF : c.s.csr;
    if (leavesSegment(c, segment, c.s.lr)) [[unlikely]]
        SIMU8_TAIL_CALL return jumpToSegment(c, d, bus, cx, zs);
    SIMU8_TAIL_CALL return jump(c, entryAt(d, c.s.lr), bus, cx, zs);
}

void returnFromCall(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    if (c.options.largeModel) SIMU8_TAIL_CALL return returnFromCallIn<true>(c, d, bus, cx, zs);
    SIMU8_TAIL_CALL return returnFromCallIn<false>(c, d, bus, cx, zs);
}

// Enters the block at d after an instruction that changed MIE or ELEVEL,
// which decide whether a pending request is taken: ends the run when
// attention is wanted at all.
inline void jumpLooking(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    // The block about to be entered is charged in full before it runs. With countdown 5 and a
    // count of 7 the result is -2 and the run ends here; with countdown 7 it is 0 and the block
    // still runs.
    bus.countdown -= d->count;
    if (bus.countdown < 0 || bus.attention) [[unlikely]]
        SIMU8_TAIL_CALL return leave(c, d, bus, cx, zs);
    settle(cx, zs);
    SIMU8_TAIL_CALL return d->run(c, d, bus, cx, zs);
}

// The same at CSR:PC in another segment (see leavesSegment).
[[gnu::noinline]] void jumpToSegmentLooking(Core& c, const Decoded*, Bus& bus, uint64_t cx,
                                            uint64_t zs) {
    // The incoming entry belongs to the old segment, so the target is looked up afresh. Bit 0 of
    // PC is dropped, as code words are two bytes: 1235h enters at 1234h.
    const Decoded* target = c.decoded().enter(c.s.csr, c.s.pc & 0xFFFE);
    SIMU8_TAIL_CALL return jumpLooking(c, target, bus, cx, zs);
}

// RTI at ELEVEL 0 does nothing (A).
template <bool kLarge>
[[gnu::noinline]] void returnFromLevel(Core& c, const Decoded* d, Bus& bus, uint64_t cx,
                                       uint64_t zs) {
    CpuState& s = c.s;
    const unsigned level = s.elevel();
    // RTI ends its block, so going on means entering the next entry as a block of its own, with
    // the flags untouched.
    if (level == 0) SIMU8_TAIL_CALL return jump(c, d + 1, bus, cx, zs);
    // Must come before EPSW is read: after an earlier SWI the flags of EPSW1 may still be only in
    // epswCx and epswZs, and the flag bits in the array would be stale.
    c.settleEpsw();
    // Outside the large model the return goes to segment 0, whereas RT stays in CSR.
    const unsigned segment = kLarge ? s.ecsr[level] & 0xF : 0;
    const uint16_t pc = s.elr[level];
    s.psw = s.epsw[level];
    // The running core reads its flags from the two host words, so they are rebuilt from the
    // restored PSW. The incoming cx and zs end here.
    const Flags f = Flags::fromPsw(s.psw);
    if (leavesSegment(c, segment, pc))
        SIMU8_TAIL_CALL return jumpToSegmentLooking(c, d, bus, f.cx, f.zs);
    SIMU8_TAIL_CALL return jumpLooking(c, entryAt(d, pc), bus, f.cx, f.zs);
}

// The common case: back from SWI, whose flags are still as it left them
// (see Core::epswFlags). EPSW1 keeps them for whoever reads it later.
template <bool kLarge>
void returnFromInterruptIn(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    // What follows uses index 1 without looking at ELEVEL. FromSwi may therefore stand only while
    // level 1 is current and ELR1, ECSR1 and EPSW1 can be used as SWI left them; code that changes
    // this has to move the state on.
    if (c.epswFlags != Core::EpswFlags::FromSwi) [[unlikely]]
        SIMU8_TAIL_CALL return returnFromLevel<kLarge>(c, d, bus, cx, zs);
    CpuState& s = c.s;
    // Leaving FromSwi makes the next RTI, unless another SWI comes first, go through
    // returnFromLevel, which looks at the real ELEVEL.
    c.epswFlags = Core::EpswFlags::Kept;
    cx = c.epswCx;
    zs = c.epswZs;
    // This restores MIE and ELEVEL. The flag bits copied along may be stale, which does no harm
    // because cx and zs have just been loaded with the true ones.
    s.psw = s.epsw[1];
    const unsigned segment = kLarge ? s.ecsr[1] & 0xF : 0;
    const uint16_t pc = s.elr[1];
    if (leavesSegment(c, segment, pc)) [[unlikely]]
        SIMU8_TAIL_CALL return jumpToSegmentLooking(c, d, bus, cx, zs);
    SIMU8_TAIL_CALL return jumpLooking(c, entryAt(d, pc), bus, cx, zs);
}

// SWI always enters level 1, also from ELEVEL 2 or 3 (A); as an exception
// entry (Core::enterException) it keeps the flags, which go into EPSW1 as
// they stand (Core::settleEpsw). The decoder leaves the return address in
// imm and the vector's address in `second`.
template <bool kLarge>
inline void enterSoftwareInterrupt(Core& c, const Decoded* d, unsigned csr, uint64_t cx,
                                   uint64_t zs) {
    CpuState& s = c.s;
    s.elr[1] = inAccumulator(static_cast<uint16_t>(d->imm));
    s.ecsr[1] = static_cast<uint8_t>(kLarge ? csr : 0);
    const uint8_t psw = inAccumulator(s.psw);
    s.epsw[1] = psw;
    // The old level is cleared before 1 is put in: from ELEVEL 2 a bare OR would give 3. The flag
    // bits pass through unchanged, as stale as they were.
    s.psw = static_cast<uint8_t>((psw & ~(kPswElevel | kPswMIE)) | 1);
    // From here until settled, the flags of EPSW1 are in epswCx and epswZs. A nested SWI
    // overwrites them together with ELR1 and EPSW1, so only the latest level 1 return is kept.
    c.epswFlags = Core::EpswFlags::FromSwi;
    c.epswCx = cx;
    c.epswZs = zs;
}

// From another segment than the vectors' (segment 0).
template <bool kLarge>
[[gnu::noinline]] void softwareInterruptFar(Core& c, const Decoded* d, Bus& bus, uint64_t cx,
                                            uint64_t zs) {
    // Has to run before CSR is cleared below, since ECSR1 records the segment the interrupt came
    // from.
    enterSoftwareInterrupt<kLarge>(c, d, c.s.csr, cx, zs);
    uint16_t vector;
    std::memcpy(&vector, bus.code + d->second, 2);
    c.s.csr = 0;
    // CSR:PC is set by hand because jumpToSegmentLooking takes its target from there; no
    // leavesSegment call is needed when the segment is known to change.
    c.s.pc = vector;
    SIMU8_TAIL_CALL return jumpToSegmentLooking(c, d, bus, cx, zs);
}

// With CSR already 0, the vector's target lies in the segment of d, so entryAt can find it without
// a segment check.
template <bool kLarge>
void softwareInterruptIn(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    if (c.s.csr != 0) [[unlikely]]
        SIMU8_TAIL_CALL return softwareInterruptFar<kLarge>(c, d, bus, cx, zs);
    enterSoftwareInterrupt<kLarge>(c, d, 0, cx, zs);
    uint16_t vector;
    std::memcpy(&vector, bus.code + d->second, 2);
    vector = inAccumulator(vector);
    SIMU8_TAIL_CALL return jumpLooking(c, entryAt(d, vector), bus, cx, zs);
}

void returnFromInterrupt(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    if (c.options.largeModel) SIMU8_TAIL_CALL return returnFromInterruptIn<true>(c, d, bus, cx, zs);
    SIMU8_TAIL_CALL return returnFromInterruptIn<false>(c, d, bus, cx, zs);
}

void softwareInterrupt(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    if (c.options.largeModel) SIMU8_TAIL_CALL return softwareInterruptIn<true>(c, d, bus, cx, zs);
    SIMU8_TAIL_CALL return softwareInterruptIn<false>(c, d, bus, cx, zs);
}

// BRK at ELEVEL 0/1 enters level 2 through 0004h with MIE unchanged (A); at
// ELEVEL 2/3 it is a full reset (R).
void breakInstruction(Core& c, uint16_t) {
    if (c.options.breakStops) {
        // PC is already past the BRK word, so 2 is taken off to report the instruction itself:
        // with PC = 1002h the stop is at 1000h. Nothing is entered or reset in this case.
        c.stop(StopCause::Break, static_cast<uint16_t>(c.s.pc - 2));
        return;
    }
    if (c.s.elevel() < 2)
        c.enterException(2, 0x0004, c.s.pc, false);
    else
        c.reset();
}

// The flags live in the arguments while handlers chain, so even an instruction that does nothing
// must pass cx and zs on.
void nop(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    SIMU8_TAIL_CALL return next<1>(c, d, bus, cx, zs);
}

// The condition is a template argument, so each of the fifteen branches gets handlers of its own
// and tests no condition field at run time. The final true is the same mark that `ends` sets
// below.
template <unsigned kCond>
HandlerSet conditional() {
    return {branchIf<kCond, false>, nullptr, branchIf<kCond, true>, true};
}

}  // namespace

// The handler returned has the model built in, so it is valid only while options.largeModel keeps
// the value passed here. A null result means the form has no such variant and the handler from
// addBranchHandlers applies.
Handler branchHandlerFor(u8::Op op, bool largeModel) {
    switch (op) {
        case u8::Op::BlCadr:
            return largeModel ? callFarIn<true> : callFarIn<false>;
        case u8::Op::Rt:
            return largeModel ? returnFromCallIn<true> : returnFromCallIn<false>;
        case u8::Op::Rti:
            return largeModel ? returnFromInterruptIn<true> : returnFromInterruptIn<false>;
        case u8::Op::Swi:
            return largeModel ? softwareInterruptIn<true> : softwareInterruptIn<false>;
        default:
            return nullptr;
    }
}

void addBranchHandlers(HandlerSets& t) {
    // Replaces the whole set of a form, unlike the setters in addAluHandlers, which fill one field
    // each; a second call for the same form would discard the first.
    auto set = [&t](Op op, HandlerSet h) { t[static_cast<size_t>(op)] = h; };
    set(Op::Bge, conditional<0>());
    set(Op::Blt, conditional<1>());
    set(Op::Bgt, conditional<2>());
    set(Op::Ble, conditional<3>());
    set(Op::Bges, conditional<4>());
    set(Op::Blts, conditional<5>());
    set(Op::Bgts, conditional<6>());
    set(Op::Bles, conditional<7>());
    set(Op::Bne, conditional<8>());
    set(Op::Beq, conditional<9>());
    set(Op::Bnv, conditional<10>());
    set(Op::Bov, conditional<11>());
    set(Op::Bps, conditional<12>());
    set(Op::Bns, conditional<13>());
    set(Op::Bal, conditional<14>());
    auto ends = [&t](Op op, Handler h) {
        t[static_cast<size_t>(op)] = {h, nullptr, nullptr, true};
    };
    ends(Op::BCadr, branchFar);
    ends(Op::BlCadr, callFar);
    ends(Op::BER, branchRegister);
    ends(Op::BlER, callRegister);
    ends(Op::Rt, returnFromCall);
    ends(Op::Rti, returnFromInterrupt);
    ends(Op::Swi, softwareInterrupt);
    // breakInstruction takes just the core and the code word, so generic adapts it to the Handler
    // signature.
    ends(Op::Brk, generic<breakInstruction>);
    set(Op::Nop, {nop});
}

}  // namespace kv::simu8
