#include "platform/crypto/Rc4.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <algorithm>
#include <climits>

namespace kv::platform::crypto {

std::unique_ptr<Rc4> Rc4::Create(const CryptoContext& context, std::span<const uint8_t> key) {
    if (key.empty()) return nullptr;
    EVP_CIPHER* algorithm = EVP_CIPHER_fetch(context.Native(), "RC4", nullptr);
    if (algorithm == nullptr) return nullptr;
    std::unique_ptr<Rc4> rc4(new Rc4);
    rc4->cipher_ = EVP_CIPHER_CTX_new();
    // The key length is set before the key itself, so keys other than the
    // default 16 bytes are taken as they are.
    size_t keyLength = key.size();
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_KEYLEN, &keyLength),
        OSSL_PARAM_construct_end(),
    };
    const bool ready =
        rc4->cipher_ != nullptr &&
        EVP_CipherInit_ex2(rc4->cipher_, algorithm, nullptr, nullptr, 1, params) == 1 &&
        EVP_CipherInit_ex2(rc4->cipher_, nullptr, key.data(), nullptr, 1, nullptr) == 1;
    EVP_CIPHER_free(algorithm);
    return ready ? std::move(rc4) : nullptr;
}

Rc4::~Rc4() { EVP_CIPHER_CTX_free(cipher_); }

bool Rc4::Transform(std::span<uint8_t> data) {
    size_t done = 0;
    while (done < data.size()) {
        const int chunk = static_cast<int>(std::min<size_t>(data.size() - done, INT_MAX / 2));
        int written = 0;
        if (EVP_CipherUpdate(cipher_, data.data() + done, &written, data.data() + done, chunk) !=
                1 ||
            written != chunk) {
            return false;
        }
        done += static_cast<size_t>(chunk);
    }
    return true;
}

}  // namespace kv::platform::crypto
