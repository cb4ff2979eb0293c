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

#include "tests/firmware_calc/FirmwareMachine.h"
#include "tests/firmware_calc/FirmwareRam.h"

namespace kv::fuzz {

namespace {

using firmware::FirmwareMachine;
using firmware::ram::kKeptEnd;
using firmware::ram::kLayoutVersion;
using firmware::ram::kOlderLayoutVersion;
using firmware::ram::kSignature;

constexpr size_t kMostKeys = 32;
// The slowest key (a QR code of the longest link) takes under 2 million.
constexpr uint64_t kKeyBudget = 20'000'000;

[[noreturn]] void Stuck(const FirmwareMachine& m, const char* when) {
    std::fprintf(stderr, "firmware did not reach a key wait %s (PC %04X)\n", when, m.Pc());
    std::abort();
}

}  // namespace

}  // namespace kv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    // Loading the image costs twenty times a run: one machine is kept and
    // put back to its new state for each input.
    static kv::fuzz::FirmwareMachine m;
    if (!m.ok()) {
        std::fprintf(stderr, "firmware image or keys.inc missing\n");
        std::abort();
    }
    static const std::vector<std::string> keys = m.KeyNames();
    m.Restart();

    const uint8_t flags = in.ConsumeIntegral<uint8_t>();
    std::vector<uint8_t> state =
        in.ConsumeBytes<uint8_t>(kv::fuzz::kKeptEnd - kv::fuzz::kSignature);
    state.resize(kv::fuzz::kKeptEnd - kv::fuzz::kSignature);
    for (uint32_t i = 0; i < state.size(); ++i) m.Poke(kv::fuzz::kSignature + i, state[i]);
    if (flags & 1)
        kv::firmware::Seal(m,
                           (flags & 2) ? kv::fuzz::kOlderLayoutVersion : kv::fuzz::kLayoutVersion);

    m.Reset(true);
    if (!m.RunToKeyWait(kv::fuzz::kKeyBudget)) kv::fuzz::Stuck(m, "after the reset");
    for (size_t n = 0; n < kv::fuzz::kMostKeys && in.remaining_bytes() > 0; ++n) {
        const std::string& key = keys[in.ConsumeIntegral<uint8_t>() % keys.size()];
        if (!m.Deliver(key) || !m.RunToKeyWait(kv::fuzz::kKeyBudget))
            kv::fuzz::Stuck(m, ("after " + key).c_str());
    }
    return 0;
}
