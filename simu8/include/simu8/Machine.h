// One core on the chip: what the library's thread, u8run and u8bench drive.
#pragma once

#include <cstdint>

#include "simu8/ChipBus.h"
#include "simu8/Core.h"

namespace kv::simu8 {

enum class RunResult {
    Budget,   // the budget ran out; call again
    Service,  // the firmware rang the doorbell; takeServiceRequest() to answer
    Standby,  // in standby with no enabled request pending
    Halted,   // the core stopped itself (core.stopCause)
};

class Machine {
  public:
    Machine() : core(chip.bus()) {}

    // Chip reset, then the core's reset sequence.
    void reset() {
        chip.reset();
        core.reset();
    }

    // Runs at most `budget` instructions; `executed` receives the count.
    RunResult run(uint64_t budget, uint64_t& executed);

    ChipBus chip;
    Core core;
};

}  // namespace kv::simu8
