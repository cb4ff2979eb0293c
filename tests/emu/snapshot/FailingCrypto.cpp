/*
 * Defines the members of CryptoContext, Sha1 and Rc4 without computing anything. FailCryptoAt
 * stores one step and a reason in globals, and the functions that have a step ask Fails whether it
 * is theirs. The choice lasts until the next call, so a test that follows a failing one must set
 * its own step or None.
 */
#include "tests/emu/snapshot/FailingCrypto.h"

#include "platform/crypto/CryptoContext.h"
#include "platform/crypto/Rc4.h"
#include "platform/crypto/Sha1.h"

namespace kv::platform::crypto {
namespace {

platform::crypto::test::CryptoStep failing = platform::crypto::test::CryptoStep::None;
uint32_t reason = 0;

bool Fails(platform::crypto::test::CryptoStep step) { return failing == step; }

}  // namespace

void platform::crypto::test::FailCryptoAt(platform::crypto::test::CryptoStep step, uint32_t why) {
    failing = step;
    reason = why;
}

struct CryptoContext::ProviderPair {};

std::unique_ptr<CryptoContext> CryptoContext::Open() {
    if (Fails(platform::crypto::test::CryptoStep::OpenContext)) return nullptr;
    return std::unique_ptr<CryptoContext>(new CryptoContext);
}

CryptoContext::~CryptoContext() = default;

// The reason shows as soon as a step is chosen, even before that step has run.
uint32_t LastCryptoError() {
    return failing == platform::crypto::test::CryptoStep::None ? 0 : reason;
}

std::unique_ptr<Sha1> Sha1::Create(const CryptoContext&) {
    if (Fails(platform::crypto::test::CryptoStep::CreateHash)) return nullptr;
    return std::unique_ptr<Sha1>(new Sha1(nullptr));
}

Sha1::~Sha1() = default;

bool Sha1::Update(std::span<const uint8_t>) {
    return !Fails(platform::crypto::test::CryptoStep::HashData);
}

std::optional<Sha1::Digest> Sha1::Finish() {
    if (Fails(platform::crypto::test::CryptoStep::FinishHash)) return std::nullopt;
    // The digest is the same whatever was hashed, so only success or failure can be judged here.
    return Digest{};
}

std::unique_ptr<Rc4> Rc4::Create(const CryptoContext&, std::span<const uint8_t>) {
    if (Fails(platform::crypto::test::CryptoStep::CreateRc4)) return nullptr;
    return std::unique_ptr<Rc4>(new Rc4(nullptr));
}

Rc4::~Rc4() = default;

// No step stands for Transform: it succeeds and leaves the data unchanged.
bool Rc4::Transform(std::span<uint8_t>) { return true; }

}  // namespace kv::platform::crypto
