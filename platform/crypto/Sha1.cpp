#include "platform/crypto/Sha1.h"

#include <openssl/evp.h>

namespace kv::platform::crypto {

std::unique_ptr<Sha1> Sha1::Create(const CryptoContext& context) {
    EVP_MD* algorithm = EVP_MD_fetch(context.Native(), "SHA1", nullptr);
    if (algorithm == nullptr) return nullptr;
    std::unique_ptr<Sha1> hash(new Sha1);
    hash->md_ = EVP_MD_CTX_new();
    const bool ready =
        hash->md_ != nullptr && EVP_DigestInit_ex2(hash->md_, algorithm, nullptr) == 1;
    EVP_MD_free(algorithm);
    return ready ? std::move(hash) : nullptr;
}

Sha1::~Sha1() { EVP_MD_CTX_free(md_); }

bool Sha1::Update(std::span<const uint8_t> data) {
    return EVP_DigestUpdate(md_, data.data(), data.size()) == 1;
}

std::optional<Sha1::Digest> Sha1::Finish() {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(md_, digest.data(), &length) != 1 || length != digest.size()) {
        return std::nullopt;
    }
    return digest;
}

}  // namespace kv::platform::crypto
