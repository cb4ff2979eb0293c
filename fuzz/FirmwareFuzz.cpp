// The calculator firmware started on any kept state (as a restored RAM
// snapshot hands it over) and then given any keys: it must come back to a key
// wait after the reset and after every key within a bounded number of
// instructions, whatever the stored numbers, history and modes hold.
//
// Input: a flag byte, the kept state (0xD000-0xD2FF), then one byte per key.
// With the flag's bit 0 set the state gets the signature, the current layout
// version and a right checksum, so that the firmware trusts it and its number
// checks, not the seal, are what the input meets.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FirmwareMachine.h"

namespace {

using firmware_calc::FirmwareMachine;

constexpr uint32_t kState = 0xD000;
constexpr uint32_t kStateEnd = 0xD300;
constexpr uint32_t kBody = 0xD008;
constexpr uint32_t kChecksum = 0xD004;
constexpr uint32_t kVersion = 0xD008;
constexpr uint8_t kLayoutVersion = 3;
constexpr size_t kMostKeys = 32;
// The slowest key (a QR code of the longest link) takes under 2 million.
constexpr uint64_t kKeyBudget = 20'000'000;

void Seal(FirmwareMachine& m, bool oldLayout) {
    const char signature[] = "KV77";
    for (uint32_t i = 0; i < 4; ++i) m.Poke(kState + i, static_cast<uint8_t>(signature[i]));
    m.Poke(kVersion, oldLayout ? 2 : kLayoutVersion);
    uint32_t sum = 0xA55A;
    for (uint32_t a = kBody; a < kStateEnd; ++a) sum += m.Peek(a);
    m.Poke(kChecksum, static_cast<uint8_t>(sum));
    m.Poke(kChecksum + 1, static_cast<uint8_t>(sum >> 8));
}

[[noreturn]] void Stuck(const FirmwareMachine& m, const char* when) {
    std::fprintf(stderr, "firmware did not reach a key wait %s (PC %04X)\n", when, m.Pc());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    FirmwareMachine m;
    if (!m.ok()) {
        std::fprintf(stderr, "firmware image or keys.inc missing\n");
        std::abort();
    }
    static const std::vector<std::string> keys = m.KeyNames();

    const uint8_t flags = in.ConsumeIntegral<uint8_t>();
    std::vector<uint8_t> state = in.ConsumeBytes<uint8_t>(kStateEnd - kState);
    state.resize(kStateEnd - kState);
    for (uint32_t i = 0; i < state.size(); ++i) m.Poke(kState + i, state[i]);
    if (flags & 1) Seal(m, flags & 2);

    m.Reset(true);
    if (!m.RunToKeyWait(kKeyBudget)) Stuck(m, "after the reset");
    for (size_t n = 0; n < kMostKeys && in.remaining_bytes() > 0; ++n) {
        const std::string& key = keys[in.ConsumeIntegral<uint8_t>() % keys.size()];
        if (!m.Deliver(key) || !m.RunToKeyWait(kKeyBudget)) Stuck(m, ("after " + key).c_str());
    }
    return 0;
}
