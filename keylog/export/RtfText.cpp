/*
 * Builds 7-bit RTF text by passing one UTF-16 unit at a time through a single chain of cases. The
 * two public functions differ only in whether a semicolon is escaped.
 */
#include "keylog/export/RtfText.h"

#include <cstdio>

#include "platform/codepage/Codepage.h"

namespace kv::keylog::export_ {
namespace {

// The unsigned parameter keeps the output at two digits: 0xE9 gives \'e9, where a negative char
// would print as ffffffe9 and be cut off.
void AppendHexByte(std::string& out, unsigned char byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\'%02x", byte);
    out += hex;
}

// The RTF specials must be tested before the printable range, which would let them through raw.
void AppendRtfChar(std::string& out, char16_t unit, bool inFontTable) {
    if (unit == u'\\' || unit == u'{' || unit == u'}') {
        out.push_back('\\');
        out.push_back(static_cast<char>(unit));
    } else if (inFontTable && unit == u';') {
        AppendHexByte(out, ';');
    } else if (unit >= 0x20 && unit < 0x7F) {
        out.push_back(static_cast<char>(unit));
    } else if (auto byte = platform::codepage::WideCharToAnsi(unit)) {
        AppendHexByte(out, *byte);
    } else {
        // \u takes a signed 16-bit number; the '?' is what older readers show.
        out += "\\u" + std::to_string(static_cast<int16_t>(unit)) + "?";
    }
}

}  // namespace

void AppendRtfText(std::string& out, std::u16string_view text) {
    for (char16_t unit : text) AppendRtfChar(out, unit, false);
}

void AppendRtfFontName(std::string& out, std::u16string_view name) {
    for (char16_t unit : name) AppendRtfChar(out, unit, true);
}

}  // namespace kv::keylog::export_
