/*
 * Runs the provider's RC4 cipher through its function table. Create finds the algorithm, checks
 * that the functions needed later are present, then makes and keys the state. Transform advances
 * that state and the destructor frees it; both use their table entries without a null test because
 * Create has refused a table that lacks them.
 */
#include "platform/crypto/Rc4.h"

#include <openssl/core_dispatch.h>

#include <algorithm>
#include <climits>

namespace kv::platform::crypto {

std::unique_ptr<Rc4> Rc4::Create(const CryptoContext& context, std::span<const uint8_t> key) {
    if (key.empty()) return nullptr;
    const auto algorithm = context.Find(OSSL_OP_CIPHER, "RC4");
    if (!algorithm) return nullptr;
    const OSSL_DISPATCH* make = DispatchEntry(algorithm->functions, OSSL_FUNC_CIPHER_NEWCTX);
    const OSSL_DISPATCH* init = DispatchEntry(algorithm->functions, OSSL_FUNC_CIPHER_ENCRYPT_INIT);
    for (const int needed : {OSSL_FUNC_CIPHER_UPDATE, OSSL_FUNC_CIPHER_FREECTX})
        if (DispatchEntry(algorithm->functions, needed) == nullptr) return nullptr;
    if (make == nullptr || init == nullptr) return nullptr;
    // Owned from here on, so a refused key frees the state through the destructor.
    std::unique_ptr<Rc4> rc4(new Rc4(algorithm->functions));
    rc4->state_ = OSSL_FUNC_cipher_newctx(make)(algorithm->providerContext);
    // RC4 takes a key of any length, as it is given.
    const bool ready = rc4->state_ != nullptr &&
                       OSSL_FUNC_cipher_encrypt_init(init)(rc4->state_, key.data(), key.size(),
                                                           nullptr, 0, nullptr) == 1;
    return ready ? std::move(rc4) : nullptr;
}

Rc4::~Rc4() {
    if (state_ != nullptr)
        OSSL_FUNC_cipher_freectx(DispatchEntry(functions_, OSSL_FUNC_CIPHER_FREECTX))(state_);
}

bool Rc4::Transform(std::span<uint8_t> data) {
    const auto update = OSSL_FUNC_cipher_update(DispatchEntry(functions_, OSSL_FUNC_CIPHER_UPDATE));
    size_t done = 0;
    while (done < data.size()) {
        // Long data goes through in place in pieces of at most INT_MAX / 2 bytes, the keystream
        // running on between them. Empty data skips the loop and succeeds.
        const size_t chunk = std::min<size_t>(data.size() - done, INT_MAX / 2);
        size_t written = 0;
        if (update(state_, data.data() + done, &written, chunk, data.data() + done, chunk) != 1 ||
            written != chunk) {
            // Pieces before the failing one stay transformed.
            return false;
        }
        done += chunk;
    }
    return true;
}

}  // namespace kv::platform::crypto
