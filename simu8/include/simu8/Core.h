// The U8 core: runs the threaded handlers from a decoded copy of code
// memory (src/core/Threaded.h). It knows the machine only through a Bus.
#pragma once

#include <cstdint>
#include <memory>

#include "simu8/Bus.h"
#include "simu8/CpuState.h"

namespace kv::simu8 {

enum class StopCause : uint8_t {
    None,
    Undefined,  // an undefined instruction word at stopPc
    Break,      // BRK, when CoreOptions::breakStops is set
};

class DecodedCode;

struct CoreOptions {
    bool largeModel = true;
    // BRK stops the core instead of taking its exception (headless runs).
    bool breakStops = false;
};

class Core {
  public:
    explicit Core(Bus& machineBus);
    ~Core();
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Runs until `budget` instructions have executed or the bus asks for
    // attention that only the caller can handle. Returns the count executed.
    // A data-segment prefix and the instruction it prefixes count as one.
    // PC bit 0 and CSR bits 7-4 are ignored.
    uint64_t run(uint64_t budget);

    // Reset sequence: SP and PC from the vectors at 0 and 2, PSW, CSR and
    // DSR 0, registers cleared. Code memory is decoded afresh from here on,
    // so whoever wrote it without Bus::codeChanged may reset instead.
    void reset();

    bool halted() const { return stopCause != StopCause::None; }

    // Exception entry at level `level` through the vector at `vector`.
    void enterException(unsigned level, uint16_t vector, uint16_t returnPc, bool clearMie);
    // Stops the core; the PC is left on the instruction that stopped it.
    void stop(StopCause cause, uint16_t atPc);

    CpuState s;
    Bus& bus;
    CoreOptions options;
    // Data segment of an instruction running as a plain body (see the
    // core's Threaded.h): 0, or DSR after a prefix.
    uint8_t segment = 0;
    StopCause stopCause = StopCause::None;
    uint16_t stopPc = 0;
    // SWI leaves the flag bits of EPSW1 to be assembled when they are read:
    // unless Settled, they are these, as the running core keeps them (see
    // settleEpsw). FromSwi: SWI's level 1 is still the current one, so RTI
    // may take them back as they are; Kept: an RTI did.
    enum class EpswFlags : uint8_t { Settled, FromSwi, Kept };
    EpswFlags epswFlags = EpswFlags::Settled;
    uint64_t epswZs = 0, epswCx = 0;
    // Writes those flags into EPSW1.
    void settleEpsw();
    // Interrupts accepted so far and the vector of the last one (for traces).
    uint64_t interruptsTaken = 0;
    uint16_t lastVector = 0;

    // The decoded copy of code memory the handlers run from.
    DecodedCode& decoded() { return *decoded_; }

  private:
    // Takes an allowed interrupt request; false when the run must return.
    bool serveAttention();
    void takeCodeChanges();

    std::unique_ptr<DecodedCode> decoded_;
};

}  // namespace kv::simu8
