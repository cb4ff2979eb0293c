// Bad source gives "file:line: message" for the line at fault, and no image.
#include <gtest/gtest.h>

#include "tests/u8/AsmTestUtil.h"

namespace kv::u8 {

namespace {

struct Case {
    const char* source;
    const char* where;    // "t.s:LINE"
    const char* message;  // part of the message
};

}  // namespace

TEST(AssemblerErrors, NameTheLineAndTheProblem) {
    // The reach cases sit one step past the limits. A branch counts signed 8-bit words from the
    // next instruction: $ + 2 + 256 is 128 words ahead, where 127 is the most, and $ + 2 - 258 is
    // 129 words back, where 128 is the most. Where a source has several lines, the expected number
    // also shows which of them gets the blame, such as the second definition of x rather than the
    // first.
    const Case cases[] = {
        {"  NOP\n  MOV R0, #missing\n", "t.s:2", "undefined symbol 'missing'"},
        {"  MOV ER0, #64\n", "t.s:1", "64 out of range -64..63"},
        {"  MOV ER0, #-65\n", "t.s:1", "-65 out of range -64..63"},
        {"  MOV R0, #256\n", "t.s:1", "256 out of range -128..255"},
        {"  ADD SP, #128\n", "t.s:1", "128 out of range -128..127"},
        {"  MOV PSW, #-1\n", "t.s:1", "-1 out of range 0..255"},
        {"  SLL R0, #8\n", "t.s:1", "shift width 8 out of range 0..7"},
        {"  SWI #64\n", "t.s:1", "64 out of range 0..63"},
        {"  SB R0.8\n", "t.s:1", "bit number 8 out of range 0..7"},
        {"  .org 100h\n  BAL $ + 2 + 256\n", "t.s:2", "out of reach"},
        {"  .org 100h\n  BAL $ + 2 - 258\n", "t.s:2", "out of reach"},
        {"  .org 100h\n  BNE $ + 3\n", "t.s:2", "is odd"},
        {"  BNE far\n  .org 10000h\nfar: NOP\n", "t.s:1",
         "is in segment 1 but the branch is in segment 0"},
        {"  MOV ER3, ER0\n", "t.s:1", "no register ER3: word registers are ER0, ER2 ... ER14"},
        {"  L XR2, [EA]\n", "t.s:1", "no register XR2"},
        {"  PUSH QR4\n", "t.s:1", "no register QR4"},
        {"  MOVE R0, R1\n", "t.s:1", "unknown instruction 'MOVE'"},
        {"  L R0, [ER1]\n", "t.s:1", "no register ER1"},
        {"  MOV R0, ER2\n", "t.s:1", "no form of MOV takes these operands"},
        {"  LEA 1:1234h\n", "t.s:1", "segment prefix is not allowed"},
        {"  SB 1+:5.3\n", "t.s:1", "expression ends early"},
        {"  PUSH PC\n", "t.s:1", "PUSH lists take ELR, EPSW, LR and EA, not PC"},
        {"  POP EA, EA\n", "t.s:1", "EA appears twice"},
        {"  .dw 10000h\n", "t.s:1", "does not fit in a word"},
        {"  .db 256\n", "t.s:1", "does not fit in a byte"},
        {"  .ds 2000000h, 1\n", "t.s:1", ".ds size 2000000h is too large"},
        {"x: NOP\nx: NOP\n", "t.s:2", "'x' is already defined at t.s:1"},
        {"  .org 1\n  NOP\n", "t.s:2", "instruction at odd address"},
        {"  .org 0FFFEh\n  L R0, 1234h\n", "t.s:2", "crosses a 64K segment boundary"},
        {"  .org 40000h\n  NOP\n", "t.s:2", "outside the image"},
        {"  .org 100h\n  NOP\n  .org 100h\n  NOP\n", "t.s:4",
         "overwrites bytes already placed at 00100h"},
        {"  .if 1\n  NOP\n", "t.s:1", ".if without .endif"},
        {"  .if later\n  .endif\nlater: NOP\n", "t.s:1", "'later' is not defined yet"},
        {"  .include \"nothere.s\"\n", "t.s:1", "cannot open .include file 'nothere.s'"},
        {"  MOV R0, #(1 +\n", "t.s:1", "expression"},
        {"  .error \"unsupported model\"\n", "t.s:1", "unsupported model"},
    };
    for (const Case& c : cases) {
        const auto r = assemble(c.source);
        ASSERT_FALSE(r.ok) << c.source;
        EXPECT_TRUE(r.image.empty());
        // A fatal check, because the lines below read errors[0].
        ASSERT_FALSE(r.errors.empty());
        const std::string text = r.errors[0].text();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The colon and space keep t.s:1 from matching t.s:12.
        EXPECT_EQ(text.rfind(std::string(c.where) + ": ", 0), 0u) << c.source << " -> " << text;
        EXPECT_NE(text.find(c.message), std::string::npos) << c.source << " -> " << text;
    }
}

TEST(AssemblerErrors, InsideAMacroTheInvocationLineIsNamedWithTheBodyLine) {
    const auto r = assemble(
        ".macro LOADK reg, value\n"
        "  MOV \\reg, #\\value\n"
        ".endm\n"
        "  LOADK R0, 1\n"
        "  LOADK R1, 300\n");
    ASSERT_FALSE(r.ok);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0].text(),
              "t.s:5: immediate 300 out of range -128..255 (in LOADK at t.s:2)");
}

