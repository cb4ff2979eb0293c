// The scientific functions, one table per family: ordinary arguments, the
// edges (exact results, range limits) and the domain errors. Every expected
// value was computed with mpmath at 40 digits when the case was written and
// shown as the calculator shows it (10 significant digits, half up).
#include <gtest/gtest.h>

#include "tests/firmware_calc/CalcRun.h"

namespace kv::firmware {
namespace {

using Case = ResultCase;

class Function : public ::testing::TestWithParam<Case> {};

TEST_P(Function, AgreesWithTheReference) {
    const Case& c = GetParam();
    Screen screen = Press(c.keys);
    ASSERT_EQ(screen.exitCode, 0);
    EXPECT_EQ(screen.lines, ExpectedLines(c));
}

INSTANTIATE_TEST_SUITE_P(
    PowersAndRoots, Function,
    ::testing::Values(
        Case{"SQRT 2 EQ", "√(2", "1.414213562"},
        Case{"SQRT 1 6 EQ SUB 4 EQ", "Ans-4", "0"},  // exact roots are exact
        Case{"NEG 3 SQR EQ", "⁻3²", "-9"}, Case{"1 DOT 5 SHIFT SQR EQ", "1.5³", "3.375"},
        Case{"SHIFT SQRT NEG 2 7 EQ ADD 3 EQ", "Ans+3", "0"},
        Case{"SHIFT SQRT 2 EQ", "³√(2", "1.25992105"}, Case{"2 POW 1 0 EQ", "2^(10", "1024"},
        Case{"2 POW NEG 2 EQ", "2^(⁻2", "0.25"}, Case{"LPAR NEG 2 RPAR POW 3 EQ", "(⁻2)^(3", "-8"},
        Case{"2 POW 0 DOT 5 EQ", "2^(0.5", "1.414213562"},
        Case{"1 DOT 0 0 0 0 0 0 1 POW 1 2 3 4 DOT 5 6 7 8 EQ", "1.0000001^(1234.5678",
             "1.000123464"},
        Case{"8 0 7 POW NEG 6 EXP 9 9 EQ", "807^(⁻6ᴇ99",
             "0"},  // y ln x beyond the range, far below it
        Case{"3 SHIFT POW 8 EQ", "3ˣ√(8", "2"},
        // Powers and roots whose result fits never square past it on the way.
        Case{"LPAR 5 EXP 4 9 RPAR POW 2 EQ", "(5ᴇ49)^(2", "2.5×10^99"},
        Case{"SHIFT SQRT 8 EXP 8 4 EQ", "³√(8ᴇ84", "2×10^28"},
        Case{"7 SHIFT POW 1 2 3 4 DOT 5 EQ", "7ˣ√(1234.5", "2.764659082"},
        Case{"6 5 SHIFT POW NEG 3 2 EQ", "65ˣ√(⁻32", "-1.054766076"},  // odd indices beyond 64 too
        Case{"LPAR NEG 3 RPAR SHIFT POW NEG 8 EQ", "(⁻3)ˣ√(⁻8", "-0.5"},
        Case{"3 INV EQ", "3⁻¹", "0.3333333333"}, Case{"ABS NEG 3 DOT 5 EQ", "Abs(⁻3.5", "3.5"},
        Case{"0 SHIFT INV EQ", "0!", "1"}, Case{"1 4 SHIFT INV EQ", "14!", "8.71782912×10^10"},
        Case{"6 9 SHIFT INV EQ", "69!", "1.711224524×10^98"},
        // x! takes x as shown at 10 digits: 0.999999999999999 is 1.
        Case{"1 DIV 3 MUL 3 EQ SHIFT INV EQ", "Ans!", "1"},
        Case{"SQRT 2 RPAR SQR EQ SHIFT INV EQ", "Ans!", "2"},
        Case{"LPAR 1 DIV 3 MUL 3 RPAR SHIFT INV EQ", "(1÷3×3)!", "1"},
        Case{"2 DOT 0 0 0 0 0 0 0 0 0 1 SHIFT INV EQ", "2.0000000001!", "2"},
        Case{"2 DOT 0 0 0 0 0 0 0 0 1 SHIFT INV EQ", "", "Math ERROR"},
        Case{"SQRT NEG 4 EQ", "", "Math ERROR"}, Case{"0 POW 0 EQ", "", "Math ERROR"},
        Case{"LPAR NEG 2 RPAR POW 0 DOT 5 EQ", "", "Math ERROR"},
        Case{"1 0 POW 1 0 0 EQ", "", "Math ERROR"}, Case{"0 INV EQ", "", "Math ERROR"},
        Case{"7 0 SHIFT INV EQ", "", "Math ERROR"}, Case{"2 DOT 5 SHIFT INV EQ", "", "Math ERROR"},
        Case{"0 SHIFT POW 8 EQ", "", "Math ERROR"},
        Case{"LPAR 9 EXP 9 9 RPAR SHIFT POW NEG 2 EQ", "",
             "Math ERROR"}));  // an even index of a negative x

// x^y and roots through e^(y ln x) where y ln x is large (up to 230): its
// last digits decide the result's 12th. The shown digits of results near a
// rounding edge, and x^y minus its value rounded to 15 digits (0 when the
// result is correctly rounded; the line shows only its last 32 characters).
INSTANTIATE_TEST_SUITE_P(
    PowersKeepTheirLastDigits, Function,
    ::testing::Values(
        Case{"1 0 POW NEG 9 9 EQ", "10^(⁻99", "1×10^-99"},  // not a hair below the range
        Case{"7 POW 1 0 5 DOT 2 7 4 2 6 0 1 3 9 0 9 4 EQ", "7^(105.274260139094",
             "9.269811597×10^88"},
        Case{"7 POW NEG 1 0 7 DOT 7 2 2 8 0 5 6 7 6 3 6 1 EQ", "7^(⁻107.722805676361",
             "9.197463184×10^-92"},
        Case{"3 POW NEG 1 9 3 DOT 4 0 1 3 6 9 4 6 2 0 5 EQ", "3^(⁻193.40136946205",
             "5.29780462×10^-93"},
        Case{"0 DOT 7 3 7 8 SHIFT POW 9 DOT 3 EXP NEG 5 4 EQ", "0.7378ˣ√(9.3ᴇ⁻54",
             "1.32463646×10^-72"},
        Case{"1 0 POW 7 0 RPAR SUB 1 EXP 7 0 EQ", "10^(70)-1ᴇ70", "0"},
        Case{"2 POW 3 3 0 DOT 5 RPAR SUB 3 DOT 0 9 3 2 3 9 6 3 9 2 9 8 5 2 EXP 9 9 EQ",
             "2^(330.5)-3.09323963929852ᴇ99", "0"},
        // A root keeps every digit of its index: not x^(1/0.7 rounded).
        Case{"0 DOT 7 SHIFT POW 1 EXP NEG 6 0 RPAR SUB 1 DOT 9 3 0 6 9 7 7 2 8 8 8 3 2 5 EXP NEG 8 "
             "6 EQ",
             "7ˣ√(1ᴇ⁻60)-1.93069772888325ᴇ⁻86", "0"},
        // A negative integer exponent: 1/x's rounding is not raised to the 61st power.
        Case{"0 DOT 9 9 9 9 9 9 9 4 POW NEG 6 1 RPAR SUB 1 DOT 0 0 0 0 0 3 6 6 0 0 0 6 8 1 EQ",
             "99999994^(⁻61)-1.00000366000681", "0"}));

INSTANTIATE_TEST_SUITE_P(
    LogarithmsAndExponentials, Function,
    ::testing::Values(
        Case{"LN 2 EQ", "ln(2", "0.6931471806"},
        Case{"LN 1 EXP NEG 5 0 EQ", "ln(1ᴇ⁻50", "-115.1292546"},
        Case{"LN 9 DOT 8 7 6 5 4 3 2 1 EXP 9 9 EQ", "ln(9.87654321ᴇ99", "230.2460868"},
        Case{"LOG 1 0 0 0 EQ SUB 3 EQ", "Ans-3", "0"},  // powers of ten are exact
        Case{"LOG 0 DOT 0 0 1 EQ", "log(0.001", "-3"}, Case{"LOG 2 EQ", "log(2", "0.3010299957"},
        Case{"SHIFT LN 1 EQ", "e^(1", "2.718281828"},
        Case{"SHIFT LN NEG 1 EQ", "e^(⁻1", "0.3678794412"},
        Case{"SHIFT LN 2 3 0 EQ", "e^(230", "7.7220185×10^99"},
        Case{"SHIFT LN NEG 1 2 3 DOT 4 5 6 EQ", "e^(⁻123.456", "2.419582541×10^-54"},
        Case{"SHIFT LN NEG 3 0 0 EQ", "e^(⁻300", "0"},
        Case{"SHIFT LOG 3 EQ SUB 1 0 0 0 EQ", "Ans-1000", "0"},
        Case{"SHIFT LOG 0 DOT 5 EQ", "10^(0.5", "3.16227766"},
        Case{"SHIFT LOG 9 9 DOT 9 EQ", "10^(99.9", "7.943282347×10^99"},
        Case{"LN 0 EQ", "", "Math ERROR"}, Case{"LOG NEG 1 EQ", "", "Math ERROR"},
        Case{"SHIFT LN 2 3 1 EQ", "", "Math ERROR"}, Case{"SHIFT LOG 1 0 0 EQ", "", "Math ERROR"}));

// Every function works with 18 digits and rounds once to 15, so a result
// whose exact value lies a hair from a tie of the shown digits comes out on
// the right side, and one that ends in the 15th digit is correctly rounded
// (Ans minus that value is 0).
INSTANTIATE_TEST_SUITE_P(
    NearARoundingTie, Function,
    ::testing::Values(
        Case{"SHIFT COS DOT 3 0 5 2 7 1 4 3 8 9 6 4 3 6 1 EQ", "cos⁻¹(.305271438964361",
             "72.22550493"},  // 72.2255049349955…
        Case{"SHIFT TAN DOT 4 2 5 0 7 8 9 5 6 1 5 3 9 3 3 EQ", "tan⁻¹(.425078956153933",
             "23.02932364"},  // 23.0293236449955…
        Case{"3 DOT 8 6 4 9 2 4 9 6 1 1 2 1 0 1 EXP NEG 2 POW 6 4 EQ", "3.86492496112101ᴇ⁻2^(64",
             "3.775967493×10^-91"},  // 3.77596749250025…×10^-91
        Case{"SHIFT LN 2 EQ SUB 7 DOT 3 8 9 0 5 6 0 9 8 9 3 0 6 5 EQ", "Ans-7.38905609893065", "0"},
        Case{"SHIFT LOG 1 DOT 5 EQ SUB 3 1 DOT 6 2 2 7 7 6 6 0 1 6 8 3 8 EQ",
             "Ans-31.6227766016838", "0"},
        Case{"MODE 3 SHIFT SIN 1 EQ", "sin⁻¹(1", "100"}));

// Degrees (the fresh calculator's unit).
INSTANTIATE_TEST_SUITE_P(
    Degrees, Function,
    ::testing::Values(
        Case{"SIN 3 0 EQ SUB 0 DOT 5 EQ", "Ans-0.5", "0"}, Case{"COS 9 0 EQ", "cos(90", "0"},
        Case{"TAN 4 5 EQ SUB 1 EQ", "Ans-1", "0"}, Case{"COS 6 0 EQ", "cos(60", "0.5"},
        Case{"SIN 2 1 0 EQ", "sin(210", "-0.5"}, Case{"SIN NEG 3 0 EQ", "sin(⁻30", "-0.5"},
        Case{"SIN 4 5 EQ", "sin(45", "0.7071067812"},
        Case{"SIN 1 2 3 4 5 6 7 8 9 EQ", "sin(123456789", "-0.156434465"},
        Case{"COS 1 EXP 9 ADD 0 DOT 5 EQ", "cos(1ᴇ9+0.5", "0.1822355255"},
        Case{"SHIFT SIN 0 DOT 5 EQ", "sin⁻¹(0.5", "30"}, Case{"SHIFT SIN 1 EQ", "sin⁻¹(1", "90"},
        Case{"SHIFT COS NEG 1 EQ", "cos⁻¹(⁻1", "180"},
        Case{"SHIFT COS 0 DOT 3 EQ", "cos⁻¹(0.3", "72.54239688"},
        Case{"SHIFT TAN 1 EQ", "tan⁻¹(1", "45"},
        Case{"SHIFT TAN NEG 2 EQ", "tan⁻¹(⁻2", "-63.43494882"},
        Case{"SHIFT SIN 1 EXP NEG 5 EQ", "sin⁻¹(1ᴇ⁻5", "5.729577951×10^-4"},
        Case{"TAN 9 0 EQ", "", "Math ERROR"}, Case{"SIN 1 EXP 1 0 EQ", "", "Math ERROR"},
        Case{"SHIFT SIN 1 DOT 1 EQ", "", "Math ERROR"},
        Case{"SHIFT COS NEG 2 EQ", "", "Math ERROR"}));

// Radians and grads, chosen in the mode menu first.
INSTANTIATE_TEST_SUITE_P(
    RadiansAndGrads, Function,
    ::testing::Values(Case{"MODE 2 SIN 1 EQ", "sin(1", "0.8414709848"},
                      Case{"MODE 2 COS SHIFT EXP EQ", "cos(π", "-1"},
                      // A multiple of π/2 as 15 digits give it is exact.
                      Case{"MODE 2 SIN SHIFT EXP EQ", "sin(π", "0"},
                      Case{"MODE 2 SIN 2 SHIFT EXP EQ", "sin(2π", "0"},
                      Case{"MODE 2 SIN 3 SHIFT EXP EQ", "sin(3π", "0"},
                      Case{"MODE 2 SIN NEG SHIFT EXP EQ", "sin(⁻π", "0"},
                      Case{"MODE 2 COS SHIFT EXP DIV 2 EQ", "cos(π÷2", "0"},
                      Case{"MODE 2 COS 3 SHIFT EXP DIV 2 EQ", "cos(3π÷2", "0"},
                      Case{"MODE 2 TAN SHIFT EXP EQ", "tan(π", "0"},
                      Case{"MODE 2 SIN SHIFT EXP DIV 2 EQ", "sin(π÷2", "1"},
                      Case{"MODE 2 SIN 1 0 0 SHIFT EXP EQ", "sin(100π", "0"},
                      Case{"MODE 2 TAN SHIFT EXP DIV 2 EQ", "", "Math ERROR"},
                      Case{"MODE 2 TAN 3 SHIFT EXP DIV 2 EQ", "", "Math ERROR"},
                      // Arguments further from it keep their digits.
                      Case{"MODE 2 SIN 3 DOT 1 4 1 5 9 2 6 5 3 5 8 9 7 5 EQ",
                           "sin(3.14159265358975", "4.323846264×10^-14"},
                      Case{"MODE 2 SIN 3 DOT 1 4 1 5 9 2 6 5 3 5 8 9 6 EQ", "sin(3.1415926535896",
                           "1.932384626×10^-13"},
                      Case{"MODE 2 COS 1 DOT 5 7 0 7 9 6 3 2 6 7 9 4 8 EQ", "cos(1.5707963267948",
                           "9.661923132×10^-14"},
                      Case{"MODE 2 SIN 1 EXP 9 EQ", "sin(1ᴇ9", "0.5458434494"},
                      Case{"MODE 2 TAN 1 DOT 5 EQ", "tan(1.5", "14.10141995"},
                      Case{"MODE 2 SHIFT TAN 1 EQ", "tan⁻¹(1", "0.7853981634"},
                      Case{"MODE 2 SHIFT COS NEG 0 DOT 5 EQ", "cos⁻¹(⁻0.5", "2.094395102"},
                      Case{"MODE 3 SIN 5 0 EQ", "sin(50", "0.7071067812"},
                      Case{"MODE 3 COS 1 0 0 EQ", "cos(100", "0"},
                      Case{"MODE 3 TAN 1 5 0 EQ", "tan(150", "-1"},
                      Case{"MODE 3 SHIFT COS 0 DOT 5 EQ", "cos⁻¹(0.5", "66.66666667"},
                      Case{"MODE 3 TAN 1 0 0 EQ", "", "Math ERROR"},
                      Case{"MODE 3 SIN 2 0 0 EQ", "sin(200", "0"},
                      Case{"MODE 3 COS 3 0 0 EQ", "cos(300", "0"},
                      Case{"MODE 3 TAN NEG 2 0 0 EQ", "tan(⁻200", "0"},
                      Case{"MODE 3 TAN 3 0 0 EQ", "", "Math ERROR"}));

// The grammar around the functions: precedence, implicit multiplication,
// nesting, results carried on, and where an error points.
INSTANTIATE_TEST_SUITE_P(
    Grammar, Function,
    ::testing::Values(Case{"2 SIN 3 0 EQ", "2sin(30", "1"},
                      Case{"SIN SIN 1 RPAR RPAR MUL 2 EQ", "sin(sin(1))×2", "6.092039×10^-4"},
                      Case{"2 POW 3 RPAR SQR EQ", "2^(3)²", "64"}, Case{"3 EQ SQR EQ", "Ans²", "9"},
                      Case{"2 EQ SHIFT INV EQ", "Ans!", "2"},
                      Case{"SQRT 9 RPAR SHIFT EXP EQ", "√(9)π", "9.424777961"}));

TEST(FunctionErrors, ArrowsGoToTheFunctionThatFailed) {
    // The cursor lands before √(: two steps on, DEL takes the (-) away.
    EXPECT_EQ(Press("1 ADD SQRT NEG 1 EQ LEFT RIGHT RIGHT DEL EQ").lines,
              (std::vector<std::string>{"1+√(1", "2"}));
}

}  // namespace
}  // namespace kv::firmware
