/*
 * Builds the simulator's table of interrupt sources from a constant list. Each row gives a source
 * its vector and the register and bit that enable and request it. MakeInterruptTable copies the
 * rows in order and returns the records by value, so the caller owns them.
 */
#include "emu/host/InterruptTable.h"

#include <cstring>

#include "emu/host/CalcAddresses.h"

namespace kv::emu::host {
namespace {

struct Source {
    const char* name;
    std::uint32_t vector;
    std::uint32_t enableRegister;
    std::uint8_t enableBit;
    std::uint32_t requestRegister;
    std::uint8_t requestBit;
};

// Row i has vector 0x08 + 2 * i, request register i / 8 and request bit i % 8: row 9, L16384SINT,
// has 0x1A and bit 1 of INT_REQUEST_REG1. The request bits of XI0INT and TM0INT must stay equal to
// XI0INT_BIT and TM0INT_BIT, which the host sets to end a service.
constexpr Source kSources[kInterruptSourceCount] = {
    {"WDTINT", 0x08, 0, 0, INT_REQUEST_REG0, 0},
    {"XI0INT", 0x0A, INT_ENABLE_REG0, 1, INT_REQUEST_REG0, 1},
    {"XI1INT", 0x0C, INT_ENABLE_REG0, 2, INT_REQUEST_REG0, 2},
    {"XI2INT", 0x0E, INT_ENABLE_REG0, 3, INT_REQUEST_REG0, 3},
    {"XI3INT", 0x10, INT_ENABLE_REG0, 4, INT_REQUEST_REG0, 4},
    {"TM0INT", 0x12, INT_ENABLE_REG0, 5, INT_REQUEST_REG0, 5},
    {"L256SINT", 0x14, INT_ENABLE_REG0, 6, INT_REQUEST_REG0, 6},
    {"L1024SINT", 0x16, INT_ENABLE_REG0, 7, INT_REQUEST_REG0, 7},
    {"L4096SINT", 0x18, INT_ENABLE_REG1, 0, INT_REQUEST_REG1, 0},
    {"L16384SINT", 0x1A, INT_ENABLE_REG1, 1, INT_REQUEST_REG1, 1},
    {"SIO0INT", 0x1C, INT_ENABLE_REG1, 2, INT_REQUEST_REG1, 2},
    {"I2C0INT", 0x1E, INT_ENABLE_REG1, 3, INT_REQUEST_REG1, 3},
    {"I2C1INT", 0x20, INT_ENABLE_REG1, 4, INT_REQUEST_REG1, 4},
    {"BENDINT", 0x22, INT_ENABLE_REG1, 5, INT_REQUEST_REG1, 5},
    {"BLOWINT", 0x24, INT_ENABLE_REG1, 6, INT_REQUEST_REG1, 6},
    {"RTCINT", 0x26, INT_ENABLE_REG1, 7, INT_REQUEST_REG1, 7},
    {"AL0INT", 0x28, INT_ENABLE_REG2, 0, INT_REQUEST_REG2, 0},
    {"AL1INT", 0x2A, INT_ENABLE_REG2, 1, INT_REQUEST_REG2, 1},
};

}  // namespace

std::array<InterruptSourceRecord, kInterruptSourceCount> MakeInterruptTable() {
    std::array<InterruptSourceRecord, kInterruptSourceCount> table{};
    for (int i = 0; i < kInterruptSourceCount; ++i) {
        const Source& s = kSources[i];
        InterruptSourceRecord& r = table[i];
        r.vector = s.vector;
        r.enableRegister = s.enableRegister;
        r.enableBit = s.enableBit;
        r.requestRegister = s.requestRegister;
        r.requestBit = s.requestBit;
        // strncpy adds no terminator to a name that fills the field; the longest here, L16384SINT,
        // takes 11 bytes with one.
        std::strncpy(r.name, s.name, sizeof r.name);
    }
    return table;
}

}  // namespace kv::emu::host
