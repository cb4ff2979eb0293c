// Modes (angle unit, display format, reset to the factory state), the
// memories (STO, RCL, M+, M-, in expressions), what survives a reset, and a
// long computation broken by AC at its busy display.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/firmware_calc/CalcRun.h"

namespace kv::firmware {
namespace {

bool Lit(const std::vector<std::string>& lit, const std::string& name) {
    return std::find(lit.begin(), lit.end(), name) != lit.end();
}

using Case = ScreenCase;

class Screens : public ::testing::TestWithParam<Case> {};

TEST_P(Screens, ShowWhatTheModeAndMemoriesSay) {
    Screen screen = Press(GetParam().keys);
    ASSERT_EQ(screen.exitCode, 0);
    EXPECT_EQ(screen.lines, GetParam().lines);
}

// Fix n: n decimals, rounded half up; Sci n: n significant digits; Norm back.
INSTANTIATE_TEST_SUITE_P(
    DisplayFormat, Screens,
    ::testing::Values(
        Case{"MODE 4 3 1 DIV 3 EQ", {"1÷3", "0.333"}},
        Case{"MODE 4 3 2 DIV 3 EQ", {"2÷3", "0.667"}},
        Case{"MODE 4 2 1 2 3 4 5 DOT 6 7 8 9 EQ", {"12345.6789", "12345.68"}},
        Case{"MODE 4 3 0 DOT 0 0 0 4 EQ", {"0.0004", "0.000"}},
        Case{"MODE 4 3 0 DOT 0 0 0 5 EQ", {"0.0005", "0.001"}},
        Case{"MODE 4 0 2 DOT 5 EQ", {"2.5", "3"}},
        Case{"MODE 4 0 NEG 0 DOT 7 EQ", {"⁻0.7", "-1"}},  // below 1, rounded up to a whole unit
        Case{"MODE 4 9 1 2 3 DOT 4 5 6 EQ", {"123.456", "123.4560000"}},
        // From 10^10 on, d.ddd×10^n with the decimals Fix asks for.
        Case{"MODE 4 2 1 EXP 1 2 EQ", {"1ᴇ12", "1.00×10^12"}},
        Case{"MODE 4 3 1 EXP 9 9 EQ", {"1ᴇ99", "1.000×10^99"}},
        Case{"MODE 4 2 1 2 3 4 5 6 7 8 9 0 1 2 EQ", {"123456789012", "1.23×10^11"}},
        Case{"MODE 4 0 1 2 3 4 5 6 7 8 9 0 1 2 EQ", {"123456789012", "1×10^11"}},
        Case{"MODE 4 1 9 9 9 9 9 9 9 9 9 9 DOT 9 6 EQ", {"9999999999.96", "1.0×10^10"}},
        Case{"MODE 4 3 9 DOT 9 9 9 9 9 9 9 EXP 9 9 EQ", {"9.9999999ᴇ99", "9.999×10^99"}},
        Case{"MODE 4 3 NEG 1 EXP NEG 2 0 EQ", {"⁻1ᴇ⁻20", "0.000"}},
        Case{"MODE 5 3 9 DOT 9 9 9 9 EXP 9 9 EQ", {"9.9999ᴇ99", "9.99×10^99"}},
        Case{"MODE 5 3 1 DIV 3 EQ", {"1÷3", "3.33×10^-1"}},
        Case{"MODE 5 3 1 2 3 4 5 6 EQ", {"123456", "1.23×10^5"}},
        Case{"MODE 5 0 2 EQ", {"2", "2.000000000×10^0"}},
        Case{"MODE 4 3 1 DIV 3 EQ MODE 6", {"1÷3", "0.3333333333"}},
        // The menu's pages; AC leaves them unchanged.
        Case{"MODE", {"1:Deg 2:Rad 3:Gra", "4:Fix 5:Sci 6:Norm", "7:Reset All"}},
        Case{"SHIFT MODE 4", {"Fix 0-9?"}},
        Case{"MODE 7", {"Reset All?", "[=]   :Yes", "[AC]  :Cancel"}},
        Case{"MODE 4 AC 1 DIV 3 EQ", {"1÷3", "0.3333333333"}},
        // A new angle unit takes the old unit's result away; = gives the new one.
        Case{"SIN 3 0 EQ MODE 2", {}}, Case{"SIN 3 0 EQ MODE 2 UP EQ", {"sin(30", "-0.9880316241"}},
        Case{"SIN 3 0 EQ MODE 2 ANS EQ", {"Ans", "0.5"}},
        Case{"SIN 3 0 EQ MODE 1", {"sin(30", "0.5"}},
        Case{"1 ADD SIN 3 0 MODE 2 EQ", {"1+sin(30", "0.01196837591"}}));

// Memories: STO stores the result, RCL shows it, ALPHA puts it in a line.
INSTANTIATE_TEST_SUITE_P(
    Memories, Screens,
    ::testing::Values(
        Case{"5 SHIFT RCL NEG", {"5→A", "5"}},
        Case{"5 SHIFT RCL NEG ALPHA NEG MUL 2 EQ", {"A×2", "10"}},
        Case{"7 EQ SHIFT RCL RPAR RCL RPAR", {"X", "7"}},
        Case{"2 SHIFT RCL ABS 3 ALPHA ABS ALPHA ABS EQ", {"3YY", "12"}},
        Case{"3 MPLUS 4 MPLUS ALPHA MPLUS EQ", {"M", "7"}},
        Case{"5 MPLUS 2 SHIFT MPLUS RCL MPLUS", {"M", "3"}},
        Case{"6 EQ SHIFT RCL SIN", {"Ans→C", "6"}}, Case{"RCL COS", {"D", "0"}},  // never stored: 0
        Case{"SHIFT RCL ADD", {"Ans+"}},  // a key that is no memory cancels STO, then acts
        // RCL says it waits; into a line being typed the memory goes at the cursor.
        Case{"1 ADD RCL", {"1+", "RCL"}}, Case{"1 ADD RCL ADD", {"1++"}},
        Case{"5 SHIFT RCL NEG 1 ADD RCL NEG EQ", {"1+A", "6"}},
        Case{"5 SHIFT RCL NEG 2 LEFT RCL NEG EQ", {"A2", "10"}},
        // ALPHA before the memory key, as its label suggests, keeps STO and RCL waiting.
        Case{"5 SHIFT RCL ALPHA NEG", {"5→A", "5"}},
        Case{"5 SHIFT RCL ALPHA NEG RCL ALPHA NEG", {"A", "5"}},
        // STO, M+ and M- end the line wherever the cursor stands; DEL only ends a wait.
        Case{"1 2 LEFT SHIFT RCL NEG", {"12→A", "12"}},
        Case{"1 2 LEFT MPLUS RCL MPLUS", {"M", "12"}}, Case{"5 SHIFT RCL DEL", {"5"}},
        Case{"1 ADD RCL DEL", {"1+"}},
        Case{"1 SHIFT RCL NEG 2 SHIFT RCL RCL ALPHA NEG ALPHA RCL EQ", {"AB", "2"}},
        Case{"1 EXP 9 9 SHIFT RCL NEG 9 EXP 9 9 MPLUS MPLUS", ErrorScreen("Math ERROR")}));

TEST(Modes, AngleUnitAndFormatLightTheirIndicators) {
    EXPECT_TRUE(Lit(Indicators(""), "D"));
    EXPECT_TRUE(Lit(Indicators("MODE 2"), "R"));
    EXPECT_FALSE(Lit(Indicators("MODE 2"), "D"));
    EXPECT_TRUE(Lit(Indicators("MODE 3"), "G"));
    EXPECT_TRUE(Lit(Indicators("MODE 4 2"), "FIX"));
    EXPECT_TRUE(Lit(Indicators("MODE 5 2"), "SCI"));
    EXPECT_FALSE(Lit(Indicators("MODE 5 2 MODE 6"), "SCI"));
}

TEST(Memories, WaitingStoAndRclLightA) {
    EXPECT_TRUE(Lit(Indicators("1 ADD RCL"), "A"));
    EXPECT_TRUE(Lit(Indicators("5 SHIFT RCL"), "A"));
    EXPECT_FALSE(Lit(Indicators("5 SHIFT RCL NEG"), "A"));
}

TEST(Memories, MIndicatorFollowsM) {
    EXPECT_FALSE(Lit(Indicators(""), "M"));
    EXPECT_TRUE(Lit(Indicators("4 MPLUS"), "M"));
    EXPECT_FALSE(Lit(Indicators("4 MPLUS 4 SHIFT MPLUS"), "M"));
}

TEST(Reset, MemoriesAndModesSurviveTheResetKey) {
    EXPECT_EQ(Press("5 SHIFT RCL NEG 8 MPLUS ON ALPHA NEG ADD ALPHA MPLUS EQ").lines,
              (std::vector<std::string>{"A+M", "13"}));
    auto lit = Indicators("MODE 2 MODE 4 1 ON");
    EXPECT_TRUE(Lit(lit, "R"));
    EXPECT_TRUE(Lit(lit, "FIX"));
}

TEST(Reset, ResetAllRestoresTheFactoryState) {
    const std::string setUp = "5 SHIFT RCL NEG 8 MPLUS MODE 2 MODE 4 1 ";
    EXPECT_EQ(Press(setUp + "MODE 7 EQ ALPHA NEG ADD ALPHA MPLUS ADD ANS EQ").lines,
              (std::vector<std::string>{"A+M+Ans", "0"}));
    auto lit = Indicators(setUp + "MODE 7 EQ");
    EXPECT_TRUE(Lit(lit, "D"));
    EXPECT_FALSE(Lit(lit, "FIX"));
    EXPECT_FALSE(Lit(lit, "M"));
    // AC declines.
    EXPECT_EQ(Press(setUp + "MODE 7 AC RCL NEG").lines, (std::vector<std::string>{"A", "5.0"}));
}

TEST(Busy, LongComputationShowsTheBusyDisplayAndAcBreaksIt) {
    Screen done = Press("6 9 SHIFT INV EQ");
    EXPECT_GT(done.busyDisplays, 0);
    EXPECT_EQ(done.lines, (std::vector<std::string>{"69!", "1.711224524×10^98"}));
    EXPECT_EQ(Press("1 2 3 EQ").busyDisplays, 0);  // short work never blanks the display

    // Broken: back to the line, no result, Ans as before.
    Screen broken = Press("7 EQ 6 9 SHIFT INV EQ busy:AC");
    EXPECT_EQ(broken.busyDisplays, 1);
    EXPECT_EQ(broken.lines, (std::vector<std::string>{"69!"}));
    EXPECT_EQ(Press("7 EQ 6 9 SHIFT INV EQ busy:AC AC ANS EQ").lines,
              (std::vector<std::string>{"Ans", "7"}));
    // The line is still there to be changed and entered again.
    EXPECT_EQ(Press("6 9 SHIFT INV EQ busy:AC DEL DEL 5 EQ").lines,
              (std::vector<std::string>{"65", "65"}));
}

}  // namespace
}  // namespace kv::firmware
