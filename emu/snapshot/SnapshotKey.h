#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "HostSettings.h"

namespace kv::snapshot {

// Stage codes of a failing key step. LAST_ER receives the stage code OR-ed
// with the crypto library's reason code (at most 12 bits).
enum SnapshotKeyStage : int32_t {
    kStageCryptoContext = 0x11000,  // the crypto providers cannot be loaded
    kStageHashCreate = 0x12000,     // no SHA-1 hash object
    kStageHashData = 0x13000,       // hashing the pass phrase fails
    kStageDeriveKey = 0x14000,      // no RC4 key from the digest
};

// The cipher of one snapshot operation: one keystream from its start.
class SnapshotCipher {
  public:
    virtual ~SnapshotCipher() = default;
    // Encrypts or decrypts data in place; false when the cipher fails.
    virtual bool Transform(std::span<uint8_t> data) = 0;
};

// RC4 keyed with the first 16 bytes of the SHA-1 digest of the pass phrase.
// A failing step writes its code with settings.WriteLastError and gives null.
std::unique_ptr<SnapshotCipher> AcquireSnapshotKey(std::string_view password,
                                                   settings::HostSettings& settings);

}  // namespace kv::snapshot
