#pragma once

#include <cstdint>
#include <memory>

struct ossl_lib_ctx_st;

namespace kv::platform::crypto {

// A private OpenSSL library context with the default and the legacy provider
// loaded (RC4 lives only in the legacy one). Each user makes its own, so no
// process-wide provider state is changed.
class CryptoContext {
  public:
    // Null when a provider cannot be loaded; LastCryptoError() tells why.
    static std::unique_ptr<CryptoContext> Open();
    ~CryptoContext();
    CryptoContext(const CryptoContext&) = delete;
    CryptoContext& operator=(const CryptoContext&) = delete;

    ossl_lib_ctx_st* Native() const { return ctx_; }

  private:
    CryptoContext() = default;
    ossl_lib_ctx_st* ctx_ = nullptr;
    struct ProviderPair;
    std::unique_ptr<ProviderPair> providers_;
};

// The reason code of the newest OpenSSL error on this thread, at most 12 bits
// wide so it can sit beside a stage code; 0 when the queue holds none. Empties
// the thread's error queue.
uint32_t LastCryptoError();

}  // namespace kv::platform::crypto