TEST(AssemblerErrors, RecursiveMacroStopsWithAMessage) {
    // LOOP calls itself once per level with no condition, so it grows in depth and not in breadth;
    // the nesting limit has to be what stops it.
    const auto r = assemble(".macro LOOP\n  LOOP\n.endm\n  LOOP\n");
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.errorText().find("nested more than"), std::string::npos) << r.errorText();
}

TEST(AssemblerErrors, ManyErrorsAreCappedAndAllReported) {
    std::string src;
    for (int i = 0; i < 500; ++i) src += "  MOV R0, #999\n";
    const auto r = assemble(src);
    ASSERT_FALSE(r.ok);
    // All 500 lines are wrong, yet the list may hold no more than 101 entries.
    EXPECT_LE(r.errors.size(), 101u);
    // The second entry belongs to the second line, so assembly went on after the first error and
    // kept source order.
    EXPECT_EQ(r.errors[1].line, 2u);
}

// A hostile source gets an error naming its line, never a stack overflow.
TEST(AssemblerErrors, DeepExpressionsAreRefused) {
    const int deep = 20000;
    const std::string parens = std::string(deep, '(') + "1" + std::string(deep, ')');
    // A flat sum has no brackets, but its 20000 operators must count towards the same depth limit.
    std::string chain = "1";
    for (int i = 0; i < deep; ++i) chain += "+1";
    const std::string cases[] = {
        "  NOP\n  .dw " + parens + "\n",
        "  NOP\n  MOV R0, #" + std::string(deep, '-') + "1\n",
        "  NOP\n  .if " + chain + "\n  .endif\n",
        "  NOP\n  .rept " + std::string(deep, '~') + "0\n  .endr\n",
    };
    for (const std::string& source : cases) {
        const auto r = assemble(source);
        ASSERT_FALSE(r.ok);
        ASSERT_FALSE(r.errors.empty());
        EXPECT_EQ(r.errors[0].line, 2u);
        EXPECT_NE(r.errors[0].message.find("expression nested more than"), std::string::npos)
            << r.errors[0].message;
    }
}

TEST(AssemblerErrors, DeepButReasonableExpressionsStillAssemble) {
    std::string sum = "0";
    // Each pass wraps the sum once more and adds 1, so after 100 passes both the bracket depth and
    // the value are 100.
    for (int i = 0; i < 100; ++i) sum = "(" + sum + "+1)";
    const auto r = assemble("  .dw " + sum + "\n");
    ASSERT_TRUE(r.ok) << r.errorText();
    EXPECT_EQ(wordsAt(r, 0, 1)[0], 100);
}

