// The calculator's memory map, set up through the simulator library the way
// the host does it: 256 KiB of code memory, data memory from 0xD000 to
// 0x8FFFF, the ROM window onto code segment 0 up to 0xCFFF, code bytes never
// written reading 0, no pacing. For the tests that drive the library directly.
#pragma once

#include <cstdint>

#include "simu8/include/SimU8.h"

namespace kv::tests::support {

inline constexpr std::uint32_t kCalculatorRomWindowLast = 0xCFFF;

// True when the library took every setting. A test that reads all of code
// segment 0 back through data memory widens the ROM window with
// `romWindowLast`.
inline bool SetUpCalculatorMemoryMap(std::uint32_t romWindowLast = kCalculatorRomWindowLast) {
    return SetMemoryModel(1) == 0 && SetCodeMemorySize(0x00000, 0x3FFFF) == 0 &&
           SetDataMemorySize(0x0D000, 0x8FFFF) == 0 &&
           SetRomWindowSize(0x0000, romWindowLast) == 0 && SetCodeMemoryDefaultCode(0) == 0 &&
           SetWait(0) == 0;
}

}  // namespace kv::tests::support
