// Shared vocabulary of the firmware layout tools: code memory, lines, pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kv::firmware::layout {

inline constexpr uint32_t kCodeSize = 0x40000;  // code memory 0x00000-0x3FFFF
inline constexpr uint32_t kLineSize = 16;
inline constexpr uint32_t kLineCount = kCodeSize / kLineSize;
inline constexpr int kRoutineCount = 10;
inline constexpr int kSegmentCount = 4;

inline constexpr uint32_t lineOf(uint32_t address) { return address / kLineSize; }
inline constexpr int segmentOf(uint32_t address) { return static_cast<int>(address >> 16); }

// A code address in messages: "0x1A2B3".
inline std::string hexAddress(uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%05X", address);
    return text;
}

// One WriteCodeMemory call of a loader routine. `routine` counts from 0
// (LoadFirmwarePart1) to 9 (LoadFirmwarePart10).
struct Piece {
    uint32_t address = 0;
    uint32_t length = 0;
    int routine = 0;

    uint32_t last() const { return address + length - 1; }
    bool operator==(const Piece&) const = default;
};

// The whole image: byte n is code address n.
using Image = std::vector<uint8_t>;

// An inclusive address range.
struct Range {
    uint32_t first = 0;
    uint32_t last = 0;
    bool operator==(const Range&) const = default;
};

}  // namespace kv::firmware::layout
