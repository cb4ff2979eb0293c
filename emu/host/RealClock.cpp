/*
 * Pauses in real time by waiting on the waker, whatever the kind of pause, so a notification can
 * end it early.
 */
#include "emu/host/RealClock.h"

#include <thread>

namespace kv::emu::host {

bool RealClock::Pause(PauseKind, std::uint32_t milliseconds, Waker& waker,
                      const std::function<bool()>& done) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return done();
    }
    return waker.WaitFor(milliseconds, done);
}

}  // namespace kv::emu::host
