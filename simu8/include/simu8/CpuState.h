// The complete architectural state of one U8 core, as one plain struct.
#pragma once

#include <array>
#include <cstdint>

namespace simu8 {

// PSW bits.
inline constexpr uint8_t kPswC = 0x80;
inline constexpr uint8_t kPswZ = 0x40;
inline constexpr uint8_t kPswS = 0x20;
inline constexpr uint8_t kPswOV = 0x10;
inline constexpr uint8_t kPswMIE = 0x08;
inline constexpr uint8_t kPswHC = 0x04;
inline constexpr uint8_t kPswElevel = 0x03;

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
    uint16_t er(unsigned n) const { return static_cast<uint16_t>(r[n] | r[n + 1] << 8); }
    void setEr(unsigned n, uint16_t v) {
        r[n] = static_cast<uint8_t>(v);
        r[n + 1] = static_cast<uint8_t>(v >> 8);
    }
};

}  // namespace simu8
