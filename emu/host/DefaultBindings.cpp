/*
 * Fills the host's table of outside calls with the real simulator functions, the firmware loaders
 * in part order, the caller's two key tests and a real clock.
 */
#include "emu/host/DefaultBindings.h"

#include "emu/host/RealClock.h"
#include "emu/host/RealSimApi.h"
#include "firmware/include/FirmwareLoaders.h"

namespace kv::emu::host {

HostBindings DefaultHostBindings(KeyTest isResetKey, KeyTest isBreakKey) {
    // Static because the table holds only its address; every table returned shares this clock.
    static RealClock realClock;
    return HostBindings{
        RealSimApi(),
        {&firmware::LoadFirmwarePart1, &firmware::LoadFirmwarePart2, &firmware::LoadFirmwarePart3,
         &firmware::LoadFirmwarePart4, &firmware::LoadFirmwarePart5, &firmware::LoadFirmwarePart6,
         &firmware::LoadFirmwarePart7, &firmware::LoadFirmwarePart8, &firmware::LoadFirmwarePart9,
         &firmware::LoadFirmwarePart10},
        isResetKey,
        isBreakKey,
        &realClock,
    };
}

}  // namespace kv::emu::host
