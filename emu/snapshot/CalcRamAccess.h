#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "emu/snapshot/SnapshotFormat.h"

namespace kv::emu::snapshot {

// How the snapshot reaches the calculator RAM (0xD000-0xEFFF): the host's
// ReadCalcRam and WriteCalcRam. Each reports whether the simulator took the
// whole transfer.
struct CalcRamAccess {
    std::function<bool(std::span<uint8_t, emu::host::CALC_RAM_SIZE>)> read;
    std::function<bool(std::span<const uint8_t, emu::host::CALC_RAM_SIZE>)> write;
};

}  // namespace kv::emu::snapshot
