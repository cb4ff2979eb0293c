/*
 * Shared support for the snapshot tests: expected file bodies, a fake calculator RAM and a fixture
 * that builds stores on a temporary folder. HandBuiltBody produces the plain bytes and Encrypt
 * turns them into file content. The fixture's stores share one folder and one settings object, so
 * one store can save and another restore, as in two runs of the program.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "emu/snapshot/SnapshotStore.h"
#include "platform/crypto/Rc4.h"
#include "platform/crypto/Sha1.h"
#include "platform/settings/MemoryHostSettings.h"
#include "tests/emu/snapshot/TempFolder.h"

namespace kv::emu::snapshot {

// A snapshot file built by hand from the documented layout, independent of
// the store's own code: record, 12 zeros, checksum high, 0, low, 0.
inline std::vector<uint8_t> HandBuiltBody(const CalcRam& ram, std::string_view model,
                                          std::u16string_view app, uint32_t marker = 0x100,
                                          size_t cutRecordTo = SIZE_MAX) {
    std::vector<uint8_t> b(ram.begin(), ram.end());
    // Lowest byte first: 0x100 becomes 00 01 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(marker >> (8 * i)));
    for (char c : model) b.insert(b.end(), {static_cast<uint8_t>(c), 0});
    // The model ends in a single zero byte, which puts the application at an odd offset: 8192 + 4
    // + 16 + 1 = 8213 for an eight-character model.
    b.push_back(0);
    for (char16_t c : app)
        b.insert(b.end(), {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8)});
    b.insert(b.end(), {0, 0});
    // The cut comes before the sum, so a shortened record still carries a matching checksum.
    if (cutRecordTo < b.size()) b.resize(cutRecordTo);
    uint32_t sum = 0;
    for (uint8_t x : b) sum += x;
    // The outer modulo turns 0x10000 into 0 when the sum is a multiple of 0x10000. A sum of 0x126
    // gives 0xFEDA, stored as FE 00 DA 00.
    const uint32_t checksum = (0x10000 - sum % 0x10000) % 0x10000;
    b.insert(b.end(), 12, 0);
    b.insert(b.end(), {static_cast<uint8_t>(checksum >> 8), 0, static_cast<uint8_t>(checksum), 0});
    return b;
}

// RC4 keyed with the first 16 bytes of SHA-1(password).
inline std::vector<uint8_t> Encrypt(std::vector<uint8_t> body, std::string_view password) {
    auto context = platform::crypto::CryptoContext::Open();
    auto hash = platform::crypto::Sha1::Create(*context);
    hash->Update({reinterpret_cast<const uint8_t*>(password.data()), password.size()});
    auto digest = *hash->Finish();
    platform::crypto::Rc4::Create(*context, std::span(digest).first(16))->Transform(body);
    return body;
}

inline CalcRam Pattern(uint8_t seed) {
    CalcRam ram;
    // i * 31 alone repeats every 256 bytes; adding i >> 8 makes neighbouring blocks differ, so
    // data moved by one block is noticed. With seed 21, byte 0 is 21 and byte 256 is 22.
    for (size_t i = 0; i < ram.size(); ++i) ram[i] = static_cast<uint8_t>(i * 31 + seed + (i >> 8));
    return ram;
}

// A calculator RAM stand-in that counts the writes it gets.
struct FakeRam {
    CalcRam bytes{};
    bool readFails = false;
    bool writeFails = false;
    int writes = 0;

    // Both functions capture this, so the FakeRam must outlive every store made from it and stay
    // where it is.
    CalcRamAccess Access() {
        return {
            [this](std::span<uint8_t, emu::host::CALC_RAM_SIZE> out) {
                if (readFails) return false;
                std::copy(bytes.begin(), bytes.end(), out.begin());
                return true;
            },
            [this](std::span<const uint8_t, emu::host::CALC_RAM_SIZE> in) {
                // Counted before the failure check, so writes == 0 means that no write was even
                // attempted.
                ++writes;
                if (writeFails) return false;
                std::copy(in.begin(), in.end(), bytes.begin());
                return true;
            },
        };
    }
};

class SnapshotTest : public ::testing::Test {
  protected:
    std::string FolderPath() const { return temp.Sub("state/kv-770LT"); }

    SnapshotStore MakeStore(FakeRam& ram, std::u16string app = u"App",
                            SnapshotKeySource keys = {}) {
        return SnapshotStore(FolderPath(), {u"kv-770LT", std::move(app)}, ram.Access(), settings,
                             std::move(keys));
    }
    // The default name is the low bytes of kv-770LT and App in hex; a test with another
    // application must pass its own name.
    std::filesystem::path FilePath(const std::string& name = "6b762d3737304c54417070.tmp") const {
        return std::filesystem::path(FolderPath()) / name;
    }

    TempFolder temp;
    platform::settings::MemoryHostSettings settings;
};

}  // namespace kv::emu::snapshot
