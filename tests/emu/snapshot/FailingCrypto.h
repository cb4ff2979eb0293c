// A stand-in for the crypto layer (platform/crypto) that fails at a chosen
// step, so the snapshot key's handling of each failure can be seen. Linked in
// place of the real one.
#pragma once

#include <cstdint>

namespace kv::platform::crypto::test {

enum class CryptoStep { None, OpenContext, CreateHash, HashData, FinishHash, CreateRc4 };

// From now on `step` fails and the crypto library's reason code is `reason`.
void FailCryptoAt(CryptoStep step, uint32_t reason);

}  // namespace kv::platform::crypto::test
