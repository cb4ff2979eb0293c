// The room the evaluation has: the parser refuses a level of nesting the
// stack cannot hold with a Stack ERROR, and below its guard every function
// finds the stack it needs without reaching the expanded line under it.
#include <gtest/gtest.h>

#include <sstream>

#include "FirmwareMachine.h"

namespace firmware_calc {
namespace {

constexpr uint32_t kEditorState = 0xD403;
constexpr uint32_t kErrorKind = 0xD40B;
constexpr uint32_t kAnsFirstDigit = 0xD014;
constexpr uint8_t kStateError = 2;
constexpr uint8_t kStateResult = 1;
constexpr uint8_t kStackError = 3;
constexpr uint32_t kLineCharsEnd = 0xE260;  // the stack's floor
constexpr uint32_t kStackGuard = 0xE400;

void Type(FirmwareMachine& m, const std::string& keys) {
    std::istringstream words(keys);
    for (std::string key; words >> key;) ASSERT_TRUE(m.Press(key)) << key;
}

std::string Repeat(const std::string& unit, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += unit + " ";
    return s;
}

class StackRoom : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m.ok()) << "firmware image or keys.inc missing";
        m.Reset(true);
        ASSERT_TRUE(m.RunToKeyWait());
    }
    FirmwareMachine m;
};

TEST_F(StackRoom, NestingPastTheGuardIsAStackErrorThatLeavesAnsAlone) {
    Type(m, "D7 EQ");
    // The deepest line, on a stack that already stands 1.5 KB deeper.
    Type(m, Repeat("SIN", 98) + "D1");
    m.DeepenStack(1536);
    Type(m, "EQ");
    EXPECT_EQ(m.Peek(kEditorState), kStateError);
    EXPECT_EQ(m.Peek(kErrorKind), kStackError);
    EXPECT_EQ(m.Peek(kAnsFirstDigit), 7);
    // AC clears it; the calculator goes on from where it stood.
    Type(m, "AC D2 ADD ANS EQ");
    EXPECT_EQ(m.Peek(kEditorState), kStateResult);
    EXPECT_EQ(m.Peek(kAnsFirstDigit), 9);
}

// Each function run with the parser at its guard: what it uses below must stay
// above the expanded line. Measured as the lowest byte written, from a pattern.
TEST_F(StackRoom, EveryFunctionFitsBelowTheGuard) {
    const char* lines[] = {
        "D7 SHIFT POW D1 D2 D3 D4 DOT D5",             // root through ln and e^x
        "D1 DOT D4 D1 D4 POW NEG D1 D5 D3 DOT D4 D5",  // x^y
        "D1 DOT D2 D3 POW NEG D6 D3",                  // integer power
        "SHIFT COS NEG D0 DOT D3",
        "SHIFT SIN D0 DOT D9 D9 D9 D9 D9",
        "SIN D1 D2 D3 D4 D5 D6 D7 D8 D9 DOT D5",
        "LOG D3 DOT D1 D6",
        "SHIFT LOG NEG D9 D9 DOT D5",
        "D6 D9 SHIFT INV",
        "SHIFT SQRT NEG D9 D8 D7 EXP D7",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        Type(m, std::string("AC ") + line);
        // Stand just above the guard (the first line moves the stack there, the
        // others stay): then the parser's first level only just passes it.
        const uint32_t target = kStackGuard + 64;
        ASSERT_GE(m.Sp(), target);
        m.DeepenStack(static_cast<uint16_t>(m.Sp() - target));
        for (uint32_t a = kLineCharsEnd; a < m.Sp(); ++a) m.Poke(a, 0xA5);
        Type(m, "EQ");
        EXPECT_EQ(m.Peek(kEditorState), kStateResult);
        uint32_t lowest = kLineCharsEnd;
        while (lowest < kStackGuard && m.Peek(lowest) == 0xA5) ++lowest;
        EXPECT_GT(lowest, kLineCharsEnd + 64) << "lowest stack byte used " << std::hex << lowest;
    }
}

}  // namespace
}  // namespace firmware_calc
