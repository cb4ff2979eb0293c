#include "emu/host/DefaultBindings.h"

#include "emu/host/RealClock.h"
#include "emu/host/RealSimApi.h"
#include "firmware/include/FirmwareLoaders.h"

namespace kv::emu::host {

HostBindings DefaultHostBindings(KeyTest isResetKey, KeyTest isBreakKey) {
    static RealClock realClock;
    return HostBindings{
        RealSimApi(),
        {&LoadFirmwarePart1, &LoadFirmwarePart2, &LoadFirmwarePart3, &LoadFirmwarePart4,
         &LoadFirmwarePart5, &LoadFirmwarePart6, &LoadFirmwarePart7, &LoadFirmwarePart8,
         &LoadFirmwarePart9, &LoadFirmwarePart10},
        isResetKey,
        isBreakKey,
        &realClock,
    };
}

}  // namespace kv::emu::host
