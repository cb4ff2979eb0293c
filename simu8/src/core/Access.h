// Inline helpers that the plain bodies (see Threaded.h) and the threaded
// handlers' slow paths share: fetch, data memory through the page table, the
// stack, and the flag rules on a complete PSW.
#pragma once

#include <array>
#include <bit>
#include <cstring>

#include "simu8/Core.h"
#include "u8/InstructionTable.h"

namespace simu8 {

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

// ---- flags ----

inline constexpr uint8_t kArithFlags = kPswC | kPswZ | kPswS | kPswOV | kPswHC;

// Flag bits looked up rather than assembled bit by bit. carryZeroSign is
// indexed by a 9-bit byte result (bit 8 the carry or borrow out) and gives C,
// Z and S; overflowHalf is indexed by bits 4-8 of a carry vector (see
// arithFlags) and gives OV and HC.
struct FlagTables {
    std::array<uint8_t, 512> carryZeroSign{};
    std::array<uint8_t, 32> overflowHalf{};
};

constexpr FlagTables makeFlagTables() {
    FlagTables t;
    for (unsigned r = 0; r < 512; ++r)
        t.carryZeroSign[r] = static_cast<uint8_t>(
            (r & 0x100 ? kPswC : 0) | ((r & 0xFF) == 0 ? kPswZ : 0) | (r & 0x80 ? kPswS : 0));
    for (unsigned x = 0; x < 32; ++x)
        t.overflowHalf[x] =
            static_cast<uint8_t>((x & 1 ? kPswHC : 0) | (((x >> 3) ^ (x >> 4)) & 1 ? kPswOV : 0));
    return t;
}

inline constexpr FlagTables kFlagTables = makeFlagTables();

inline void setZS8(CpuState& s, unsigned r) {
    s.psw = static_cast<uint8_t>((s.psw & ~(kPswZ | kPswS)) | kFlagTables.carryZeroSign[r & 0xFF]);
}
inline void setZS16(CpuState& s, unsigned r) {
    s.psw = static_cast<uint8_t>((s.psw & ~(kPswZ | kPswS)) | ((r & 0xFFFF) == 0 ? kPswZ : 0) |
                                 ((r >> 10) & kPswS));
}

// Flag bits from the raw result r and the carry vector x = a ^ b ^ r, whose
// bit k is the carry (or borrow) into bit k: C is bit `Bits` of the widened
// result, S its sign bit, OV the carry into the sign bit differing from the
// carry out of it, HC the carry into bit 4 (bit 12 for words). Z of
// ADDC/SUBC/CMPC is sticky: it stays 1 only while every byte of a chain was
// zero (R).
template <unsigned Bits>
inline uint8_t arithFlags(const CpuState& s, unsigned r, unsigned x, bool sticky) {
    constexpr unsigned kHalfBit = Bits == 8 ? 4 : 12;
    unsigned f;
    if constexpr (Bits == 8) {
        f = kFlagTables.carryZeroSign[r & 0x1FF];
    } else {
        f = (kFlagTables.carryZeroSign[(r >> 8) & 0x1FF] & (kPswC | kPswS)) |
            ((r & 0xFFFF) == 0 ? kPswZ : 0);
    }
    if (sticky) f &= s.psw | ~unsigned{kPswZ};
    f |= kFlagTables.overflowHalf[(x >> kHalfBit) & 0x1F];
    return static_cast<uint8_t>((s.psw & ~kArithFlags) | f);
}

// a + b + ci on `Bits` (8 or 16); returns the result, sets C Z S OV HC.
template <unsigned Bits>
inline unsigned addFlags(CpuState& s, unsigned a, unsigned b, unsigned ci, bool sticky = false) {
    constexpr unsigned kMask = (1u << Bits) - 1;
    const unsigned r = a + b + ci;
    s.psw = arithFlags<Bits>(s, r, a ^ b ^ r, sticky);
    return r & kMask;
}

// a - b - bi on `Bits`; returns the result, sets C Z S OV HC (C = borrow).
// Unsigned wrap-around leaves the borrow in bit `Bits` of the difference,
// and a ^ b ^ r is then the borrow into each bit.
template <unsigned Bits>
inline unsigned subFlags(CpuState& s, unsigned a, unsigned b, unsigned bi, bool sticky = false) {
    constexpr unsigned kMask = (1u << Bits) - 1;
    const unsigned r = a - b - bi;
    s.psw = arithFlags<Bits>(s, r, a ^ b ^ r, sticky);
    return r & kMask;
}

inline unsigned carry(const CpuState& s) { return (s.psw & kPswC) ? 1 : 0; }

// ---- fields ----

inline unsigned regN(uint16_t w) { return (w >> 8) & 0xF; }
inline unsigned regM(uint16_t w) { return (w >> 4) & 0xF; }
// Word-register numbers: the low bit of the field is fixed 0 by the decoder.
inline unsigned eregN(uint16_t w) { return (w >> 8) & 0xE; }
inline unsigned eregM(uint16_t w) { return (w >> 4) & 0xE; }

}  // namespace simu8
