// During a long computation the firmware asks the host for the busy poll
// often enough that AC answers at once: no stretch of instructions between
// two service requests is longer than the bound, on the slowest line of each
// function family and the longest plain arithmetic.
#include <gtest/gtest.h>

#include <string>

#include "tests/firmware_calc/KeyLines.h"
#include "tests/firmware_calc/StartedMachine.h"

namespace kv::firmware {
namespace {

// 300,000 instructions: some 0.6 ms at the simulator's speed, far below
// what a user can tell from at once.
constexpr uint64_t kLongestStretch = 300'000;

struct SlowLine {
    const char* name;
    std::string keys;
};

void PrintTo(const SlowLine& s, std::ostream* os) { *os << s.name; }

class ServiceStretch : public StartedMachine<::testing::TestWithParam<SlowLine>> {};

TEST_P(ServiceStretch, StaysWithinTheBound) {
    ASSERT_NO_FATAL_FAILURE(Type(GetParam().keys));
    EXPECT_GT(m.BusyPolls(), 0u);  // long enough to be polled at all
    EXPECT_LE(m.LongestStretch(), kLongestStretch);
}

INSTANTIATE_TEST_SUITE_P(
    SlowestLines, ServiceStretch,
    ::testing::Values(SlowLine{"Divisions", "D9 " + Repeat("DIV D7", 49) + "EQ"},
                      SlowLine{"NestedQuotients", Repeat("LPAR D9 DIV", 32) + "D7 EQ"},
                      SlowLine{"SquareRoot",
                               "SQRT D9 D8 D7 D6 D5 D4 D3 D2 D1 D9 D8 D7 D6 D5 D4 EQ"},
                      SlowLine{"Logarithm", "LN D1 DOT D4 D1 D4 EQ"},
                      SlowLine{"Exponential", "SHIFT LN D2 D3 D0 EQ"},
                      SlowLine{"TenToThe", "SHIFT LOG NEG D9 D9 DOT D5 EQ"},
                      SlowLine{"Power", "D1 DOT D4 D1 D4 POW NEG D1 D5 D3 DOT D4 D5 D6 D7 EQ"},
                      SlowLine{"IntegerPower", "D1 DOT D2 D3 D4 D5 D6 D7 D8 D9 POW NEG D6 D3 EQ"},
                      SlowLine{"Root", "D7 SHIFT POW D1 D2 D3 D4 DOT D5 EQ"},
                      SlowLine{"Factorial", "D6 D9 SHIFT INV EQ"},
                      SlowLine{"Sine", "SIN D4 D4 DOT D9 D9 D9 D9 EQ"},
                      SlowLine{"SineOfALargeRadian", "MODE D2 SIN D1 EXP D9 EQ"},
                      SlowLine{"ArcSine", "SHIFT SIN D0 DOT D9 D9 D9 D9 D9 EQ"},
                      SlowLine{"ArcCosine", "SHIFT COS NEG D0 DOT D5 EQ"},
                      SlowLine{"NestedSines", "SIN SIN SIN SIN D1 EQ"}));

}  // namespace
}  // namespace kv::firmware
