/*
 * Checks the texts, glyphs and font name the companion library gives the key log, and how it fills
 * the caller's buffers. A key's ids lead to a one-byte glyph, and the glyph, passed as the export
 * passes it, leads to the text. Buffers are filled with '#' beforehand, so a missing terminator or
 * a write too far shows.
 */
#include <set>
#include <string>

#include "tests/calcrest_t2/LoadedCompanion.h"

namespace kv::calcrest {

namespace {

using KeyLog = LoadedCompanion;

// Asks for the length with a null buffer first, then fetches the text with room for the
// terminator. For 's' the length is 3, the buffer holds 4 and the result is cut back to "sin". A
// code without a text gives an empty string.
std::u16string KeyText(int16_t code) {
    const int32_t n = kv::emu::companion::GetKeyText(code, nullptr, 0);
    if (n <= 0) return {};
    std::u16string text(static_cast<std::size_t>(n) + 1, u'#');
    const int32_t written = kv::emu::companion::GetKeyText(code, text.data(), n + 1);
    EXPECT_EQ(written, n);
    EXPECT_EQ(text[static_cast<std::size_t>(n)], u'\0');
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// The key log's export hands a glyph over as a byte widened with its sign.
int16_t AsExported(uint8_t byte) { return static_cast<int16_t>(static_cast<int8_t>(byte)); }

TEST_F(KeyLog, EveryKeyHasItsOwnOneByteGlyphWithAText) {
    std::set<char16_t> glyphs;
    for (int32_t i = 0; i < kv::emu::companion::GetKeyCount(); ++i) {
        const KeyRecord k = kv::emu::companion::GetKeyRecord(i);
        const char16_t glyph = kv::emu::companion::GetKeyGlyph(k.id0, k.id1);
        SCOPED_TRACE(testing::Message() << "key " << i << ", glyph " << static_cast<int>(glyph));
        EXPECT_GE(glyph, 0x21);
        EXPECT_LE(glyph, 0xFE);
        EXPECT_TRUE(glyphs.insert(glyph).second);
        const std::u16string text = KeyText(AsExported(static_cast<uint8_t>(glyph)));
        EXPECT_GT(text.size(), 0u);
        EXPECT_LT(text.size(), 64u);
    }
    // Unknown ids give a space, 0x20, just below the range the keys' glyphs use.
    EXPECT_EQ(kv::emu::companion::GetKeyGlyph(-1, -1), u' ');
}

TEST_F(KeyLog, TextOfAGlyphAsTheExportPassesIt) {
    EXPECT_EQ(KeyText('7'), u"7");
    EXPECT_EQ(KeyText('s'), u"sin");
    EXPECT_EQ(KeyText(' '), u" ");  // what a glyph without a text becomes
    // A byte at 0x80 and above arrives widened with its sign: only the low
    // byte counts, whatever the high one.
    for (int byte = 0x21; byte <= 0xFE; ++byte) {
        EXPECT_EQ(KeyText(AsExported(static_cast<uint8_t>(byte))),
                  KeyText(static_cast<int16_t>(byte)))
            << byte;
    }
    EXPECT_EQ(kv::emu::companion::GetKeyText(AsExported(0xE9), nullptr, 0), 0);
    EXPECT_EQ(kv::emu::companion::GetKeyText(0, nullptr, 0), 0);
}

TEST_F(KeyLog, ShortBufferGetsATerminatedPrefix) {
    char16_t buffer[4] = {u'#', u'#', u'#', u'#'};
    // Room for three means two characters and the terminator; the result counts only the
    // characters.
    EXPECT_EQ(kv::emu::companion::GetKeyText('S', buffer, 3), 2);  // "[SHIFT]"
    EXPECT_EQ(std::u16string(buffer), u"[S");
    EXPECT_EQ(buffer[3], u'#');
}

TEST_F(KeyLog, FontNameFitsTheFaceFieldWhateverTheCallerPasses) {
    const int32_t n = kv::emu::companion::GetKeyFontName(nullptr, 0);
    ASSERT_GT(n, 0);
    // With its terminator the name fits in 32 characters.
    ASSERT_LE(n, 31);
    char16_t wide[64];
    std::fill(std::begin(wide), std::end(wide), u'#');
    EXPECT_EQ(kv::emu::companion::GetKeyFontName(wide, 64), n);
    EXPECT_EQ(wide[n], u'\0');
    EXPECT_EQ(wide[n + 1], u'#');

    char16_t small[5];
    std::fill(std::begin(small), std::end(small), u'#');
    EXPECT_EQ(kv::emu::companion::GetKeyFontName(small, 4), 3);
    EXPECT_EQ(small[3], u'\0');
    EXPECT_EQ(small[4], u'#');

    char ansi[33];
    std::fill(std::begin(ansi), std::end(ansi), '#');
    kv::emu::companion::GetKeyFontNameAnsi(ansi, 32);
    // Each char is widened by itself, so the two names agree only if they match character for
    // character.
    EXPECT_EQ(std::u16string(wide),
              std::u16string(ansi, ansi + std::char_traits<char>::length(ansi)));
    EXPECT_EQ(ansi[32], '#');
}

}  // namespace

}  // namespace kv::calcrest
