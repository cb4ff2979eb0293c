/*
 * Writes and checks the seal over the kept state through Poke and Peek; both sides use one sum, so
 * they cannot drift apart.
 */
#include "tests/firmware_calc/FirmwareRam.h"

#include "tests/firmware_calc/FirmwareMachine.h"

namespace kv::firmware {
namespace {

constexpr char kSignatureText[] = "KV77";
constexpr uint32_t kChecksumSeed = 0xA55A;

}  // namespace

uint16_t KeptStateChecksum(const FirmwareMachine& m) {
    uint32_t sum = kChecksumSeed;
    for (uint32_t a = firmware::ram::kBody; a < firmware::ram::kKeptEnd; ++a) sum += m.Peek(a);
    // The cast keeps the sum modulo 65536: a body of zeros gives 0xA55A.
    return static_cast<uint16_t>(sum);
}

void Reseal(FirmwareMachine& m) {
    const uint16_t sum = KeptStateChecksum(m);
    // The checksum lies below kBody, so storing it does not change the sum.
    m.Poke(firmware::ram::kChecksum, static_cast<uint8_t>(sum));
    m.Poke(firmware::ram::kChecksum + 1, static_cast<uint8_t>(sum >> 8));
}

void Seal(FirmwareMachine& m, uint8_t layoutVersion) {
    for (uint32_t i = 0; i < 4; ++i)
        m.Poke(firmware::ram::kSignature + i, static_cast<uint8_t>(kSignatureText[i]));
    // The version is the body's first byte, so it must be written before Reseal.
    m.Poke(firmware::ram::kVersion, layoutVersion);
    Reseal(m);
}

bool IsSealed(const FirmwareMachine& m) {
    for (uint32_t i = 0; i < 4; ++i) {
        if (m.Peek(firmware::ram::kSignature + i) != static_cast<uint8_t>(kSignatureText[i]))
            return false;
    }
    // Any layout version passes, as long as the sum covers it.
    return (m.Peek(firmware::ram::kChecksum) | m.Peek(firmware::ram::kChecksum + 1) << 8) ==
           KeptStateChecksum(m);
}

}  // namespace kv::firmware