// Expansion that would run away (in lines, or in the text it makes) stops at
// the line that started it, before it eats the memory. Each case runs up to
// the limit, which takes a while: one test a case, so they run side by side.
namespace {

// The line is where the outermost repeat or macro call stands, not a line in the macro's body,
// even though the limit is hit deep inside the expansion.
struct RunawayCase {
    const char* name;
    const char* source;
    uint32_t line;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's own
// namespace. Without it a failing case would be shown as raw bytes instead of its name.
void PrintTo(const RunawayCase& c, std::ostream* os) { *os << c.name; }

// Empty on purpose: TEST_P needs a fixture class that fixes the parameter type and the suite name.
class RunawayExpansion : public ::testing::TestWithParam<RunawayCase> {};

}  // namespace

TEST_P(RunawayExpansion, IsRefused) {
    const auto r = assemble(GetParam().source);
    ASSERT_FALSE(r.ok);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors[0].line, GetParam().line) << r.errorText();
    // The word sought tells this limit apart from other errors on the same line, such as a nesting
    // error.
    EXPECT_NE(r.errors[0].message.find("expansion"), std::string::npos) << r.errorText();
}

// The cases run away in different ways. TWICE 60 is only about 60 levels deep but would make some
// 2 to the 60th calls, so a depth limit alone can't catch it. GROW makes few lines, but its
// argument is 2 to the nth characters long at level n. The last repeat is a plain 100000 * 6 =
// 600000 lines.
INSTANTIATE_TEST_SUITE_P(
    AssemblerErrors, RunawayExpansion,
    ::testing::Values(
        // Nested repeats: ten billion lines.
        RunawayCase{"nested repeats",
                    "  NOP\n  .rept 100000\n  .rept 100000\n  NOP\n  .endr\n  .endr\n", 2},
        // A macro that calls itself twice, guarded so that no nesting error stops it.
        RunawayCase{"a macro calling itself twice",
                    "  NOP\n.macro TWICE n\n  .if \\n > 0\n  TWICE \\n-1\n  TWICE \\n-1\n"
                    "  .endif\n.endm\n  TWICE 60\n",
                    8},
        // Each level doubles the text of its argument.
        RunawayCase{"a macro doubling its argument",
                    ".macro GROW s\n  .if 0\n  .db \\s\n  .endif\n  GROW \\s\\s\n.endm\n"
                    "  NOP\n  GROW 1\n",
                    8},
        // Too long as a whole: refused before its first line is assembled,
        // so the faults inside it are never reported.
        RunawayCase{"a repeat longer than the budget",
                    "  NOP\n  .rept 100000\n  BOGUS\n  NOP\n  NOP\n  NOP\n  NOP\n  NOP\n"
                    "  .endr\n",
                    2}));

TEST(AssemblerErrors, LargeButBoundedRepeatStillAssembles) {
    // The inner repeat runs 300 * 300 = 90000 times, one byte each, so the last byte is at 89999
    // and the next still holds the fill value 0.
    const auto r = assemble("  .rept 300\n  .rept 300\n  .db 1\n  .endr\n  .endr\n");
    ASSERT_TRUE(r.ok) << r.errorText();
    EXPECT_EQ(r.image[89999], 1);
    EXPECT_EQ(r.image[90000], 0);
}

// An endless device as an include or binary is refused, not read until the
// memory runs out.
TEST(AssemblerErrors, EndlessIncludedFileIsRefused) {
    // Both directives are tried, since one includes raw bytes and the other source text. /dev/zero
    // never reports an end, so a reader that waits for one would not return.
    for (const char* directive : {".incbin", ".include"}) {
        const auto r = assemble("  NOP\n  " + std::string(directive) + " \"/dev/zero\"\n");
        ASSERT_FALSE(r.ok);
        ASSERT_FALSE(r.errors.empty());
        EXPECT_EQ(r.errors[0].line, 2u);
        EXPECT_NE(r.errors[0].message.find("/dev/zero"), std::string::npos) << r.errorText();
    }
}

}  // namespace kv::u8
