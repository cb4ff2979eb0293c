/*
 * Turns a run of glyphs into plain text, HTML and RTF in a single pass. BuildKeyLogExport feeds
 * the glyphs in order to one writer, which looks up each key text and appends to the three strings
 * side by side. The HTML carries state from glyph to glyph, the open font element, so Finish must
 * come last to close it and the RTF group.
 */
#include "keylog/export/KeyLogExport.h"

#include <array>

#include "keylog/export/RtfText.h"
#include "keylog/export/Utf8.h"

namespace kv::keylog::export_ {
namespace {

constexpr char16_t kSpace = u' ';
constexpr char16_t kTab = u'\t';

// The key text of a code whose text is `length` long, or nothing when it has
// none or one too long to spell out.
std::optional<std::u16string> SpelledKeyText(const KeyTextLookup& keyText, int16_t code,
                                             int32_t length) {
    // The longest text accepted, 63 characters, fills the 64-character buffer exactly once the
    // terminator is counted.
    if (length <= 0 || length >= kKeyTextLimit) return std::nullopt;
    std::array<char16_t, kKeyTextLimit> buffer{};
    keyText(code, buffer.data(), length + 1);
    return std::u16string(buffer.data(), static_cast<std::size_t>(length));
}

// Quotes are escaped too because the face name goes through here into a quoted attribute.
void AppendHtmlEscaped(std::string& out, std::u16string_view text) {
    for (char16_t unit : text) {
        switch (unit) {
            case u'<':
                out += "&lt;";
                break;
            case u'>':
                out += "&gt;";
                break;
            case u'&':
                out += "&amp;";
                break;
            case u'"':
                out += "&quot;";
                break;
            default:
                AppendUtf8(out, std::u16string_view(&unit, 1));
                break;
        }
    }
}

// The three texts as they grow, glyph by glyph.
class ExportWriter {
  public:
    ExportWriter(const KeyTextLookup& keyText, std::u16string_view faceName)
        : keyText_(keyText), faceName_(faceName) {
        // Opens the group that Finish closes, and defines f0, the font AddRtf selects for each
        // character.
        out_.rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fbidi\\fcharset0 ";
        AppendRtfFontName(out_.rtf, faceName);
        out_.rtf += ";}}";
    }

    void Add(ExportGlyph g, bool last) {
        if (g.glyph == 0) return;
        char16_t c = g.glyph;
        std::optional<int16_t> code = KeyTextCode(c);
        int32_t length = code ? keyText_(*code, nullptr, 0) : 0;
        // Comes before the tab test, so a tab without a key text is written as a space.
        if (length == 0) {
            // A glyph that names no key stands for a space.
            c = kSpace;
            code = KeyTextCode(kSpace);
            // If the space has no key text either, the length stays 0 and AddPlain writes "[ ]".
            length = keyText_(*code, nullptr, 0);
        }
        // A tab leaves the RTF and the open font element alone, and its size is ignored. The HTML
        // drops it when it is the last glyph passed in.
        if (c == kTab) {
            out_.plainText.push_back('\t');
            if (!last) out_.htmlFragment += "&#9;";
            return;
        }
        AddPlain(c, *code, length);
        AddHtml(c, g.points);
        AddRtf(c, g.points);
    }

    KeyLogExport Finish() {
        if (fontOpen_) out_.htmlFragment += "</font>";
        out_.rtf += "}";
        // Moves the texts out, so the writer is finished after this call.
        return std::move(out_);
    }

  private:
    void AddPlain(char16_t c, int16_t code, int32_t length) {
        if (auto text = SpelledKeyText(keyText_, code, length)) {
            AppendUtf8(out_.plainText, *text);
        } else {
            out_.plainText.push_back('[');
            AppendUtf8(out_.plainText, std::u16string_view(&c, 1));
            out_.plainText.push_back(']');
        }
    }

    // One font element per run of one size; the face is the same throughout.
    void AddHtml(char16_t c, int points) {
        // The flag is needed besides the size: fontPoints_ starts at 0, and a first glyph of 0
        // points would otherwise get no element.
        if (!fontOpen_ || points != fontPoints_) {
            if (fontOpen_) out_.htmlFragment += "</font>";
            out_.htmlFragment += "<font face=\"";
            AppendHtmlEscaped(out_.htmlFragment, faceName_);
            out_.htmlFragment += "\" size=";
            out_.htmlFragment.push_back(HtmlFontSizeDigit(points));
            out_.htmlFragment += ">";
            fontOpen_ = true;
            fontPoints_ = points;
        }
        AppendHtmlEscaped(out_.htmlFragment, std::u16string_view(&c, 1));
    }

    // RTF sizes are in half points.
    void AddRtf(char16_t c, int points) {
        // 24 points give "\f0\fs48 "; the space ends the control word and is not part of the text.
        out_.rtf += "\\f0\\fs" + std::to_string(points * 2) + " ";
        AppendRtfText(out_.rtf, std::u16string_view(&c, 1));
    }

    // Borrowed, like the face name: both must outlive the writer.
    const KeyTextLookup& keyText_;
    std::u16string_view faceName_;
    KeyLogExport out_;
    bool fontOpen_ = false;
    int fontPoints_ = 0;
};

}  // namespace

std::optional<int16_t> KeyTextCode(char16_t glyph) {
    if (glyph > 0xFF) return std::nullopt;
    // The step through int8_t extends the sign: 0xE9 becomes -23, or 0xFFE9 in 16 bits, not
    // 0x00E9.
    return static_cast<int16_t>(static_cast<int8_t>(static_cast<uint8_t>(glyph)));
}

char HtmlFontSizeDigit(int points) {
    if (points < 24) return '1';
    if (points < 48) return '4';
    return '7';
}

KeyLogExport BuildKeyLogExport(std::span<const ExportGlyph> glyphs, const KeyTextLookup& keyText,
                               std::u16string_view faceName) {
    ExportWriter writer(keyText, faceName);
    for (std::size_t i = 0; i < glyphs.size(); ++i) writer.Add(glyphs[i], i + 1 == glyphs.size());
    return writer.Finish();
}

}  // namespace kv::keylog::export_
