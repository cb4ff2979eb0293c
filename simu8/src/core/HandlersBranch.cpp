// Branches, calls, returns, software interrupts and BRK.
#include "simu8/src/core/Access.h"
#include "simu8/src/core/DecodedCode.h"
#include "simu8/src/core/Threaded.h"

namespace kv::simu8 {
namespace {

using u8::Op;

// Condition tests on the flags (R); codes 0..14 in table order.
template <unsigned kCond>
inline bool conditionHolds(const Flags& f) {
    switch (kCond) {
        case 0:
            return !f.c();
        case 1:
            return f.c();
        case 2:
            return !f.c() && !f.z();
        case 3:
            return f.c() || f.z();
        case 4:
            return f.s() == f.ov();
        case 5:
            return f.s() != f.ov();
        case 6:
            return f.s() == f.ov() && !f.z();
        case 7:
            return f.s() != f.ov() || f.z();
        case 8:
            return !f.z();
        case 9:
            return f.z();
        case 10:
            return !f.ov();
        case 11:
            return f.ov();
        case 12:
            return !f.s();
        case 13:
            return f.s();
        default:
            return true;
    }
}

// The decoder leaves the distance to the target's entry in imm; a target
// across the segment's edge (kWrapped) is found from the PC instead (imm:
// the distance in words). Taken or not, a branch ends its block.
template <unsigned kCond, bool kWrapped>
void branchIf(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    if (!conditionHolds<kCond>(Flags{zs, cx})) return jump(c, materialize(d + 1), bus, cx, zs);
    if constexpr (kWrapped) {
        DecodedCode& code = c.decoded();
        const auto pc = static_cast<uint16_t>(code.pcOf(d) + 2 + 2 * d->imm);
        return jump(c, code.enter(code.segment(), pc), bus, cx, zs);
    } else {
        const auto* target =
            reinterpret_cast<const Decoded*>(reinterpret_cast<const char*>(d) + d->imm);
        return jump(c, target, bus, cx, zs);
    }
}

// The segment field of B/BL Cadr only counts in the large model (R).
void branchFar(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    const unsigned segment = c.options.largeModel ? d->n : c.s.csr;
    return goTo(c, segment, d->second, bus, cx, zs);
}

// Calls: the decoder leaves the return address in imm.
template <bool kLarge>
void callFarIn(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.s.lr = static_cast<uint16_t>(d->imm);
    unsigned segment = c.s.csr;
    if (kLarge) {
        c.s.lcsr = c.s.csr;
        segment = d->n;
    }
    return goTo(c, segment, d->second, bus, cx, zs);
}

void callFar(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    if (c.options.largeModel) return callFarIn<true>(c, d, bus, cx, zs);
    return callFarIn<false>(c, d, bus, cx, zs);
}

void branchRegister(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    return goTo(c, c.s.csr, wordReg(c.s, d->m), bus, cx, zs);
}

void callRegister(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.s.lr = static_cast<uint16_t>(d->imm);
    if (c.options.largeModel) c.s.lcsr = c.s.csr;
    return goTo(c, c.s.csr, wordReg(c.s, d->m), bus, cx, zs);
}

template <bool kLarge>
void returnFromCallIn(Core& c, const Decoded*, Bus& bus, uint64_t cx, uint64_t zs) {
    const unsigned segment = kLarge ? c.s.lcsr & 0xF : c.s.csr;
    return goTo(c, segment, c.s.lr, bus, cx, zs);
}

void returnFromCall(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    if (c.options.largeModel) return returnFromCallIn<true>(c, d, bus, cx, zs);
    return returnFromCallIn<false>(c, d, bus, cx, zs);
}

// Goes on at segment:pc (s.csr already the segment) after an instruction
// that changed MIE or ELEVEL, which decide whether a pending request is
// taken: ends its block, and the run when attention is wanted at all.
[[gnu::noinline]] void goOnLookingElsewhere(Core& c, unsigned segment, uint16_t pc, Bus& bus,
                                            uint64_t cx, uint64_t zs) {
    const Decoded* d = c.decoded().enter(segment, pc);
    bus.countdown -= d->count;
    if (bus.countdown < 0 || bus.attention) return leave(c, d, bus, cx, zs);
    return d->run(c, d, bus, cx, zs);
}

inline void goOnLooking(Core& c, unsigned segment, uint16_t pc, Bus& bus, uint64_t cx,
                        uint64_t zs) {
    const DecodedCode& code = c.decoded();
    if (segment != code.segment()) [[unlikely]]
        return goOnLookingElsewhere(c, segment, pc, bus, cx, zs);
    const Decoded* d = code.at(pc);
    bus.countdown -= d->count;
    if (bus.countdown < 0 || bus.attention) [[unlikely]]
        return leave(c, d, bus, cx, zs);
    return d->run(c, d, bus, cx, zs);
}

// RTI at ELEVEL 0 does nothing (A).
void returnFromInterrupt(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    CpuState& s = c.s;
    const unsigned level = s.elevel();
    if (level == 0) [[unlikely]]
        return jump(c, d + 1, bus, cx, zs);
    const unsigned segment = c.options.largeModel ? s.ecsr[level] & 0xF : 0;
    s.csr = static_cast<uint8_t>(segment);
    s.psw = s.epsw[level];
    const Flags f = Flags::fromPsw(s.psw);
    return goOnLooking(c, segment, s.elr[level], bus, f.cx, f.zs);
}

// SWI always enters level 1, also from ELEVEL 2 or 3 (A); as an exception
// entry (Core::enterException) it keeps the flags. The decoder leaves the
// return address in imm and the vector's address in `second`.
void softwareInterrupt(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    CpuState& s = c.s;
    const uint8_t psw = Flags{zs, cx}.toPsw(s.psw);
    s.elr[1] = static_cast<uint16_t>(d->imm);
    s.ecsr[1] = c.options.largeModel ? s.csr : 0;
    s.epsw[1] = psw;
    s.psw = static_cast<uint8_t>((psw & ~(kPswElevel | kPswMIE)) | 1);
    s.csr = 0;
    uint16_t target;
    std::memcpy(&target, bus.code + d->second, 2);
    return goOnLooking(c, 0, target, bus, cx, zs);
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

void nop(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    return next<1>(c, d, bus, cx, zs);
}

template <unsigned kCond>
HandlerSet conditional() {
    return {branchIf<kCond, false>, nullptr, branchIf<kCond, true>, true};
}

}  // namespace

Handler branchHandlerFor(u8::Op op, bool largeModel) {
    switch (op) {
        case u8::Op::BlCadr:
            return largeModel ? callFarIn<true> : callFarIn<false>;
        case u8::Op::Rt:
            return largeModel ? returnFromCallIn<true> : returnFromCallIn<false>;
        default:
            return nullptr;
    }
}

void addBranchHandlers(HandlerSets& t) {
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
    ends(Op::Brk, generic<breakInstruction>);
    set(Op::Nop, {nop});
}

}  // namespace kv::simu8
