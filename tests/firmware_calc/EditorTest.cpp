// The line editor: inserting, deleting, moving, going on from a result,
// recalling, recovering from errors, scrolling, and what survives a reset.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/firmware_calc/CalcRun.h"

namespace kv::firmware {
namespace {

using Case = ScreenCase;

class Editing : public ::testing::TestWithParam<Case> {};

TEST_P(Editing, LeavesTheExpectedScreen) {
    Screen screen = Press(GetParam().keys);
    ASSERT_EQ(screen.exitCode, 0);
    EXPECT_EQ(screen.lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Line, Editing,
    ::testing::Values(
        // DEL takes the token before the cursor; the cursor wraps at both ends.
        Case{"1 2 3 LEFT DEL EQ", {"13", "13"}}, Case{"1 2 LEFT LEFT LEFT 3 EQ", {"123", "123"}},
        Case{"1 2 RIGHT 3 EQ", {"312", "312"}}, Case{"5 ANS DEL DEL", {}}, Case{"1 ADD 2 AC", {}}));

INSTANTIATE_TEST_SUITE_P(
    AfterResult, Editing,
    ::testing::Values(
        // An operator goes on from Ans, a number starts afresh, = repeats.
        Case{"2 EQ ADD 3 EQ", {"Ans+3", "5"}}, Case{"2 EQ 5 EQ", {"5", "5"}},
        Case{"3 EQ ANS MUL ANS EQ", {"Ans×Ans", "9"}}, Case{"2 EQ MUL 2 EQ EQ EQ", {"Ans×2", "16"}},
        // The arrows and DEL reopen the expression; DEL deletes nothing then.
        Case{"1 ADD 2 EQ LEFT 3 EQ", {"1+23", "24"}}, Case{"1 ADD 2 EQ DEL 5 EQ", {"1+25", "26"}},
        Case{"1 ADD 2 EQ DEL", {"1+2"}}, Case{"1 ADD 2 EQ DEL DEL 3 EQ", {"1+3", "4"}},
        // Up recalls older expressions, down newer ones and then an empty line.
        Case{"1 ADD 1 EQ 2 ADD 2 EQ UP UP", {"1+1"}},
        Case{"1 ADD 1 EQ 2 ADD 2 EQ UP UP DOWN EQ", {"2+2", "4"}}, Case{"1 ADD 1 EQ UP DOWN", {}},
        // A new line being typed waits aside while older ones are shown.
        Case{"1 ADD 2 EQ 5 MUL 6 UP", {"1+2"}}, Case{"1 ADD 2 EQ 5 MUL 6 UP DOWN", {"5×6"}},
        Case{"1 ADD 2 EQ 5 MUL 6 UP DOWN EQ", {"5×6", "30"}},
        Case{"1 ADD 2 EQ 3 EQ 5 MUL 6 UP UP DOWN DOWN 7 EQ", {"5×67", "335"}},
        Case{"1 ADD 2 EQ 5 MUL 6 UP DOWN AC UP DOWN", {}},
        Case{"1 ADD 2 EQ 5 MUL 6 UP EQ UP DOWN", {}}));

INSTANTIATE_TEST_SUITE_P(FromError, Editing,
                         ::testing::Values(
                             // The arrows put the cursor where the error is; AC clears.
                             Case{"1 ADD MUL 2 EQ LEFT 5 EQ", {"1+5×2", "11"}},
                             Case{"4 DIV 0 EQ RIGHT RIGHT 2 EQ", {"4÷20", "0.2"}},
                             Case{"1 ADD LPAR EQ RIGHT 3 EQ", {"1+(3", "4"}},
                             Case{"1 DIV 0 EQ AC 7 EQ", {"7", "7"}},
                             // DEL takes the token the cursor stands under, until it moves.
                             Case{"1 DIV 0 EQ LEFT DEL", {"10"}},
                             Case{"1 DIV 0 EQ LEFT DEL DEL", {"1"}},
                             Case{"1 DIV 0 EQ LEFT DEL 2 EQ", {"120", "120"}},
                             Case{"1 DIV 0 EQ LEFT LEFT DEL", {"1÷0"}},  // moved: before it
                             Case{"1 DIV 0 EQ 5 EQ", ErrorScreen("Math ERROR")}));

TEST(Editor, LongLinesScrollWithArrowIndicators) {
    const std::string digits =
        "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5";
    Screen end = Press(digits);
    ASSERT_EQ(end.lines.size(), 1u);
    EXPECT_EQ(end.lines[0], "5678901234567890123456789012345");
    auto lit = Indicators(digits);
    EXPECT_NE(std::find(lit.begin(), lit.end(), "LEFT"), lit.end());
    EXPECT_EQ(std::find(lit.begin(), lit.end(), "RIGHT"), lit.end());

    Screen start = Press(digits + " RIGHT");
    ASSERT_EQ(start.lines.size(), 1u);
    EXPECT_EQ(start.lines[0], "12345678901234567890123456789012");
    lit = Indicators(digits + " RIGHT");
    EXPECT_EQ(std::find(lit.begin(), lit.end(), "LEFT"), lit.end());
    EXPECT_NE(std::find(lit.begin(), lit.end(), "RIGHT"), lit.end());

    // The long line still evaluates as a whole.
    Screen result = Press(digits + " EQ");
    ASSERT_EQ(result.lines.size(), 2u);
    EXPECT_EQ(result.lines[1], "1.23456789×10^34");
}

TEST(Editor, ModifiersLightTheirIndicatorsForOneKey) {
    auto lit = Indicators("SHIFT");
    EXPECT_NE(std::find(lit.begin(), lit.end(), "S"), lit.end());
    lit = Indicators("SHIFT EXP");
    EXPECT_EQ(std::find(lit.begin(), lit.end(), "S"), lit.end());
    lit = Indicators("ALPHA");
    EXPECT_NE(std::find(lit.begin(), lit.end(), "A"), lit.end());
    // Pressed again, a modifier goes out.
    lit = Indicators("SHIFT SHIFT");
    EXPECT_EQ(std::find(lit.begin(), lit.end(), "S"), lit.end());
    lit = Indicators("ALPHA ALPHA");
    EXPECT_EQ(std::find(lit.begin(), lit.end(), "A"), lit.end());
    EXPECT_EQ(Press("ALPHA EXP EQ").lines, (std::vector<std::string>{"e", "2.718281828"}));
    EXPECT_NE(std::find(lit.begin(), lit.end(), "D"), lit.end());  // degrees from a fresh start
}

INSTANTIATE_TEST_SUITE_P(
    Modifiers, Editing,
    ::testing::Values(
        // SHIFT or ALPHA again cancels it; a key with no meaning under it does its own.
        Case{"SHIFT SHIFT SIN 3 0 EQ", {"sin(30", "0.5"}},
        Case{"ALPHA ALPHA SIN 3 0 EQ", {"sin(30", "0.5"}}, Case{"SHIFT ALPHA SIN", {"C"}},
        Case{"ALPHA SHIFT SIN 1 EQ", {"sin⁻¹(1", "90"}}, Case{"SHIFT 5 ALPHA 6 EQ", {"56", "56"}},
        Case{"7 ALPHA ADD 1 EQ", {"7+1", "8"}}));

TEST(Editor, ResetKeyKeepsAnsAndHistory) {
    EXPECT_EQ(Press("1 ADD 2 EQ ON").lines, std::vector<std::string>{});
    EXPECT_EQ(Press("1 ADD 2 EQ ON ANS MUL 2 EQ").lines, (std::vector<std::string>{"Ans×2", "6"}));
    EXPECT_EQ(Press("1 ADD 2 EQ ON UP").lines, (std::vector<std::string>{"1+2"}));
}

}  // namespace
}  // namespace kv::firmware
