// What a copy of the key log puts on the clipboard: the selected glyphs as
// plain text, as an HTML fragment and as RTF. Pure functions: the caller
// reads the glyphs and their sizes out of its text view and hands over the
// companion library's key texts and the key font's name.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv::keylog::export_ {

/// One logged key as the view shows it: its glyph in the key font and the
/// glyph's size in whole points.
struct ExportGlyph {
    char16_t glyph;
    int points;

    friend bool operator==(const ExportGlyph&, const ExportGlyph&) = default;
};

/// The companion library's key-text lookup: with (code, null, 0) the length
/// of the glyph's key text (0 when it has none), with a buffer the text and
/// a terminator within `size` characters. The code is the glyph's byte taken
/// as signed and widened to 16 bits.
using KeyTextLookup = std::function<int32_t(int16_t code, char16_t* buffer, int32_t size)>;

/// A key text this long or longer is not spelled out: the plain text shows
/// the glyph in brackets instead.
inline constexpr int32_t kKeyTextLimit = 64;

/// The three texts of one copy.
struct KeyLogExport {
    /// UTF-8: every key spelled out by its key text, with no separator.
    std::string plainText;
    /// UTF-8: the glyphs in font elements, a new element where the size changes.
    std::string htmlFragment;
    /// 7-bit RTF: the glyphs in the key font, each with its size.
    std::string rtf;
};

/// Builds the three texts for the glyphs in order. A glyph without a key
/// text stands for a space (the space's key text, a space in the HTML and
/// the RTF); a 0 glyph writes nothing. Empty glyphs give an empty plain text
/// and HTML fragment and an RTF document without characters.
KeyLogExport BuildKeyLogExport(std::span<const ExportGlyph> glyphs, const KeyTextLookup& keyText,
                               std::u16string_view faceName);

/// The HTML font size for a glyph size: '1' below 24 points, '4' from 24 to
/// below 48, '7' from 48 up.
char HtmlFontSizeDigit(int points);

/// The code the key-text lookup takes for a glyph: the glyph's byte, signed
/// and widened (0x80 to 0xFF pass as 0xFF80 to 0xFFFF). The library names
/// its glyphs by one byte, so a glyph beyond 0xFF has no code.
std::optional<int16_t> KeyTextCode(char16_t glyph);

}  // namespace kv::keylog::export_
