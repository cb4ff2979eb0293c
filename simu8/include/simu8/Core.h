// The U8 core: fetch, decode through the dispatch table, execute. It knows
// the machine only through a Bus.
#pragma once

#include <cstdint>

#include "simu8/Bus.h"
#include "simu8/CpuState.h"

namespace simu8 {

enum class StopCause : uint8_t {
    None,
    Undefined,  // an undefined instruction word at stopPc
    Break,      // BRK, when CoreOptions::breakStops is set
};

struct CoreOptions {
    bool largeModel = true;
    // BRK stops the core instead of taking its exception (headless runs).
    bool breakStops = false;
};

class Core {
  public:
    explicit Core(Bus& machineBus) : bus(machineBus) {}

    // Runs until `budget` instructions have executed or the bus asks for
    // attention that only the caller can handle. Returns the count executed.
    // A data-segment prefix and the instruction it prefixes count as one.
    uint64_t run(uint64_t budget);

    // Reset sequence: SP and PC from the vectors at 0 and 2, PSW, CSR and
    // DSR 0, registers cleared.
    void reset();

    bool halted() const { return stopCause != StopCause::None; }

    // Exception entry at level `level` through the vector at `vector`.
    void enterException(unsigned level, uint16_t vector, uint16_t returnPc, bool clearMie);
    // Stops the core; the PC is left on the instruction that stopped it.
    void stop(StopCause cause, uint16_t atPc);

    CpuState s;
    Bus& bus;
    CoreOptions options;
    // Data segment of the instruction executing: 0, or DSR after a prefix.
    uint8_t segment = 0;
    StopCause stopCause = StopCause::None;
    uint16_t stopPc = 0;
    // Interrupts accepted so far and the vector of the last one (for traces).
    uint64_t interruptsTaken = 0;
    uint16_t lastVector = 0;

  private:
    // Takes an allowed interrupt request; false when the run must return.
    bool serveAttention();
};

}  // namespace simu8
