// The complete architectural state of one U8 core, as one plain struct.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace kv::simu8 {

// PSW bits.
inline constexpr uint8_t kPswC = 0x80;
inline constexpr uint8_t kPswZ = 0x40;
inline constexpr uint8_t kPswS = 0x20;
inline constexpr uint8_t kPswOV = 0x10;
inline constexpr uint8_t kPswMIE = 0x08;
inline constexpr uint8_t kPswHC = 0x04;
inline constexpr uint8_t kPswElevel = 0x03;

static_assert(std::endian::native == std::endian::little, "ERn is read as a host word");

struct CpuState {
    std::array<uint8_t, 16> r{};  // R0..R15; ERn = R(n+1):Rn
    uint16_t pc = 0;
    uint16_t sp = 0;
    uint16_t ea = 0;
    uint16_t lr = 0;
    uint8_t csr = 0;   // 4 bits
    uint8_t lcsr = 0;  // 4 bits
    uint8_t psw = 0;
    uint8_t dsr = 0;
    // Backup registers of exception levels 1..3; index 0 is never used.
    std::array<uint16_t, 4> elr{};
    std::array<uint8_t, 4> ecsr{};
    std::array<uint8_t, 4> epsw{};

    unsigned elevel() const { return psw & kPswElevel; }
    // n is even (0..14). One host word access: the registers are stored
    // low byte first, like a little-endian host word.
    uint16_t er(unsigned n) const {
        uint16_t v;
        std::memcpy(&v, &r[n & 14], 2);
        return v;
    }
    void setEr(unsigned n, uint16_t v) { std::memcpy(&r[n & 14], &v, 2); }
};

}  // namespace kv::simu8
