#include "simu8/Machine.h"

namespace simu8 {

RunResult Machine::run(uint64_t budget, uint64_t& executed) {
    executed = 0;
    if (core.halted()) return RunResult::Halted;
    if (chip.serviceRequested()) return RunResult::Service;
    if (chip.inStandby()) {
        if (!chip.wakePending()) return RunResult::Standby;
        chip.leaveStandby();
    }
    chip.clearEvent();
    executed = core.run(budget);
    if (core.halted()) return RunResult::Halted;
    if (chip.serviceRequested()) return RunResult::Service;
    if (chip.inStandby() && !chip.wakePending()) return RunResult::Standby;
    return RunResult::Budget;
}

}  // namespace simu8
