/*
 * Computes SHA-1 through the function table of the provider that offers it. Create checks the
 * table, then makes and initialises the state. Update calls feed that state, Finish reads the
 * digest from it, and the destructor frees it.
 */
#include "platform/crypto/Sha1.h"

#include <openssl/core_dispatch.h>

namespace kv::platform::crypto {

std::unique_ptr<Sha1> Sha1::Create(const CryptoContext& context) {
    const auto algorithm = context.Find(OSSL_OP_DIGEST, "SHA1");
    if (!algorithm) return nullptr;
    const OSSL_DISPATCH* make = DispatchEntry(algorithm->functions, OSSL_FUNC_DIGEST_NEWCTX);
    const OSSL_DISPATCH* init = DispatchEntry(algorithm->functions, OSSL_FUNC_DIGEST_INIT);
    for (const int needed :
         {OSSL_FUNC_DIGEST_UPDATE, OSSL_FUNC_DIGEST_FINAL, OSSL_FUNC_DIGEST_FREECTX})
        if (DispatchEntry(algorithm->functions, needed) == nullptr) return nullptr;
    if (make == nullptr || init == nullptr) return nullptr;
    // Held by the pointer before the state exists, so the destructor releases the state if
    // initialising fails.
    std::unique_ptr<Sha1> hash(new Sha1(algorithm->functions));
    hash->state_ = OSSL_FUNC_digest_newctx(make)(algorithm->providerContext);
    const bool ready =
        hash->state_ != nullptr && OSSL_FUNC_digest_init(init)(hash->state_, nullptr);
    return ready ? std::move(hash) : nullptr;
}

Sha1::~Sha1() {
    if (state_ != nullptr)
        OSSL_FUNC_digest_freectx(DispatchEntry(functions_, OSSL_FUNC_DIGEST_FREECTX))(state_);
}

// Data may come in pieces: "ab" and then "c" gives the same digest as "abc".
bool Sha1::Update(std::span<const uint8_t> data) {
    return OSSL_FUNC_digest_update(DispatchEntry(functions_, OSSL_FUNC_DIGEST_UPDATE))(
               state_, data.data(), data.size()) == 1;
}

std::optional<Sha1::Digest> Sha1::Finish() {
    Digest digest{};
    size_t length = 0;
    // The provider reports how many bytes it wrote; anything but the full 20 counts as a failure.
    if (OSSL_FUNC_digest_final(DispatchEntry(functions_, OSSL_FUNC_DIGEST_FINAL))(
            state_, digest.data(), &length, digest.size()) != 1 ||
        length != digest.size()) {
        return std::nullopt;
    }
    return digest;
}

}  // namespace kv::platform::crypto
