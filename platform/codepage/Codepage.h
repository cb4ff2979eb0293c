// The product's one 8-bit code page: Windows-1252, fixed on every system.
// Texts the firmware hands over (ROM identification, QR links) and the key
// log's 8-bit exports use it; nothing depends on the locale of the machine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv::platform::codepage {

/// The UTF-16 unit of one code-page byte. Every byte has one; the five bytes
/// the code page leaves unassigned map to the C1 control of the same value.
char16_t AnsiCharToWide(unsigned char byte);

/// The code-page byte of one UTF-16 unit, or nothing when the page lacks it.
std::optional<unsigned char> WideCharToAnsi(char16_t unit);

/// Converts a whole text; never fails.
std::u16string AnsiToWide(std::string_view text);

/// Converts a whole text; units the page lacks become `replacement`.
std::string WideToAnsi(std::u16string_view text, char replacement = '?');

}  // namespace kv::platform::codepage
