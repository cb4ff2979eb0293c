#include "emu/host/DefaultBindings.h"

#include "FirmwareLoaders.h"
#include "SimU8.h"

namespace emu {

HostBindings DefaultHostBindings(KeyTest isResetKey, KeyTest isBreakKey) {
    static RealClock realClock;
    SimApi sim{
        &::SetMemoryModel,
        &::SetCodeMemorySize,
        &::SetDataMemorySize,
        &::SetRomWindowSize,
        &::SetCodeMemoryDefaultCode,
        &::SetInterruptTable,
        &::SetCallbackFunc,
        &::SetWait,
        &::SimStart,
        &::SimStop,
        &::SimReset,
        &::ReadDataMemory,
        &::WriteDataMemory,
        &::WriteBitDataMemory,
        &::WriteCodeMemory,
    };
    return HostBindings{
        sim,
        {&LoadFirmwarePart1, &LoadFirmwarePart2, &LoadFirmwarePart3, &LoadFirmwarePart4,
         &LoadFirmwarePart5, &LoadFirmwarePart6, &LoadFirmwarePart7, &LoadFirmwarePart8,
         &LoadFirmwarePart9, &LoadFirmwarePart10},
        isResetKey,
        isBreakKey,
        &realClock,
    };
}

}  // namespace emu
