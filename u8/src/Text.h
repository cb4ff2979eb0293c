// Small text helpers shared by the assembler and the disassembler.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv::u8 {

std::string_view trim(std::string_view s);
std::string upper(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);
bool isIdentStart(char c);
bool isIdentChar(char c);

// Splits at `sep` characters that are outside (), [] and quotes.
std::vector<std::string_view> splitTopLevel(std::string_view s, char sep);
// Position of the first top-level `sep`, or npos.
size_t findTopLevel(std::string_view s, char sep);
// Position of the comment (';' outside quotes), or the length.
size_t commentStart(std::string_view s);

// Parses one number token: decimal, 0x / H hex, 0b / B binary, O / Q octal.
std::optional<int64_t> parseNumber(std::string_view token);

// Upper-case hex with an H suffix and a leading 0 when it starts with a letter,
// so the assembler reads it back as a number: 0FFh, 1234h, 00100h.
std::string hex(uint64_t value, int minDigits = 1);

// ".db 0FFh, 01h" or, with `words`, ".dw 1234h" (little-endian pairs; the
// size is even then).
std::string dataDirective(std::span<const uint8_t> bytes, bool words);

// Decodes a quoted string or character literal body with C-like escapes
// (\n \r \t \0 \\ \" \' \xHH). Returns nullopt on a bad escape.
std::optional<std::string> unescape(std::string_view body);

}  // namespace kv::u8
