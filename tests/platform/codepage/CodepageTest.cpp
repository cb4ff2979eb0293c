/*
 * Checks the conversion between the bytes of an ANSI code page and UTF-16 units, both ways, for
 * single characters and for strings. It covers known pairs, all 256 byte values and units the page
 * cannot hold.
 */
#include <gtest/gtest.h>

#include "platform/codepage/Codepage.h"

namespace kv::platform::codepage {

namespace {

TEST(Codepage, KnownBytes) {
    struct Case {
        unsigned char byte;
        char16_t unit;
    };
    const Case cases[] = {
        {0x00, u'\0'},     {0x41, u'A'},      {0x7F, u'\x7F'},   {0x80, u'\u20AC'},
        {0x81, u'\u0081'}, {0x8A, u'\u0160'}, {0x99, u'\u2122'}, {0x9F, u'\u0178'},
        {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiCharToWide(c.byte), c.unit) << int(c.byte);
        EXPECT_EQ(WideCharToAnsi(c.unit), c.byte) << int(c.byte);
    }
}

TEST(Codepage, EveryByteRoundTripsAndDistinctly) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    std::u16string wide = AnsiToWide(all);
    ASSERT_EQ(wide.size(), 256u);
    // An exact way back also proves that no two bytes share a unit.
    EXPECT_EQ(WideToAnsi(wide), all);
}

TEST(Codepage, UnitsOutsideThePageAreReplaced) {
    EXPECT_EQ(WideCharToAnsi(u'\u0100'), std::nullopt);
    EXPECT_EQ(WideCharToAnsi(u'\u0080'),
              std::nullopt);  // the euro sign's byte holds U+20AC
    // Pi has no byte and becomes the default "?", while the euro sign fits as 0x80.
    EXPECT_EQ(WideToAnsi(u"a\u03C0b\u20AC"), "a?b\x80");
    EXPECT_EQ(WideToAnsi(u"\u03C0", '_'), "_");
}

}  // namespace

}  // namespace kv::platform::codepage
