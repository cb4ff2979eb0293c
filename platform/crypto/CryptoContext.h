#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

struct ossl_lib_ctx_st;
struct ossl_dispatch_st;

namespace kv::platform::crypto {

// An algorithm as a provider publishes it: the table of its functions, and
// the provider's context that its constructor takes.
struct ProviderAlgorithm {
    const ossl_dispatch_st* functions = nullptr;
    void* providerContext = nullptr;
};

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

    // The implementation of `name` for an operation (OSSL_OP_DIGEST,
    // OSSL_OP_CIPHER) from the first provider that has it, valid while the
    // context lives; nothing, with an error queued, when none has it.
    // Taken from the providers' own tables, not through EVP: a fetch builds
    // every algorithm of the operation, and EVP's initialisation looks for an
    // engine, which loads the system's OpenSSL configuration into the
    // process-wide context; that library code (0.8 MB) would stay resident.
    std::optional<ProviderAlgorithm> Find(int operation, std::string_view name) const;

  private:
    CryptoContext() = default;
    ossl_lib_ctx_st* ctx_ = nullptr;
    struct ProviderPair;
    std::unique_ptr<ProviderPair> providers_;
};

// The function `id` of an algorithm's table; null when it has none.
const ossl_dispatch_st* DispatchEntry(const ossl_dispatch_st* functions, int id);

// The reason code of the newest OpenSSL error on this thread, at most 12 bits
// wide so it can sit beside a stage code; 0 when the queue holds none. Empties
// the thread's error queue.
uint32_t LastCryptoError();

}  // namespace kv::platform::crypto
