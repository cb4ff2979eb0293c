#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/crypto/CryptoContext.h"

namespace kv::platform::crypto {

// An RC4 keystream. Encryption and decryption are the same transform; the
// keystream runs on across calls, from the start given by the key.
class Rc4 {
  public:
    // Null when the legacy provider has no RC4 or the key is refused. The
    // context must outlive the keystream.
    static std::unique_ptr<Rc4> Create(const CryptoContext& context, std::span<const uint8_t> key);
    ~Rc4();
    Rc4(const Rc4&) = delete;
    Rc4& operator=(const Rc4&) = delete;

    // Replaces data by its transform, same length.
    bool Transform(std::span<uint8_t> data);

  private:
    explicit Rc4(const ossl_dispatch_st* functions) : functions_(functions) {}
    const ossl_dispatch_st* functions_;
    void* state_ = nullptr;  // the provider's cipher context
};

}  // namespace kv::platform::crypto
