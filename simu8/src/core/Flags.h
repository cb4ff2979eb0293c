// The arithmetic flags as the running core keeps them: two host words that
// an ALU operation can write without assembling PSW bits, from which a branch
// reads its condition in one or two host instructions. PSW proper (MIE,
// ELEVEL) stays in CpuState::psw; its flag bits there are stale while the
// core runs and are written back when a run ends or a handler needs them.
#pragma once

#include <array>
#include <cstdint>

#include "simu8/CpuState.h"

namespace kv::simu8 {

struct Flags {
    // Z: the low 32 bits are all 0. S: bit 63. A byte or word result,
    // sign-extended, gives both at once; Z and S that disagree with any
    // result (MUL, MOV PSW) are still representable.
    uint64_t zs = 1;
    // C: bit 16. OV: bit 15 XOR bit 16. HC: bit 12. The carry vector
    // a ^ b ^ r of a word operation (a byte operation's, shifted up 8) gives
    // all three: bit k is the carry (or borrow) into bit k. No other bit
    // is read, so they may hold anything.
    uint64_t cx = 0;

    bool c() const { return cx >> 16 & 1; }
    bool z() const { return static_cast<uint32_t>(zs) == 0; }
    bool s() const { return static_cast<int64_t>(zs) < 0; }
    bool ov() const { return ((cx >> 15) ^ (cx >> 16)) & 1; }
    bool hc() const { return cx >> 12 & 1; }

    static constexpr uint64_t kSign = uint64_t{1} << 63;
    static constexpr uint64_t kCarry = 0x10000;
    static constexpr uint64_t kHalf = 0x1000;

    // Z and S of a byte or word value.
    void setByte(unsigned v) {
        zs = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(v)));
    }
    void setWord(unsigned v) {
        zs = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int16_t>(v)));
    }
    void setZS(bool zero, bool sign) { zs = (sign ? kSign : 0) | (zero ? 0 : 1); }
    // Z alone; S is kept.
    void setZ(bool zero) { zs = (zs & kSign) | (zero ? 0 : 1); }
    // Z of a value below 2^32 (a product, a quotient); S is kept.
    void setZOf(uint32_t v) { zs = (zs & kSign) | v; }
    // C alone; OV and HC are kept (bit 15 follows bit 16 to keep OV).
    void setC(bool carry) {
        // Flipping C flips bit 15 with it, which keeps OV.
        const uint64_t flip = (cx ^ uint64_t{carry} << 16) & kCarry;
        cx ^= flip | flip >> 1;
    }
    // C from bit 16 of v, whose other bits do not count; OV and HC are kept.
    void setCFromBit16(uint64_t v) {
        const uint64_t flip = (cx ^ v) & kCarry;
        cx ^= flip | flip >> 1;
    }
    void complementC() { cx ^= kCarry | 0x8000; }
    // C and HC together; OV is kept.
    void setCarryHalf(bool carry, bool half) {
        cx = (carry ? kCarry : 0) | ((ov() != carry) ? 0x8000 : 0) | (half ? kHalf : 0);
    }

    // a + b + carryIn (or a - b - borrowIn) on bytes: r is the unsigned
    // 32-bit result, whose wrap-around leaves the borrow in bit 8.
    void setByteArith(unsigned a, unsigned b, unsigned r) {
        setByte(r);
        cx = static_cast<uint64_t>((a ^ b ^ r) << 8);
    }
    void setWordArith(unsigned a, unsigned b, unsigned r) {
        setWord(r);
        cx = a ^ b ^ r;
    }
    // Z of ADDC/SUBC/CMPC is sticky: it stays 1 only while every byte of a
    // chain was zero (R). Called after the new result is in, with zs from
    // before: its low half, nonzero unless Z was 1, leaves S alone.
    void keepStickyZero(uint64_t zsBefore) { zs |= static_cast<uint32_t>(zsBefore); }

    // The carry vector of each PSW.
    static constexpr std::array<uint32_t, 256> kCarryVectorOfPsw = [] {
        std::array<uint32_t, 256> table{};
        for (unsigned psw = 0; psw < 256; ++psw) {
            const bool c = psw & kPswC, ov = psw & kPswOV;
            table[psw] = static_cast<uint32_t>((c ? kCarry : 0) | (ov != c ? 0x8000 : 0) |
                                               ((psw & kPswHC) ? kHalf : 0));
        }
        return table;
    }();

    // Z and S of each PSW.
    static constexpr std::array<uint64_t, 256> kZsOfPsw = [] {
        std::array<uint64_t, 256> table{};
        for (unsigned psw = 0; psw < 256; ++psw)
            table[psw] = ((psw & kPswS) ? kSign : 0) | ((psw & kPswZ) ? 0 : 1);
        return table;
    }();

    static Flags fromPsw(uint8_t psw) {
        Flags f;
        f.zs = kZsOfPsw[psw];
        f.cx = kCarryVectorOfPsw[psw];
        return f;
    }
    // C, OV and HC in their PSW places, by bits 16-12 of the carry vector.
    static constexpr std::array<uint8_t, 32> kPswOfCarryVector = [] {
        std::array<uint8_t, 32> table{};
        for (unsigned i = 0; i < 32; ++i) {
            const bool c = i >> 4 & 1, ov = (i >> 3 ^ i >> 4) & 1, hc = i & 1;
            table[i] =
                static_cast<uint8_t>((c ? kPswC : 0) | (ov ? kPswOV : 0) | (hc ? kPswHC : 0));
        }
        return table;
    }();

    // PSW with these flags and the other bits (MIE, ELEVEL) of `psw`.
    uint8_t toPsw(uint8_t psw) const {
        return static_cast<uint8_t>((psw & (kPswMIE | kPswElevel)) |
                                    kPswOfCarryVector[cx >> 12 & 0x1F] | (z() ? kPswZ : 0) |
                                    (zs >> 58 & kPswS));
    }
};

}  // namespace kv::simu8
