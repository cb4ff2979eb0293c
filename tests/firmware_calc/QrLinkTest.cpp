// The QR key (SHIFT Ans): the link it hands over for each state of the
// calculator, the kind its length asks for, the message for a link too long,
// and the screen, expression and Ans that AC gives back.
#include <gtest/gtest.h>

#include "tests/firmware_calc/CalcRun.h"

namespace kv::firmware {
namespace {

const std::string kHost = KV770LT_WEB_HOST;
const std::string kQr = " SHIFT ANS";

std::string Link(const std::string& query) { return "https://" + kHost + "/calc?" + query; }

// The "QR code (version N): LINK" line calc-run adds, or "".
std::string QrLine(const Screen& screen) {
    if (screen.lines.empty() || screen.lines.back().rfind("QR code (", 0) != 0) return {};
    return screen.lines.back();
}

std::string QrLineFor(const std::string& link, int version) {
    return "QR code (version " + std::to_string(version) + "): " + link;
}

struct LinkCase {
    const char* keys;
    const char* query;
};
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.keys; }

class QrLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(QrLink, CarriesTheCalculationPercentEncoded) {
    Screen screen = Press(GetParam().keys + kQr);
    ASSERT_EQ(screen.exitCode, 0);
    const std::string link = Link(GetParam().query);
    EXPECT_EQ(QrLine(screen), QrLineFor(link, link.size() <= 53 ? 3 : 11));
    EXPECT_EQ(std::vector<std::string>(screen.lines.begin(), screen.lines.end() - 1),
              (std::vector<std::string>{"QR Code", "[AC]:Back"}));
}

INSTANTIATE_TEST_SUITE_P(
    States, QrLink,
    ::testing::Values(
        // A result, a line being typed (no result yet), an empty line, an error.
        LinkCase{"1 ADD 2 EQ", "e=1%2B2&r=3&u=D"}, LinkCase{"1 ADD 2", "e=1%2B2&u=D"},
        LinkCase{"", "e=&u=D"}, LinkCase{"1 DIV 0 EQ", "e=1%C3%B70&err=Math%20ERROR&u=D"},
        LinkCase{"1 ADD RPAR EQ", "e=1%2B%29&err=Syntax%20ERROR&u=D"},
        // The angle unit.
        LinkCase{"MODE 2 SIN 1 EQ", "e=sin%281&r=0.8414709848&u=R"},
        LinkCase{"MODE 3 COS 1 0 0 EQ", "e=cos%28100&r=0&u=G"}));

INSTANTIATE_TEST_SUITE_P(
    Glyphs, QrLink,
    ::testing::Values(
        // Each glyph as its UTF-8 bytes: × ÷ (−) π √ ³ ² ¹ ᴇ → and the raised
        // exponent of the result after "^".
        LinkCase{"NEG 5 MUL SHIFT EXP EQ", "e=%E2%81%BB5%C3%97%CF%80&r=-15.70796327&u=D"},
        LinkCase{"SHIFT SQRT 8 EQ", "e=%C2%B3%E2%88%9A%288&r=2&u=D"},
        LinkCase{"SHIFT SIN 1 EQ", "e=sin%E2%81%BB%C2%B9%281&r=90&u=D"},
        LinkCase{"2 SQR EQ", "e=2%C2%B2&r=4&u=D"},
        LinkCase{"1 DIV 3 EXP 2 0 EQ", "e=1%C3%B73%E1%B4%8720&r=3.333333333%C3%9710%5E-21&u=D"},
        LinkCase{"2 POW 4 0 EQ", "e=2%5E%2840&r=1.099511628%C3%9710%5E12&u=D"},
        LinkCase{"5 SHIFT RCL NEG", "e=5%E2%86%92A&r=5&u=D"}));

// The small kind takes every link of up to 53 bytes, the large one the rest.
TEST(QrKind, FollowsTheLinksLength) {
    const std::size_t base = Link("e=&u=D").size();
    if (base + 1 >= 53) GTEST_SKIP() << "the web host leaves no room for a small code";
    for (std::size_t length : {std::size_t{53}, std::size_t{54}}) {
        std::string keys, digits;
        for (std::size_t i = 0; i < length - base; ++i) {
            keys += " " + std::to_string((i + 1) % 10);
            digits += std::to_string((i + 1) % 10);
        }
        const std::string link = Link("e=" + digits + "&u=D");
        ASSERT_EQ(link.size(), length);
        EXPECT_EQ(QrLine(Press(keys + kQr)), QrLineFor(link, length == 53 ? 3 : 11));
    }
}

TEST(QrKind, TooLongALinkGivesAMessageAndNoCode) {
    std::string keys;
    for (int i = 0; i < 16; ++i) keys += " SHIFT SIN";  // 21 bytes of link each
    Screen screen = Press(keys + kQr);
    ASSERT_EQ(screen.exitCode, 0);
    EXPECT_EQ(screen.lines, (std::vector<std::string>{"Too long for QR", "[AC]  :Cancel"}));
    Screen back = Press(keys + kQr + " AC");
    EXPECT_EQ(back.lines, Press(keys).lines);
}

TEST(QrDisplay, AcGivesBackTheScreenTheExpressionAndAns) {
    for (const char* keys :
         {"1 ADD 2 EQ", "1 ADD 2 LEFT", "1 DIV 0 EQ", "", "1 ADD 1 EQ 2 EQ UP"}) {
        const std::string plain = keys;
        EXPECT_EQ(Press(plain + kQr + " AC").lines, Press(plain).lines) << keys;
        EXPECT_EQ(Indicators(plain + kQr + " AC"), Indicators(plain)) << keys;
    }
    EXPECT_EQ(Press("2 MUL 3 EQ" + kQr + " AC ADD 1 EQ").lines,
              (std::vector<std::string>{"Ans+1", "7"}));
    EXPECT_EQ(Press("1 ADD 2" + kQr + " AC 3 EQ").lines, (std::vector<std::string>{"1+23", "24"}));
}

TEST(QrDisplay, OnlyAcLeavesIt) {
    const Screen shown = Press("1 ADD 2 EQ" + kQr);
    EXPECT_EQ(Press("1 ADD 2 EQ" + kQr + " 5 DEL UP MODE SHIFT ALPHA EQ" + kQr).lines, shown.lines);
}

}  // namespace
}  // namespace kv::firmware
