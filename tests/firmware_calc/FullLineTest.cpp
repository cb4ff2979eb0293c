// A key the full line (99 tokens) cannot take is not lost without a sign:
// the firmware flashes the cursor's cell, a repaint and a short timer wait
// asked of the host, and leaves the line as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/firmware_calc/KeyLines.h"
#include "tests/firmware_calc/StartedMachine.h"

namespace kv::firmware {
namespace {

constexpr uint32_t kLine = 0xD440;  // the tokens, 0 after the last
constexpr uint8_t kRepaint = 4;
constexpr uint8_t kTimer = 8;

struct FullLineCase {
    const char* name;
    int tokensBefore;  // digits typed first
    const char* key;
    bool flashes;
};

void PrintTo(const FullLineCase& c, std::ostream* os) { *os << c.name; }

class FullLine : public StartedMachine<::testing::TestWithParam<FullLineCase>> {};

TEST_P(FullLine, FlashesOnlyWhenTheKeyIsRefused) {
    const FullLineCase& c = GetParam();
    Type(Repeat("D1", c.tokensBefore));
    const size_t before = m.Services().size();
    ASSERT_TRUE(m.Press(c.key));
    std::vector<uint8_t> asked(m.Services().begin() + static_cast<long>(before),
                               m.Services().end());
    const bool timer = std::find(asked.begin(), asked.end(), kTimer) != asked.end();
    const bool repaint = std::find(asked.begin(), asked.end(), kRepaint) != asked.end();
    EXPECT_EQ(timer, c.flashes);
    EXPECT_EQ(repaint, c.flashes);
    const int tokens = std::min(c.tokensBefore + 1, 99);
    EXPECT_EQ(m.Peek(kLine + tokens), 0) << "the line ends after " << tokens << " tokens";
    EXPECT_NE(m.Peek(kLine + tokens - 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, FullLine,
                         ::testing::Values(FullLineCase{"room_for_one_more", 98, "D2", false},
                                           FullLineCase{"full_digit", 99, "D2", true},
                                           FullLineCase{"full_function", 99, "SIN", true},
                                           FullLineCase{"full_after_shift", 99, "SHIFT", false}));

}  // namespace
}  // namespace kv::firmware
