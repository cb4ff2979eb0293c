// Inline helpers that the plain bodies (see Threaded.h) and the threaded
// handlers' slow paths share: fetch, data memory through the page table and
// the stack. The flags are Flags.h's, on a whole PSW through fromPsw/toPsw.
#pragma once

#include <bit>
#include <cstring>

#include "simu8/Core.h"
#include "u8/InstructionTable.h"

namespace kv::simu8 {

static_assert(std::endian::native == std::endian::little, "memory words are copied as host words");

// The plain body of an undefined word: stops the core on it.
void undefinedInstruction(Core& c, uint16_t w);

inline uint16_t fetch(Core& c) {
    uint16_t w;
    std::memcpy(&w, c.bus.code + ((static_cast<uint32_t>(c.s.csr & 0xF) << 16) | c.s.pc), 2);
    c.s.pc = static_cast<uint16_t>(c.s.pc + 2);
    return w;
}

inline uint16_t codeWord(const Core& c, uint32_t segment, uint16_t offset) {
    uint16_t w;
    std::memcpy(&w, c.bus.code + ((segment & 0xF) << 16 | (offset & 0xFFFE)), 2);
    return w;
}

// ---- data memory ----

inline uint32_t dataAddress(const Core& c, uint16_t offset) {
    return static_cast<uint32_t>(c.segment) << 16 | offset;
}

// The pages without a pointer go through the device. Kept out of line so
// that the handlers' fast paths need no stack frame.
[[gnu::noinline]] uint8_t deviceRead8(Core& c, uint32_t a);
[[gnu::noinline]] void deviceWrite8(Core& c, uint32_t a, uint8_t v);
[[gnu::noinline]] uint16_t deviceRead16(Core& c, uint32_t a);
[[gnu::noinline]] void deviceWrite16(Core& c, uint32_t a, uint16_t v);

inline uint8_t read8(Core& c, uint32_t a) {
    if (const uint8_t* p = c.bus.readPage[a >> kPageBits]) [[likely]]
        return p[a & (kPageSize - 1)];
    return deviceRead8(c, a);
}

inline void write8(Core& c, uint32_t a, uint8_t v) {
    if (uint8_t* p = c.bus.writePage[a >> kPageBits]) [[likely]]
        p[a & (kPageSize - 1)] = v;
    else
        deviceWrite8(c, a, v);
}

// Word accesses ignore address bit 0 (R), so a word never straddles a page.
inline uint16_t read16(Core& c, uint32_t a) {
    a &= ~1u;
    if (const uint8_t* p = c.bus.readPage[a >> kPageBits]) [[likely]] {
        uint16_t v;
        std::memcpy(&v, p + (a & (kPageSize - 1)), 2);
        return v;
    }
    return deviceRead16(c, a);
}

inline void write16(Core& c, uint32_t a, uint16_t v) {
    a &= ~1u;
    if (uint8_t* p = c.bus.writePage[a >> kPageBits]) [[likely]]
        std::memcpy(p + (a & (kPageSize - 1)), &v, 2);
    else
        deviceWrite16(c, a, v);
}

// Offsets wrap within the segment.
inline uint32_t offsetAddress(uint32_t base, unsigned add) {
    return (base & 0xFF0000) | ((base + add) & 0xFFFF);
}

// ---- stack: always data segment 0 ----

inline void push16(Core& c, uint16_t v) {
    c.s.sp = static_cast<uint16_t>(c.s.sp - 2);
    write16(c, c.s.sp, v);
}
inline uint16_t pop16(Core& c) {
    const uint16_t v = read16(c, c.s.sp);
    c.s.sp = static_cast<uint16_t>(c.s.sp + 2);
    return v;
}

// ---- fields ----

inline unsigned regN(uint16_t w) { return (w >> 8) & 0xF; }
inline unsigned regM(uint16_t w) { return (w >> 4) & 0xF; }
// Word-register numbers: the low bit of the field is fixed 0 by the decoder.
inline unsigned eregN(uint16_t w) { return (w >> 8) & 0xE; }

}  // namespace kv::simu8
