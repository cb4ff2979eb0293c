#include "simu8/Core.h"

#include "Access.h"

namespace simu8 {

uint64_t Core::run(uint64_t budget) {
    const Handler* const table = dispatchTable();
    const Bus& b = bus;
    const uint8_t* const code = b.code;  // fixed while the core runs
    uint64_t done = 0;
    while (done < budget) {
        if (b.attention) [[unlikely]] {
            if (!serveAttention()) break;
        }
        uint16_t w;
        std::memcpy(&w, code + ((static_cast<uint32_t>(s.csr & 0xF) << 16) | s.pc), 2);
        s.pc = static_cast<uint16_t>(s.pc + 2);
        table[w](*this, w);
        ++done;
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

void Core::reset() {
    s = CpuState{};
    s.sp = codeWord(*this, 0, 0) & 0xFFFE;
    s.pc = codeWord(*this, 0, 2) & 0xFFFE;
    segment = 0;
    stopCause = StopCause::None;
    stopPc = 0;
    bus.attention &= ~kAttnHalted;
}

void Core::enterException(unsigned level, uint16_t vector, uint16_t returnPc, bool clearMie) {
    s.elr[level] = returnPc;
    s.ecsr[level] = options.largeModel ? s.csr : 0;
    s.epsw[level] = s.psw;
    s.psw = static_cast<uint8_t>((s.psw & ~kPswElevel) | level);
    if (clearMie) s.psw &= static_cast<uint8_t>(~kPswMIE);
    s.csr = 0;
    s.pc = codeWord(*this, 0, vector) & 0xFFFE;
}

void Core::stop(StopCause cause, uint16_t atPc) {
    stopCause = cause;
    stopPc = atPc;
    s.pc = atPc;
    bus.attention |= kAttnHalted;
}

}  // namespace simu8
