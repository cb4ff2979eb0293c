#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/crypto/CryptoContext.h"

namespace kv::platform::crypto {

// An SHA-1 hash in progress.
class Sha1 {
  public:
    using Digest = std::array<uint8_t, 20>;

    // Null when the context's providers have no SHA-1. The context must
    // outlive the hash.
    static std::unique_ptr<Sha1> Create(const CryptoContext& context);
    ~Sha1();
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;

    bool Update(std::span<const uint8_t> data);
    // Ends the hash; no further Update is possible afterwards.
    std::optional<Digest> Finish();

  private:
    explicit Sha1(const ossl_dispatch_st* functions) : functions_(functions) {}
    const ossl_dispatch_st* functions_;
    void* state_ = nullptr;  // the provider's hash context
};

}  // namespace kv::platform::crypto
