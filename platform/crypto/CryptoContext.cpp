/*
 * Opens a private OpenSSL context with two providers and looks algorithms up directly in the
 * providers' tables. Open builds the object step by step, and the destructor undoes whatever part
 * was reached, so an early return leaves nothing behind. Find yields a function table, which
 * DispatchEntry then searches by id. When Find has no match it queues an error on the calling
 * thread, and LastCryptoError drains that queue into one small code.
 */
#include "platform/crypto/CryptoContext.h"

#include <openssl/core.h>
#include <openssl/err.h>
#include <openssl/provider.h>
#include <strings.h>

#include <cstring>

#include "platform/crypto/CryptoLibrary.h"

namespace kv::platform::crypto {

struct CryptoContext::ProviderPair {
    OSSL_PROVIDER* base = nullptr;
    OSSL_PROVIDER* legacy = nullptr;
};

std::unique_ptr<CryptoContext> CryptoContext::Open() {
    const CryptoLibrary* lib = CryptoLibrary::Get();
    if (lib == nullptr) return nullptr;
    std::unique_ptr<CryptoContext> context(new CryptoContext);
    context->ctx_ = lib->libCtxNew();
    if (context->ctx_ == nullptr) return nullptr;
    context->providers_ = std::make_unique<ProviderPair>();
    context->providers_->base = lib->providerLoad(context->ctx_, "default");
    if (context->providers_->base == nullptr) return nullptr;
    context->providers_->legacy = lib->providerLoad(context->ctx_, "legacy");
    if (context->providers_->legacy == nullptr) return nullptr;
    return context;
}

CryptoContext::~CryptoContext() {
    // Made only once the library was there.
    const CryptoLibrary* lib = CryptoLibrary::Get();
    // Providers go before the context they were loaded into. Either pointer may still be null when
    // Open gave up halfway.
    if (providers_) {
        if (providers_->legacy != nullptr) lib->providerUnload(providers_->legacy);
        if (providers_->base != nullptr) lib->providerUnload(providers_->base);
    }
    if (ctx_ != nullptr) lib->libCtxFree(ctx_);
}

namespace {

// Whether a provider's "NAME1:NAME2:..." list holds name (names are
// case-insensitive in OpenSSL).
bool NamesHold(const char* names, std::string_view name) {
    for (const char* p = names;; ++p) {
        const char* end = std::strchr(p, ':');
        const size_t length = end ? static_cast<size_t>(end - p) : std::strlen(p);
        // Comparing the lengths first keeps a name from matching a longer one that merely begins
        // with it, and bounds the comparison, as a string_view need not end in a zero.
        if (length == name.size() && strncasecmp(p, name.data(), length) == 0) return true;
        if (!end) return false;
        // This leaves p on the colon, and the loop's ++p steps past it. Looking for "BC" in
        // "A:BC", the first part fails on its length and the second matches.
        p = end;
    }
}

}  // namespace

std::optional<ProviderAlgorithm> CryptoContext::Find(int operation, std::string_view name) const {
    const CryptoLibrary* lib = CryptoLibrary::Get();
    for (OSSL_PROVIDER* provider : {providers_->base, providers_->legacy}) {
        int noCache = 0;
        const OSSL_ALGORITHM* algorithms = lib->queryOperation(provider, operation, &noCache);
        if (algorithms == nullptr) continue;
        std::optional<ProviderAlgorithm> found;
        for (const OSSL_ALGORITHM* a = algorithms; a->algorithm_names != nullptr; ++a) {
            if (NamesHold(a->algorithm_names, name)) {
                found = ProviderAlgorithm{a->implementation, lib->providerContext(provider)};
                break;
            }
        }
        // Each successful query is given back, match or not, which is why the inner loop breaks
        // instead of returning.
        lib->unqueryOperation(provider, operation, algorithms);
        if (found) return found;
    }
    // What a failed fetch queues (ERR_raise).
    lib->errNew();
    lib->errSetDebug(__FILE__, __LINE__, __func__);
    lib->errSetError(ERR_LIB_EVP, ERR_R_UNSUPPORTED, nullptr);
    return std::nullopt;
}

// The table ends at an entry whose id is 0, so the search needs no length.
const OSSL_DISPATCH* DispatchEntry(const OSSL_DISPATCH* functions, int id) {
    for (const OSSL_DISPATCH* f = functions; f->function_id != 0; ++f)
        if (f->function_id == id) return f;
    return nullptr;
}

uint32_t LastCryptoError() {
    const CryptoLibrary* lib = CryptoLibrary::Get();
    if (lib == nullptr) return 0;
    unsigned long error = 0;
    // The queue hands out its oldest error first, so the last one read before the 0 is the newest.
    for (unsigned long e = lib->errGetError(); e != 0; e = lib->errGetError()) error = e;
    // Reason codes are small; a wider one is folded so a stage code stays readable.
    return static_cast<uint32_t>(ERR_GET_REASON(error)) & 0xFFFu;
}

}  // namespace kv::platform::crypto
