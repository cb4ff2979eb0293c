/*
 * Derives an RC4 cipher from a pass phrase: SHA-1 hashes the phrase and the front of the digest
 * becomes the key. Context, hash, digest and key are made in that order, and the first step to
 * fail records its own stage code and gives null. On success the context moves into the returned
 * cipher beside the key made from it.
 */
#include "emu/snapshot/SnapshotKey.h"

#include <string.h>

#include "platform/crypto/CryptoContext.h"
#include "platform/crypto/Rc4.h"
#include "platform/crypto/Sha1.h"

namespace kv::emu::snapshot {
namespace {

constexpr size_t kKeyBytes = 16;

class Rc4SnapshotCipher final : public SnapshotCipher {
  public:
    Rc4SnapshotCipher(std::unique_ptr<platform::crypto::CryptoContext> context,
                      std::unique_ptr<platform::crypto::Rc4> rc4)
        : context_(std::move(context)), rc4_(std::move(rc4)) {}
    bool Transform(std::span<uint8_t> data) override { return rc4_->Transform(data); }

  private:
    // Declared first so it outlives the cipher fetched from it.
    std::unique_ptr<platform::crypto::CryptoContext> context_;
    std::unique_ptr<platform::crypto::Rc4> rc4_;
};

std::unique_ptr<SnapshotCipher> Fail(platform::settings::HostSettings& settings,
                                     SnapshotKeyStage stage) {
    // The reason takes the low 12 bits and the stage the bits above, so one number tells both:
    // reason 0x41 at kStageDeriveKey gives 0x14041.
    settings.WriteLastError(static_cast<int32_t>(platform::crypto::LastCryptoError()) | stage);
    return nullptr;
}

}  // namespace

std::unique_ptr<SnapshotCipher> AcquireSnapshotKey(std::string_view password,
                                                   platform::settings::HostSettings& settings) {
    auto context = platform::crypto::CryptoContext::Open();
    if (!context) return Fail(settings, kStageCryptoContext);
    auto hash = platform::crypto::Sha1::Create(*context);
    if (!hash) return Fail(settings, kStageHashCreate);
    const auto* bytes = reinterpret_cast<const uint8_t*>(password.data());
    if (!hash->Update({bytes, password.size()})) return Fail(settings, kStageHashData);
    auto digest = hash->Finish();
    if (!digest) return Fail(settings, kStageHashData);
    auto rc4 = platform::crypto::Rc4::Create(*context, std::span(*digest).first(kKeyBytes));
    // The digest contains the key bytes, so it is wiped before the result is tested, which covers
    // a failed key too.
    explicit_bzero(digest->data(), digest->size());
    if (!rc4) return Fail(settings, kStageDeriveKey);
    return std::make_unique<Rc4SnapshotCipher>(std::move(context), std::move(rc4));
}

}  // namespace kv::emu::snapshot
