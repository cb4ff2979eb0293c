// The key log's three clipboard texts, built from glyphs with sizes and a
// small table of key texts that stands in for the companion library.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "keylog/export/KeyLogExport.h"

namespace kv::keylog::export_ {
namespace {

// The same name is spelled out in kRtfHead and in Font(), so the three must change together.
const std::u16string kFace = u"kv-770LT Keys";
const std::string kRtfHead =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fbidi\\fcharset0 kv-770LT Keys;}}";

// The opening tag the HTML should have for a size digit; the cases add the glyphs and the end tag
// themselves.
std::string Font(char digit) {
    return "<font face=\"kv-770LT Keys\" size=" + std::string(1, digit) + ">";
}

// Key texts by glyph byte, answered as the companion library answers.
class FakeKeyTexts {
  public:
    explicit FakeKeyTexts(std::map<uint8_t, std::u16string> texts) : texts_(std::move(texts)) {}

    // The function returned holds a pointer to this object, not a copy of the map, so the object
    // must outlive each use of it.
    KeyTextLookup Lookup() const {
        return [this](int16_t code, char16_t* buffer, int32_t size) -> int32_t {
            // Codes arrive as signed bytes: glyph 0xE9 comes as -23 (0xFFE9), and masking with
            // 0xFF brings back the key 0xE9 used in the map.
            auto it = texts_.find(static_cast<uint8_t>(code & 0xFF));
            const std::u16string text = it != texts_.end() ? it->second : std::u16string();
            // Without a buffer the call only asks for the length, not counting the closing zero. A
            // code with no entry gives 0.
            if (buffer == nullptr || size <= 0) return static_cast<int32_t>(text.size());
            // One place is kept for the closing zero, so a buffer of 64 units takes at most 63
            // characters, and a longer text is cut.
            const auto n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
            std::copy_n(text.begin(), n, buffer);
            buffer[n] = 0;
            return static_cast<int32_t>(n);
        };
    }

  private:
    std::map<uint8_t, std::u16string> texts_;
};

// Static, so that the lookups taken from it stay valid for the whole run. 'L' and 'T' have texts
// of 63 and 64 characters, the two sides of the limit past which a text is replaced by its glyph
// in brackets. 'Z' has no entry on purpose, while the space has one, since a glyph without text
// falls back on it.
const FakeKeyTexts& Texts() {
    static const FakeKeyTexts texts({
        {' ', u" "},
        {'1', u"1"},
        {'2', u"2"},
        {'A', u"Alpha"},
        {'&', u"and"},
        {'<', u"lt"},
        {'>', u"gt"},
        {'"', u"quote"},
        {'{', u"("},
        {'}', u")"},
        {'\\', u"back"},
        {'\t', u"tab"},
        {'r', u"\u221A"},
        {0xE9, u"\u00E9t\u00E9"},
        {0x80, u"euro"},
        {'L', std::u16string(63, u'x')},
        {'T', std::u16string(64, u'y')},
    });
    return texts;
}

// One glyph for each UTF-16 unit, all of one size. The view carries its own length, so a zero
// inside it becomes a glyph too; ZeroGlyphWritesNothing needs this and passes the length 3
// explicitly. Its literal is split after \0 because "\02" would be read as a single octal escape.
std::vector<ExportGlyph> At(std::u16string_view glyphs, int points) {
    std::vector<ExportGlyph> out;
    for (char16_t g : glyphs) out.push_back({g, points});
    return out;
}

// The glyphs go in and the other texts are what should come out. The RTF is given without its head
// and closing brace, which are the same in each case.
struct ExportCase {
    const char* name;
    std::vector<ExportGlyph> glyphs;
    std::string plain;
    std::string html;
    std::string rtfBody;  // between the font table and the closing brace
};

class ExportTable : public ::testing::TestWithParam<ExportCase> {};

// The sizes show how the texts differ. RTF counts in half points, so 24 points become \fs48, and
// it repeats font and size before each glyph. HTML opens a new element only when the size changes:
// in OneElementPerSize the "2" and "1" at 48 points share one. Plain text holds the key texts,
// while HTML and RTF hold the glyphs themselves, to be shown in the key font.
TEST_P(ExportTable, BuildsTheThreeTexts) {
    const ExportCase& c = GetParam();
    const KeyLogExport out = BuildKeyLogExport(c.glyphs, Texts().Lookup(), kFace);
    EXPECT_EQ(out.plainText, c.plain);
    EXPECT_EQ(out.htmlFragment, c.html);
    EXPECT_EQ(out.rtf, kRtfHead + c.rtfBody + "}");
}

