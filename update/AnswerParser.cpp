/*
 * Decodes the body into a fixed buffer of UTF-16 units, then scans one number from its start. Both
 * scanning loops rely on the terminating zero, which is neither white space nor a digit.
 */
#include "update/AnswerParser.h"

#include <array>
#include <cstdint>
#include <limits>

namespace kv::update {

namespace {

bool IsWhiteSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

int ParseAnswer(QByteArrayView body) {
    std::array<char16_t, kAnswerBufferSize / 2 + 1> text{};  // zero-filled, always terminated
    const qsizetype count = std::min<qsizetype>(body.size(), kAnswerBufferSize);
    for (qsizetype i = 0; i < count; ++i) {
        const auto byte = static_cast<char16_t>(static_cast<std::uint8_t>(body[i]));
        // An odd last byte leaves the high half of its unit 0.
        text[static_cast<std::size_t>(i / 2)] |= (i % 2 == 0) ? byte : char16_t(byte << 8);
    }
    if (text[0] == 0) return -1;

    std::size_t at = 0;
    while (IsWhiteSpace(text[at])) ++at;
    bool negative = false;
    if (text[at] == u'+' || text[at] == u'-') negative = text[at++] == u'-';
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; IsDigit(text[at]); ++at) {
        // Capping at 2147483648 in each step keeps value * 10 far from overflow. Negated, the cap
        // is exactly the 32-bit minimum; a positive value is cut to 2147483647 below.
        value = std::min(value * 10 + (text[at] - u'0'), kLimit);
    }
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(
        std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace kv::update
