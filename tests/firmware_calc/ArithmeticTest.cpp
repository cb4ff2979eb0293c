// Results of typed expressions. Every expected value was computed with
// Python's decimal module (15 significant digits, rounding half up, then 10
// shown digits rounded half up) when the case was written.
#include <gtest/gtest.h>

#include "tests/firmware_calc/CalcRun.h"

namespace kv::firmware {
namespace {

using Case = ResultCase;

class Evaluation : public ::testing::TestWithParam<Case> {};

TEST_P(Evaluation, ShowsTheRoundedResult) {
    const Case& c = GetParam();
    Screen screen = Press(c.keys);
    ASSERT_EQ(screen.exitCode, 0);
    EXPECT_EQ(screen.lines, ExpectedLines(c));
}

// Precedence, parentheses, signs, implicit multiplication and constants.
INSTANTIATE_TEST_SUITE_P(
    Syntax, Evaluation,
    ::testing::Values(
        Case{"1 ADD 2 MUL 3 EQ", "1+2×3", "7"}, Case{"LPAR 1 ADD 2 RPAR MUL 3 EQ", "(1+2)×3", "9"},
        Case{"1 0 SUB 4 SUB 3 EQ", "10-4-3", "3"}, Case{"2 DIV 4 DIV 5 EQ", "2÷4÷5", "0.1"},
        Case{"LPAR 2 ADD 3 RPAR LPAR 4 ADD 5 EQ", "(2+3)(4+5", "45"},
        Case{"2 SHIFT EXP EQ", "2π", "6.283185307"}, Case{"NEG 3 MUL NEG 4 EQ", "⁻3×⁻4", "12"},
        Case{"NEG NEG 2 SUB SUB 3 EQ", "⁻⁻2--3", "5"}, Case{"NEG 1 DIV 8 EQ", "⁻1÷8", "-0.125"},
        Case{"7 SUB 7 EQ", "7-7", "0"},
        // ×10^ after an operand other than a number: a factor 1×10^n.
        Case{"SHIFT EXP EXP 2 EQ", "πᴇ2", "314.1592654"},
        Case{"LPAR 2 RPAR EXP NEG 3 EQ", "(2)ᴇ⁻3", "2×10^-3"},
        Case{"2 SQR EXP 2 EQ", "2²ᴇ2", "400"}, Case{"ALPHA EXP EXP 1 EQ", "eᴇ1", "27.18281828"},
        // Factors side by side are one operand of × and ÷: 1÷2π is 1÷(2π).
        Case{"1 DIV 2 SHIFT EXP EQ", "1÷2π", "0.1591549431"},
        Case{"6 DIV 2 LPAR 1 ADD 2 RPAR EQ", "6÷2(1+2)", "1"},
        Case{"1 DIV 2 SIN 3 0 EQ", "1÷2sin(30", "1"}, Case{"8 DIV 2 SQRT 4 EQ", "8÷2√(4", "2"},
        Case{"2 SHIFT EXP DIV 2 EQ", "2π÷2", "3.141592654"},
        Case{"1 2 DIV 2 LPAR 3 RPAR MUL 2 EQ", "12÷2(3)×2", "4"},
        Case{"2 SUB 3 LPAR 2 RPAR SQR EQ", "2-3(2)²", "-10"},
        Case{"8 DIV 2 LPAR 1 ADD 1 RPAR LPAR 1 ADD 1 RPAR EQ", "8÷2(1+1)(1+1)", "1"}));

// Exact decimals, rounding at the tenth shown digit, and the internal
// precision seen through cancellation.
INSTANTIATE_TEST_SUITE_P(
    Rounding, Evaluation,
    ::testing::Values(
        Case{"0 DOT 1 ADD 0 DOT 2 EQ", "0.1+0.2", "0.3"}, Case{"1 DIV 3 EQ", "1÷3", "0.3333333333"},
        Case{"2 DIV 3 EQ", "2÷3", "0.6666666667"},
        Case{"1 DOT 2 3 4 5 6 7 8 9 0 4 9 EQ", "1.23456789049", "1.23456789"},
        Case{"1 DOT 2 3 4 5 6 7 8 9 0 5 0 EQ", "1.23456789050", "1.234567891"},
        // A product or quotient one unit of the 15th digit from a
        // whole number is that number; sums and differences stay.
        Case{"LPAR 1 DIV 3 RPAR MUL 3 SUB 1 EQ", "(1÷3)×3-1", "0"},
        Case{"1 DIV 3 MUL 3 SUB 1 EQ", "1÷3×3-1", "0"},
        Case{"1 0 DIV 3 MUL 3 SUB 1 0 EQ", "10÷3×3-10", "0"},
        Case{"NEG 1 DIV 7 MUL 7 ADD 1 EQ", "⁻1÷7×7+1", "0"},
        Case{"2 DOT 9 9 9 9 9 9 9 9 9 9 9 9 9 9 MUL 1 SUB 3 EQ", "2.99999999999999×1-3", "0"},
        Case{"1 DOT 0 0 0 0 0 0 0 0 0 0 0 0 0 2 MUL 1 SUB 1 EQ", "1.00000000000002×1-1",
             "2×10^-14"},
        Case{"1 SUB 1 EXP NEG 1 4 SUB 1 EQ", "1-1ᴇ⁻14-1", "-1×10^-14"},
        Case{"1 2 3 4 5 6 7 8 9 0 1 DOT 0 0 0 1 MUL 1 SUB 1 2 3 4 5 6 7 8 9 0 1 EQ",
             "12345678901.0001×1-12345678901", "1×10^-4"},
        Case{"2 DIV 3 MUL 3 SUB 2 EQ", "2÷3×3-2", "0"},
        Case{"1 DOT 0 0 0 0 0 0 0 0 0 0 0 0 0 1 SUB 1 EQ", "1.00000000000001-1", "1×10^-14"},
        Case{"1 2 3 4 5 6 DOT 7 8 9 0 1 2 3 4 5 MUL 1 0 0 0 EQ", "123456.789012345×1000",
             "123456789"}));

// Normal notation from 0.01 to below 10^10, x10^n outside; the range limits.
INSTANTIATE_TEST_SUITE_P(
    Notation, Evaluation,
    ::testing::Values(
        Case{"9 9 9 9 9 9 9 9 9 9 ADD 1 EQ", "9999999999+1", "1×10^10"},
        Case{"9 9 9 9 9 9 9 9 9 9 5 EQ", "99999999995", "1×10^11"},
        Case{"1 2 3 4 5 6 7 8 9 MUL 9 8 7 6 5 4 3 2 1 EQ", "123456789×987654321",
             "1.219326311×10^17"},
        Case{"0 DOT 0 5 EQ", "0.05", "0.05"},
        Case{"0 DOT 0 0 1 2 3 4 EQ", "0.001234", "1.234×10^-3"},
        Case{"1 DIV 7 EXP NEG 2 0 EQ", "1÷7ᴇ⁻20", "1.428571429×10^19"},
        Case{"1 DOT 5 EXP 9 9 MUL NEG 6 EQ", "1.5ᴇ99×⁻6", "-9×10^99"},
        Case{"1 EXP NEG 9 9 DIV 1 0 EQ", "1ᴇ⁻99÷10", "0"},
        Case{"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 EQ", "1234567890123456789", "1.23456789×10^18"},
        // Rounding to 10 digits would give 10^100, beyond the range: 9s.
        Case{"9 DOT 9 9 9 9 9 9 9 9 9 9 9 EXP 9 9 EQ", "9.99999999999ᴇ99", "9.999999999×10^99"},
        Case{"NEG 9 DOT 9 9 9 9 9 9 9 9 9 9 9 5 EXP 9 9 EQ", "⁻9.999999999995ᴇ99",
             "-9.999999999×10^99"}));

struct ErrorCase {
    const char* keys;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.keys; }

class Errors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(Errors, ShowTheMessageAndTheWayOut) {
    Screen screen = Press(GetParam().keys);
    ASSERT_EQ(screen.exitCode, 0);
    EXPECT_EQ(screen.lines, ErrorScreen(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Errors,
                         ::testing::Values(ErrorCase{"1 DIV 0 EQ", "Math ERROR"},
                                           ErrorCase{"9 EXP 9 9 MUL 1 0 EQ", "Math ERROR"},
                                           ErrorCase{"1 EXP 1 0 0 EQ", "Math ERROR"},
                                           ErrorCase{"1 ADD EQ", "Syntax ERROR"},
                                           ErrorCase{"2 RPAR EQ", "Syntax ERROR"},
                                           ErrorCase{"1 DOT 2 DOT 3 EQ", "Syntax ERROR"},
                                           ErrorCase{"2 EXP EQ", "Syntax ERROR"},
                                           ErrorCase{"2 EXP 3 EXP 4 EQ", "Syntax ERROR"},
                                           ErrorCase{"MUL 2 EQ", "Syntax ERROR"}));

}  // namespace
}  // namespace kv::firmware
