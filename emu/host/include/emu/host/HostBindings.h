// What the host calls outside itself: the simulator library, the firmware
// loaders, the companion library's key tests and the clock. Gathered in one
// table so the host can run against the real libraries or stand-ins.
#pragma once

#include <array>
#include <cstdint>

#include "emu/host/HostClock.h"
#include "emu/host/SimApi.h"

namespace kv::emu::host {

using FirmwareLoader = void (*)();
using KeyTest = bool (*)(std::int32_t id0, std::int32_t id1);

struct HostBindings {
    SimApi sim;
    std::array<FirmwareLoader, 10> loaders;  // LoadFirmwarePart1 .. LoadFirmwarePart10
    KeyTest isResetKey;
    KeyTest isBreakKey;
    HostClock* clock;  // not owned; must outlive the host
};

}  // namespace kv::emu::host
