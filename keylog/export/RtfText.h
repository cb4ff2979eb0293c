#pragma once

#include <string>
#include <string_view>

namespace kv::keylog::export_ {

/// Appends text to an RTF document in 7-bit form: '\', '{' and '}' escaped
/// with a backslash, characters of the code page beyond ASCII and the
/// control characters as \'hh, all others as \uN? (N the signed UTF-16 unit,
/// '?' for readers without Unicode).
void AppendRtfText(std::string& out, std::u16string_view text);

/// The same for a name in the font table, where ';' ends the entry and so
/// is written as \'3b.
void AppendRtfFontName(std::string& out, std::u16string_view name);

}  // namespace kv::keylog::export_
