#include "platform/crypto/CryptoContext.h"

#include <openssl/err.h>
#include <openssl/provider.h>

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

uint32_t LastCryptoError() {
    unsigned long error = 0;
    for (unsigned long e = ERR_get_error(); e != 0; e = ERR_get_error()) error = e;
    // Reason codes are small; a wider one is folded so a stage code stays readable.
    return static_cast<uint32_t>(ERR_GET_REASON(error)) & 0xFFFu;
}

}  // namespace kv::platform::crypto
