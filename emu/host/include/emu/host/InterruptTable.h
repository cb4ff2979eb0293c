// The table of the U8 core's 18 interrupt sources as the simulator takes it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace kv::emu::host {

/// One 40-byte record, little-endian, as SetInterruptTable reads it.
struct InterruptSourceRecord {
    std::uint32_t vector;          // code address of the vector table entry
    std::uint32_t enableRegister;  // 0 when the source has no enable bit
    std::uint8_t enableBit;
    std::uint8_t reserved1[3];
    std::uint32_t requestRegister;
    std::uint8_t requestBit;
    char name[20];  // ASCII, NUL-filled
    std::uint8_t reserved2[3];
};
static_assert(sizeof(InterruptSourceRecord) == 40);
static_assert(std::endian::native == std::endian::little,
              "the simulator reads the records as little-endian");

inline constexpr int kInterruptSourceCount = 18;

/// The 18 records in table order, WDTINT first.
std::array<InterruptSourceRecord, kInterruptSourceCount> MakeInterruptTable();

}  // namespace kv::emu::host
