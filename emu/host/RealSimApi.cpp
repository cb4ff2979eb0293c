/*
 * Fills the host's function table with the simulator library's global functions. The entries are
 * positional, so their order must follow the members of SimApi.
 */
#include "emu/host/RealSimApi.h"

namespace kv::emu::host {

SimApi RealSimApi() {
    return SimApi{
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
}

}  // namespace kv::emu::host
