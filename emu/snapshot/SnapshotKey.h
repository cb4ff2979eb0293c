#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "emu/snapshot/SnapshotCipher.h"
#include "platform/settings/HostSettings.h"

namespace kv::emu::snapshot {

// Stage codes of a failing key step. LAST_ER receives the stage code OR-ed
// with the crypto library's reason code (at most 12 bits).
enum SnapshotKeyStage : int32_t {
    kStageCryptoContext = 0x11000,  // the crypto providers cannot be loaded
    kStageHashCreate = 0x12000,     // no SHA-1 hash object
    kStageHashData = 0x13000,       // hashing the pass phrase fails
    kStageDeriveKey = 0x14000,      // no RC4 key from the digest
};

// RC4 keyed with the first 16 bytes of the SHA-1 digest of the pass phrase.
// A failing step writes its code with settings.WriteLastError and gives null.
std::unique_ptr<SnapshotCipher> AcquireSnapshotKey(std::string_view password,
                                                   platform::settings::HostSettings& settings);

}  // namespace kv::emu::snapshot
