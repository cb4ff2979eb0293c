#pragma once

#include <cstdint>
#include <functional>

#include "emu/host/Waker.h"

namespace kv::emu::host {

/// Why the host pauses; a clock may treat the kinds differently (a tool that
/// runs faster than real time skips timer waits but not its key feeding).
enum class PauseKind {
    TimerWait,  // the firmware's timer wait
    KeyWait,    // a key wait with an empty queue, until a key comes or it times out
};

/// The host's only way to pass time. `Pause` runs on the thread that pauses.
class HostClock {
  public:
    virtual ~HostClock() = default;
    /// Pauses for `milliseconds`, or less once `done` holds; returns `done`.
    /// The host notifies `waker` after every change of what `done` reads.
    /// 0 ms only gives up the thread's time slice.
    virtual bool Pause(PauseKind kind, std::uint32_t milliseconds, Waker& waker,
                       const std::function<bool()>& done) = 0;
};

}  // namespace kv::emu::host
