#include "platform/crypto/CryptoContext.h"

#include <openssl/core.h>
#include <openssl/err.h>
#include <openssl/provider.h>
#include <strings.h>

#include <cstring>

namespace kv::platform::crypto {

struct CryptoContext::ProviderPair {
    OSSL_PROVIDER* base = nullptr;
    OSSL_PROVIDER* legacy = nullptr;
};

std::unique_ptr<CryptoContext> CryptoContext::Open() {
    std::unique_ptr<CryptoContext> context(new CryptoContext);
    context->ctx_ = OSSL_LIB_CTX_new();
    if (context->ctx_ == nullptr) return nullptr;
    context->providers_ = std::make_unique<ProviderPair>();
    context->providers_->base = OSSL_PROVIDER_load(context->ctx_, "default");
    if (context->providers_->base == nullptr) return nullptr;
    context->providers_->legacy = OSSL_PROVIDER_load(context->ctx_, "legacy");
    if (context->providers_->legacy == nullptr) return nullptr;
    return context;
}

CryptoContext::~CryptoContext() {
    if (providers_) {
        if (providers_->legacy != nullptr) OSSL_PROVIDER_unload(providers_->legacy);
        if (providers_->base != nullptr) OSSL_PROVIDER_unload(providers_->base);
    }
    OSSL_LIB_CTX_free(ctx_);
}

namespace {

// Whether a provider's "NAME1:NAME2:..." list holds name (names are
// case-insensitive in OpenSSL).
bool NamesHold(const char* names, std::string_view name) {
    for (const char* p = names;; ++p) {
        const char* end = std::strchr(p, ':');
        const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
        if (length == name.size() && strncasecmp(p, name.data(), length) == 0) return true;
        if (!end) return false;
        p = end;
    }
}

}  // namespace

std::optional<ProviderAlgorithm> CryptoContext::Find(int operation, std::string_view name) const {
    for (OSSL_PROVIDER* provider : {providers_->base, providers_->legacy}) {
        int noCache = 0;
        const OSSL_ALGORITHM* algorithms =
            OSSL_PROVIDER_query_operation(provider, operation, &noCache);
        if (algorithms == nullptr) continue;
        std::optional<ProviderAlgorithm> found;
        for (const OSSL_ALGORITHM* a = algorithms; a->algorithm_names != nullptr; ++a) {
            if (NamesHold(a->algorithm_names, name)) {
                found =
                    ProviderAlgorithm{a->implementation, OSSL_PROVIDER_get0_provider_ctx(provider)};
                break;
            }
        }
        OSSL_PROVIDER_unquery_operation(provider, operation, algorithms);
        if (found) return found;
    }
    // What a failed fetch queues.
    ERR_raise(ERR_LIB_EVP, ERR_R_UNSUPPORTED);
    return std::nullopt;
}

const OSSL_DISPATCH* DispatchEntry(const OSSL_DISPATCH* functions, int id) {
    for (const OSSL_DISPATCH* f = functions; f->function_id != 0; ++f)
        if (f->function_id == id) return f;
    return nullptr;
}

uint32_t LastCryptoError() {
    unsigned long error = 0;
    for (unsigned long e = ERR_get_error(); e != 0; e = ERR_get_error()) error = e;
    // Reason codes are small; a wider one is folded so a stage code stays readable.
    return static_cast<uint32_t>(ERR_GET_REASON(error)) & 0xFFFu;
}

}  // namespace kv::platform::crypto
