// The simulator library's functions as a table the host calls through, so it
// can run against the real library or a stand-in.
#pragma once

#include "simu8/include/SimU8.h"

namespace kv::emu::host {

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

}  // namespace kv::emu::host
