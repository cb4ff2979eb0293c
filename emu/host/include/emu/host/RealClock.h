#pragma once

#include "emu/host/HostClock.h"

namespace kv::emu::host {

/// Pauses in real time.
class RealClock final : public HostClock {
  public:
    bool Pause(PauseKind kind, std::uint32_t milliseconds, Waker& waker,
               const std::function<bool()>& done) override;
};

}  // namespace kv::emu::host
