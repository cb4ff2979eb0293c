// What the host calls outside itself: the simulator library, the firmware
// loaders, the companion library's key tests and the clock. Gathered in one
// table so the host can run against the real libraries or stand-ins.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "SimU8.h"
#include "emu/host/Waker.h"

namespace emu {

/// The 15 functions of the simulator library, imported by name.
struct SimApi {
    decltype(&::SetMemoryModel) SetMemoryModel;
    decltype(&::SetCodeMemorySize) SetCodeMemorySize;
    decltype(&::SetDataMemorySize) SetDataMemorySize;
    decltype(&::SetRomWindowSize) SetRomWindowSize;
    decltype(&::SetCodeMemoryDefaultCode) SetCodeMemoryDefaultCode;
    decltype(&::SetInterruptTable) SetInterruptTable;
    decltype(&::SetCallbackFunc) SetCallbackFunc;
    decltype(&::SetWait) SetWait;
    decltype(&::SimStart) SimStart;
    decltype(&::SimStop) SimStop;
    decltype(&::SimReset) SimReset;
    decltype(&::ReadDataMemory) ReadDataMemory;
    decltype(&::WriteDataMemory) WriteDataMemory;
    decltype(&::WriteBitDataMemory) WriteBitDataMemory;
    decltype(&::WriteCodeMemory) WriteCodeMemory;
};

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

/// Pauses in real time.
class RealClock final : public HostClock {
  public:
    bool Pause(PauseKind kind, std::uint32_t milliseconds, Waker& waker,
               const std::function<bool()>& done) override;
};

using FirmwareLoader = void (*)();
using KeyTest = bool (*)(std::int32_t id0, std::int32_t id1);

struct HostBindings {
    SimApi sim;
    std::array<FirmwareLoader, 10> loaders;  // LoadFirmwarePart1 .. LoadFirmwarePart10
    KeyTest isResetKey;
    KeyTest isBreakKey;
    HostClock* clock;  // not owned; must outlive the host
};

}  // namespace emu
