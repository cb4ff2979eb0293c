#include <chrono>
#include <thread>

#include "emu/host/HostBindings.h"

namespace emu {

void RealClock::Pause(PauseKind, std::uint32_t milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace emu
