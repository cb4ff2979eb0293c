/*
 * Checks algorithm lookup, SHA-1 and RC4 against known values. Each test opens a CryptoContext,
 * which finds algorithms by name and from which the Sha1 and Rc4 objects are created. Results must
 * not depend on how the input is split over calls.
 */
#include <gtest/gtest.h>
#include <openssl/core_dispatch.h>  // operation and function numbers

#include <string>
#include <vector>

#include "platform/crypto/Rc4.h"
#include "platform/crypto/Sha1.h"

namespace kv::platform::crypto {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string Hex(std::span<const uint8_t> bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        // High half first, so 0xa9 is written as "a9".
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(CryptoContext, FindsAnAlgorithmByAnyOfItsWholeNames) {
    auto context = CryptoContext::Open();
    ASSERT_TRUE(context);
    struct Case {
        int operation;
        const char* name;
        bool found;
    } cases[] = {
        {OSSL_OP_DIGEST, "SHA1", true},
        {OSSL_OP_DIGEST, "sha-1", true},          // another name, in other case
        {OSSL_OP_DIGEST, "1.3.14.3.2.26", true},  // its last name
        {OSSL_OP_DIGEST, "SHA", false},           // only the start of a name
        {OSSL_OP_DIGEST, "SHA1:SHA-1", false},
        {OSSL_OP_DIGEST, "", false},
        {OSSL_OP_CIPHER, "RC4", true},  // from the legacy provider
        {OSSL_OP_CIPHER, "SHA1", false},
    };
    for (const Case& c : cases) {
        const auto algorithm = context->Find(c.operation, c.name);
        EXPECT_EQ(algorithm.has_value(), c.found) << c.name;
        if (algorithm) {
            // The digest constant also serves the RC4 row, because OpenSSL gives the new-context
            // functions of digests and ciphers the same number.
            EXPECT_NE(DispatchEntry(algorithm->functions, OSSL_FUNC_DIGEST_NEWCTX), nullptr)
                << c.name;
        } else {
            // A failed lookup must leave an error code behind as well as return nothing.
            EXPECT_NE(LastCryptoError(), 0u) << c.name;
        }
    }
}

TEST(Sha1, KnownDigestsAcrossSplitUpdates) {
    auto context = CryptoContext::Open();
    ASSERT_TRUE(context);
    struct Case {
        std::vector<std::string_view> pieces;
        const char* digest;
    };
    const Case cases[] = {
        {{}, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {{"abc"}, "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {{"abcdbcdecdefdefgefghfghighij", "hijkijkljklmklmnlmnomnopnopq"},
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const Case& c : cases) {
        auto hash = Sha1::Create(*context);
        ASSERT_TRUE(hash);
        // The first case has no pieces, so Finish runs without any Update. The last is one message
        // cut in two, which must hash as a whole.
        for (auto piece : c.pieces) ASSERT_TRUE(hash->Update(Bytes(piece)));
        auto digest = hash->Finish();
        ASSERT_TRUE(digest);
        EXPECT_EQ(Hex(*digest), c.digest);
    }
}

TEST(Rc4, KnownCiphertextsAndKeystreamContinuity) {
    auto context = CryptoContext::Open();
    ASSERT_TRUE(context);
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
    };
    for (const Case& c : cases) {
        auto rc4 = Rc4::Create(*context, Bytes(c.key));
        ASSERT_TRUE(rc4);
        // Transform works in place: this buffer starts as plaintext and ends as ciphertext.
        // "Plaintext" goes through as 2 bytes, then 7.
        auto data = Bytes(c.plain);
        // Two calls give the same bytes as one: the keystream continues.
        ASSERT_TRUE(rc4->Transform(std::span(data).first(2)));
        ASSERT_TRUE(rc4->Transform(std::span(data).subspan(2)));
        EXPECT_EQ(Hex(data), c.cipher) << c.key;
    }
}

TEST(Rc4, SixteenByteKeyRoundTripsAndEmptyKeyIsRefused) {
    auto context = CryptoContext::Open();
    ASSERT_TRUE(context);
    const std::vector<uint8_t> key(16, 0x5A);
    std::vector<uint8_t> data(1000);
    // The cast keeps the low 8 bits, so index 37 gives 259, stored as 3.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
    const auto original = data;
    ASSERT_TRUE(Rc4::Create(*context, key)->Transform(data));
    EXPECT_NE(data, original);
    // RC4 XORs the data with a keystream, so the same key undoes it. A new object is needed, since
    // a used one would carry on further along the keystream.
    ASSERT_TRUE(Rc4::Create(*context, key)->Transform(data));
    EXPECT_EQ(data, original);
    // Refusal shows as a null pointer, so callers have to test the result before using it.
    EXPECT_EQ(Rc4::Create(*context, {}), nullptr);
}

}  // namespace
}  // namespace kv::platform::crypto
