#pragma once

#include <openssl/err.h>
#include <openssl/provider.h>

namespace kv::platform::crypto {

// The few functions of OpenSSL's libcrypto that the snapshot's crypto calls,
// from the library loaded on first use instead of with the program: loading
// it costs every start a few milliseconds before `main`, and it is first
// needed on a thread, after the window has started to be made.
struct CryptoLibrary {
    decltype(&OSSL_LIB_CTX_new) libCtxNew;
    decltype(&OSSL_LIB_CTX_free) libCtxFree;
    decltype(&OSSL_PROVIDER_load) providerLoad;
    decltype(&OSSL_PROVIDER_unload) providerUnload;
    decltype(&OSSL_PROVIDER_query_operation) queryOperation;
    decltype(&OSSL_PROVIDER_unquery_operation) unqueryOperation;
    decltype(&OSSL_PROVIDER_get0_provider_ctx) providerContext;
    decltype(&ERR_get_error) errGetError;
    decltype(&ERR_new) errNew;
    decltype(&ERR_set_debug) errSetDebug;
    decltype(&ERR_set_error) errSetError;

    // The library, loaded once for the process; null when it cannot be
    // loaded or lacks one of the functions.
    static const CryptoLibrary* Get();
};

}  // namespace kv::platform::crypto
