#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/crypto/CryptoContext.h"

struct evp_md_ctx_st;

namespace kv::platform::crypto {

// An SHA-1 hash in progress.
class Sha1 {
  public:
    using Digest = std::array<uint8_t, 20>;

    // Null when the algorithm cannot be fetched from the context.
    static std::unique_ptr<Sha1> Create(const CryptoContext& context);
    ~Sha1();
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;

    bool Update(std::span<const uint8_t> data);
    // Ends the hash; no further Update is possible afterwards.
    std::optional<Digest> Finish();

  private:
    Sha1() = default;
    evp_md_ctx_st* md_ = nullptr;
};

}  // namespace kv::platform::crypto
