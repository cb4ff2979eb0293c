// Lines nested as deep as the input line allows (99 tokens), one or more per
// function family: each gives its value, or the Math ERROR that its own
// arithmetic calls for, never a value of a line cut short. Expected values
// from mpmath at 50 digits, shown as the calculator shows them.
#include <gtest/gtest.h>

#include <string>

#include "tests/firmware_calc/CalcRun.h"
#include "tests/firmware_calc/KeyLines.h"

namespace kv::firmware {
namespace {

struct DeepCase {
    const char* name;
    std::string keys;
    const char* result;  // the result line, or the error's first line
};

void PrintTo(const DeepCase& c, std::ostream* os) { *os << c.name; }

class DeepNesting : public ::testing::TestWithParam<DeepCase> {};

TEST_P(DeepNesting, GivesTheValueOfTheWholeLine) {
    const DeepCase& c = GetParam();
    Screen screen = Press(c.keys);
    ASSERT_EQ(screen.exitCode, 0);
    ASSERT_GE(screen.lines.size(), 2u);
    const std::string result(c.result);
    EXPECT_EQ(result.find("ERROR") != std::string::npos ? screen.lines[0] : screen.lines[1],
              result);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFamily, DeepNesting,
    ::testing::Values(
        DeepCase{"Abs82", Repeat("ABS", 82) + "NEG DOT 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 EQ",
                 "0.123456789"},
        DeepCase{"SinRadians98", "MODE 2 " + Repeat("SIN", 98) + "1 EQ", "0.1704900603"},
        DeepCase{"CosDegrees98", Repeat("COS", 98) + "1 EQ", "0.9998477415"},
        DeepCase{"TanGrads97", "MODE 3 " + Repeat("TAN", 97) + "5 0 EQ", "0"},  // below 10^-99
        DeepCase{"ArcTanRadians98", "MODE 2 " + Repeat("SHIFT TAN", 98) + "1 EQ", "0.1231645313"},
        DeepCase{"ArcSinRadians95", "MODE 2 " + Repeat("SHIFT SIN", 95) + "DOT 0 0 1 EQ",
                 "1.000015834×10^-3"},
        DeepCase{"ArcCosDegrees97", Repeat("SHIFT COS", 97) + "DOT 5 EQ", "Math ERROR"},
        DeepCase{"Log98", Repeat("LOG", 98) + "2 EQ", "Math ERROR"},
        DeepCase{"Ln98", Repeat("LN", 98) + "5 EQ", "Math ERROR"},
        DeepCase{"ExpOfLn49", Repeat("SHIFT LN LN", 49) + "2 EQ", "2"},
        DeepCase{"TenToLog49", Repeat("SHIFT LOG LOG", 49) + "3 EQ", "3"},
        DeepCase{"Exp98", Repeat("SHIFT LN", 98) + "0 EQ", "Math ERROR"},
        DeepCase{"SquareRoot32", Repeat("SQRT", 32) + "5 " + Repeat("RPAR SQR", 32) + "EQ", "5"},
        DeepCase{"CubeRoot95", Repeat("SHIFT SQRT", 95) + "9 EXP 9 9 EQ", "1"},
        DeepCase{"Power32", Repeat("DOT 5 POW", 32) + "DOT 5 EQ", "0.6411857445"},
        DeepCase{"Root49", Repeat("3 SHIFT POW", 49) + "5 EQ", "1"},
        DeepCase{"Reciprocal98", "5 " + Repeat("INV", 98) + "EQ", "5"},
        DeepCase{"Factorial98", "2 " + Repeat("SHIFT INV", 98) + "EQ", "2"},
        DeepCase{"Square9", "2 " + Repeat("SQR", 9) + "EQ", "Math ERROR"},  // 2^512
        DeepCase{"Negation98", Repeat("NEG", 98) + "7 EQ", "7"},
        DeepCase{"Parentheses98", Repeat("LPAR", 98) + "1 EQ", "1"},
        DeepCase{"Sums32", Repeat("1 ADD LPAR", 32) + "1 EQ", "33"},
        DeepCase{"ImplicitProducts49", Repeat("2 LPAR", 49) + "2 EQ", "1.125899907×10^15"}));

}  // namespace
}  // namespace kv::firmware
