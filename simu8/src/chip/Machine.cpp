#include "simu8/Machine.h"

namespace kv::simu8 {

RunResult Machine::run(uint64_t budget, uint64_t& executed) {
    executed = 0;
    for (;;) {
        if (core.halted()) return RunResult::Halted;
        if (chip.serviceRequested()) return RunResult::Service;
        if (chip.inStandby()) {
            // Standby ends as soon as an enabled request is pending.
            if (!chip.wakePending()) return RunResult::Standby;
            chip.leaveStandby();
        }
        if (executed >= budget) return RunResult::Budget;
        chip.clearEvent();
        executed += core.run(budget - executed);
    }
}

}  // namespace kv::simu8
