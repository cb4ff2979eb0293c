/*
 * Converts between bytes of the code page and UTF-16 units; the text functions apply the
 * single-unit functions one element at a time. Only 0x80 to 0x9F need a table, read by index in
 * one direction and searched in the other. One element always becomes one element, so a text keeps
 * its length both ways.
 */
#include "platform/codepage/Codepage.h"

#include <array>

namespace kv::platform::codepage {
namespace {

// Bytes 0x80 to 0x9F; all others stand for the Unicode code point of their value.
constexpr std::array<char16_t, 32> kHighControls = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

}  // namespace

char16_t AnsiCharToWide(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return static_cast<char16_t>(byte);
}

std::optional<unsigned char> WideCharToAnsi(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<unsigned char>(unit);
    // The position found gives the byte: U+20AC at index 0 becomes 0x80, U+2122 at index 25
    // becomes 0x99.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == unit) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::u16string AnsiToWide(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (char c : text) wide.push_back(AnsiCharToWide(static_cast<unsigned char>(c)));
    return wide;
}

std::string WideToAnsi(std::u16string_view text, char replacement) {
    std::string narrow;
    narrow.reserve(text.size());
    // A character beyond U+FFFF is two units here and so yields two replacements.
    for (char16_t unit : text) {
        auto byte = WideCharToAnsi(unit);
        narrow.push_back(byte ? static_cast<char>(*byte) : replacement);
    }
    return narrow;
}

}  // namespace kv::platform::codepage
