/*
 * Loads libcrypto at run time and collects the addresses of the functions that the crypto classes
 * call. Load opens the library and resolves each symbol by name; Get runs it once and hands every
 * caller the same table. The outcome is all or nothing: a table from Get has no null entry, so
 * callers need to test only the pointer to it.
 */
#include "platform/crypto/CryptoLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace kv::platform::crypto {

namespace {

// The major version CMake asked for: its ABI is what the headers declare.
constexpr const char* kLibraryName = "libcrypto.so.3";

// Function is deduced from the field passed as out, so the untyped address takes on the type that
// OpenSSL's headers declare.
template <typename Function>
bool Resolve(void* library, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(library, name));
    return out != nullptr;
}

std::optional<CryptoLibrary> Load() {
    // Never closed: the providers it loads keep pointers into it.
    void* library = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    CryptoLibrary f{};
    const bool complete = Resolve(library, "OSSL_LIB_CTX_new", f.libCtxNew) &&
                          Resolve(library, "OSSL_LIB_CTX_free", f.libCtxFree) &&
                          Resolve(library, "OSSL_PROVIDER_load", f.providerLoad) &&
                          Resolve(library, "OSSL_PROVIDER_unload", f.providerUnload) &&
                          Resolve(library, "OSSL_PROVIDER_query_operation", f.queryOperation) &&
                          Resolve(library, "OSSL_PROVIDER_unquery_operation", f.unqueryOperation) &&
                          Resolve(library, "OSSL_PROVIDER_get0_provider_ctx", f.providerContext) &&
                          Resolve(library, "ERR_get_error", f.errGetError) &&
                          Resolve(library, "ERR_new", f.errNew) &&
                          Resolve(library, "ERR_set_debug", f.errSetDebug) &&
                          Resolve(library, "ERR_set_error", f.errSetError);
    if (!complete) return std::nullopt;
    return f;
}

}  // namespace

const CryptoLibrary* CryptoLibrary::Get() {
    // Initialised once even when several threads arrive together. A failed load is kept as well
    // and not tried again.
    static const std::optional<CryptoLibrary> library = Load();
    return library ? &*library : nullptr;
}

}  // namespace kv::platform::crypto
