#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "emu/host/CalcAddresses.h"

namespace kv::emu::snapshot {

inline constexpr uint32_t kSnapshotMarker = 0x100;
// Bytes after the record: 12 zeros, then the checksum's high byte, 0, low byte, 0.
inline constexpr size_t kTrailerSize = 16;

// The calculator RAM that survives between runs.
using CalcRam = std::array<uint8_t, emu::host::CALC_RAM_SIZE>;

// Two's complement in 16 bits of the byte sum: sum + checksum == 0 mod 0x10000.
uint16_t SnapshotChecksum(std::span<const uint8_t> data);

// Length of the record for these names: 8199 + 2M + 2A.
size_t SnapshotRecordLength(std::u16string_view model, std::u16string_view application);

// The record: the RAM, the marker, the model name with half its terminator,
// then the application name (at an odd offset) with its whole terminator.
std::vector<uint8_t> BuildSnapshotRecord(std::span<const uint8_t, emu::host::CALC_RAM_SIZE> ram,
                                         std::u16string_view model,
                                         std::u16string_view application);

// The record followed by the trailer that carries its checksum.
std::vector<uint8_t> BuildSnapshotBody(std::span<const uint8_t> record);

// Whether a decrypted body of at least 4 bytes carries a matching checksum.
// Bytes size-3 and size-1 take no part in the test.
bool SnapshotChecksumHolds(std::span<const uint8_t> body);

// The RAM of a decrypted body whose checksum holds, when its record was made
// for exactly these names; nullopt when it is too short or foreign.
std::optional<CalcRam> ExtractCalcRam(std::span<const uint8_t> body, std::u16string_view model,
                                      std::u16string_view application);

}  // namespace kv::emu::snapshot