// The first list is taken by value and extended, so calls can be nested to build a line of several
// sizes.
std::vector<ExportGlyph> Concat(std::vector<ExportGlyph> a, const std::vector<ExportGlyph>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The function at the end turns each case's name into part of the test's name, so the names must
// be unique and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Glyphs, ExportTable,
    ::testing::Values(ExportCase{"Empty", {}, "", "", ""},
                      ExportCase{"TwoGlyphsAt24Points", At(u"A&", 24), "Alphaand",
                                 Font('4') + "A&amp;</font>", "\\f0\\fs48 A\\f0\\fs48 &"},
                      ExportCase{"OneElementPerSize",
                                 Concat(At(u"1", 12), Concat(At(u"2", 48), At(u"1", 48))), "121",
                                 Font('1') + "1</font>" + Font('7') + "21</font>",
                                 "\\f0\\fs24 1\\f0\\fs96 2\\f0\\fs96 1"},
                      ExportCase{"RtfBracesAndBackslash", At(u"{}\\", 24), "()back",
                                 Font('4') + "{}\\</font>",
                                 "\\f0\\fs48 \\{\\f0\\fs48 \\}\\f0\\fs48 \\\\"},
                      ExportCase{"HtmlEntities", At(u"<>\"&", 24), "ltgtquoteand",
                                 Font('4') + "&lt;&gt;&quot;&amp;</font>",
                                 "\\f0\\fs48 <\\f0\\fs48 >\\f0\\fs48 \"\\f0\\fs48 &"},
                      // A tab is kept as a tab in the plain text; the HTML writes it unless
                      // it is the last glyph, the RTF never.
                      ExportCase{"TabsInsideAndLast", At(u"1\t2\t", 24), "1\t2\t",
                                 Font('4') + "1&#9;2</font>", "\\f0\\fs48 1\\f0\\fs48 2"},
                      ExportCase{"TabFirstOpensNoStrayEndTag", At(u"\t1", 24), "\t1",
                                 "&#9;" + Font('4') + "1</font>", "\\f0\\fs48 1"},
                      ExportCase{"OnlyTabsGiveNoFontElement", At(u"\t\t", 24), "\t\t", "&#9;", ""},
                      // Glyphs without a key text stand for a space.
                      ExportCase{"GlyphWithoutText", At(u"1Z2", 24), "1 2",
                                 Font('4') + "1 2</font>", "\\f0\\fs48 1\\f0\\fs48  \\f0\\fs48 2"},
                      ExportCase{"GlyphBeyondOneByte", At(u"\u2211", 24), " ",
                                 Font('4') + " </font>", "\\f0\\fs48  "},
                      ExportCase{"ZeroGlyphWritesNothing",
                                 At(std::u16string(u"1\0"
                                                   u"2",
                                                   3),
                                    24),
                                 "12", Font('4') + "12</font>", "\\f0\\fs48 1\\f0\\fs48 2"},
                      ExportCase{"KeyTextOf63IsSpelledOut", At(u"L", 24), std::string(63, 'x'),
                                 Font('4') + "L</font>", "\\f0\\fs48 L"},
                      ExportCase{"KeyTextOf64IsBracketed", At(u"T", 24), "[T]",
                                 Font('4') + "T</font>", "\\f0\\fs48 T"},
                      // Beyond ASCII: key texts and glyphs keep every character.
                      ExportCase{"UnicodeKeyText", At(u"r", 24), "\xE2\x88\x9A",
                                 Font('4') + "r</font>", "\\f0\\fs48 r"},
                      ExportCase{"GlyphAbove7F", At(u"\u00E9", 24), "\xC3\xA9t\xC3\xA9",
                                 Font('4') + "\xC3\xA9</font>", "\\f0\\fs48 \\'e9"},
                      ExportCase{"GlyphOutsideTheCodePage", At(u"\u0080", 24), "euro",
                                 Font('4') + "\xC2\x80</font>", "\\f0\\fs48 \\u128?"}),
    [](const ::testing::TestParamInfo<ExportCase>& p) { return std::string(p.param.name); });

TEST(KeyLogExport, ASpaceWithoutTextIsBracketed) {
    // This table lacks the space as well. 'Z' has no text and is taken as a space, and as the
    // space has no text either, it is written as its glyph in brackets, "[ ]". The HTML still gets
    // a plain space.
    const FakeKeyTexts none({{'1', u"1"}});
    const KeyLogExport out = BuildKeyLogExport(At(u"1Z", 24), none.Lookup(), kFace);
    EXPECT_EQ(out.plainText, "1[ ]");
    EXPECT_EQ(out.htmlFragment, Font('4') + "1 </font>");
}

TEST(KeyLogExport, FaceNameIsEscapedInBothDocuments) {
    const KeyLogExport out =
        BuildKeyLogExport(At(u"1", 12), Texts().Lookup(), u"A\"<&;{}\u00E9\u4E2D");
    EXPECT_EQ(out.htmlFragment,
              "<font face=\"A&quot;&lt;&amp;;{}\xC3\xA9\xE4\xB8\xAD\" size=1>1</font>");
    EXPECT_EQ(out.rtf,
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fbidi\\fcharset0 "
              "A\"<&\\'3b\\{\\}\\'e9\\u20013?;}}\\f0\\fs24 1}");
}

TEST(KeyLogExport, SizeDigitsFollowTheSteps) {
    // Both sides of each step are checked: below 24 points gives 1, from 24 to 47 gives 4, and 48
    // or more gives 7.
    const std::pair<int, char> cases[] = {{6, '1'},  {12, '1'}, {23, '1'}, {24, '4'},
                                          {36, '4'}, {47, '4'}, {48, '7'}, {72, '7'}};
    for (auto [points, digit] : cases) EXPECT_EQ(HtmlFontSizeDigit(points), digit) << points;
}

TEST(KeyLogExport, KeyTextCodeIsTheSignedByte) {
    EXPECT_EQ(KeyTextCode(u'A'), int16_t{0x41});
    // Bytes from 0x80 up turn negative: 0xE9 is 233, and 233 - 256 = -23, which is 0xFFE9 in 16
    // bits.
    EXPECT_EQ(KeyTextCode(u'\u00E9'), static_cast<int16_t>(0xFFE9));
    EXPECT_EQ(KeyTextCode(u'\u0080'), static_cast<int16_t>(0xFF80));
    // A glyph above 0xFF has no code at all, rather than one cut to its low byte, which would find
    // another key's text. GlyphBeyondOneByte shows the result: a space.
    EXPECT_FALSE(KeyTextCode(u'\u0100').has_value());
}

}  // namespace
}  // namespace kv::keylog::export_
