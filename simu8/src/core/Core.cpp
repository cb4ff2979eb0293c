#include "simu8/Core.h"

#include <algorithm>
#include <limits>

#include "simu8/src/core/Access.h"
#include "simu8/src/core/DecodedCode.h"

namespace kv::simu8 {

Core::Core(Bus& machineBus)
    : bus(machineBus), decoded_(std::make_unique<DecodedCode>(machineBus)) {}

Core::~Core() = default;

uint64_t Core::run(uint64_t budget) {
    decoded_->useModel(options.largeModel);
    takeCodeChanges();
    DecodedCode& code = *decoded_;
    uint64_t done = 0;
    while (done < budget) {
        if (bus.attention) [[unlikely]] {
            if (!serveAttention()) break;
        }
        // Into the threaded handlers until the budget is spent or something
        // wants attention; they keep PC, flags and the count to themselves.
        const auto slice = static_cast<int64_t>(
            std::min<uint64_t>(budget - done, std::numeric_limits<int64_t>::max()));
        const Decoded* d = code.enter(s.csr, s.pc & 0xFFFE);
        s.csr = static_cast<uint8_t>(code.segment());
        if (!DecodedCode::isDecoded(d)) code.decodeBlock(d);
        const DecodedCode::Start start = code.startAt(d);
        const Flags f = Flags::fromPsw(s.psw);
        bus.countdown = slice - start.count;
        bus.setAside = 0;
        if (bus.countdown >= 0) [[likely]] {
            start.run(*this, d, bus, f.cx, f.zs);
            code.removeRunStop();
        } else {
            // The budget ends inside this block: the run stops where it does.
            DecodedCode::PlantedStop stop;
            code.plantStop(d, static_cast<uint64_t>(slice), stop);
            // The stop may have taken d's fused pair apart.
            code.startAt(d).run(*this, d, bus, f.cx, f.zs);
            code.removeRunStop();  // planted after this one, maybe on the same entry
            code.removeStop(stop);
        }
        s.pc = code.pcOf(code.exit.d);
        s.psw = Flags{code.exit.zs, code.exit.cx}.toPsw(s.psw);
        settleEpsw();
        done += static_cast<uint64_t>(slice - bus.countdown - bus.setAside);
        bus.countdown = bus.setAside = 0;
    }
    return done;
}

// Kept out of the loop above so that the loop stays small.
bool Core::serveAttention() {
    if (bus.attention & (kAttnEvent | kAttnHalted)) return false;
    // Requests are sampled between instructions only; both kinds need
    // ELEVEL 0 or 1 (R), maskable ones also MIE.
    if (s.elevel() >= 2) return true;
    const bool nmi = bus.attention & kAttnNmi;
    const bool maskable = (bus.attention & kAttnMaskable) && (s.psw & kPswMIE);
    if (!nmi && !maskable) return true;
    const AcceptedInterrupt irq = bus.device->acceptInterrupt(nmi, maskable);
    if (irq.taken) {
        ++interruptsTaken;
        lastVector = irq.vector;
        // NMI entry leaves MIE alone (A); maskable entry clears it.
        enterException(irq.nonMaskable ? 2 : 1, irq.vector, s.pc, !irq.nonMaskable);
    }
    return true;
}

void Core::takeCodeChanges() {
    if (bus.codeChangedFirst > bus.codeChangedLast) return;
    decoded_->forget(bus.codeChangedFirst, bus.codeChangedLast);
    bus.codeChangedFirst = kCodeSpace;
    bus.codeChangedLast = 0;
}

void Core::reset() {
    decoded_->forgetAll();
    bus.codeChangedFirst = kCodeSpace;
    bus.codeChangedLast = 0;
    s = CpuState{};
    epswFlags = EpswFlags::Settled;
    s.sp = codeWord(*this, 0, 0) & 0xFFFE;
    s.pc = codeWord(*this, 0, 2) & 0xFFFE;
    segment = 0;
    stopCause = StopCause::None;
    stopPc = 0;
    bus.attention &= ~kAttnHalted;
}

void Core::enterException(unsigned level, uint16_t vector, uint16_t returnPc, bool clearMie) {
    if (level == 1) epswFlags = EpswFlags::Settled;
    s.elr[level] = returnPc;
    s.ecsr[level] = options.largeModel ? s.csr : 0;
    s.epsw[level] = s.psw;
    s.psw = static_cast<uint8_t>((s.psw & ~kPswElevel) | level);
    if (clearMie) s.psw &= static_cast<uint8_t>(~kPswMIE);
    s.csr = 0;
    s.pc = codeWord(*this, 0, vector) & 0xFFFE;
}

void Core::settleEpsw() {
    if (epswFlags == EpswFlags::Settled) return;
    s.epsw[1] = Flags{epswZs, epswCx}.toPsw(s.epsw[1]);
    epswFlags = EpswFlags::Settled;
}

void Core::stop(StopCause cause, uint16_t atPc) {
    stopCause = cause;
    stopPc = atPc;
    s.pc = atPc;
    bus.raise(kAttnHalted);
}

}  // namespace kv::simu8
