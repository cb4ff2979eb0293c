// The room the evaluation has: the parser refuses a level of nesting the
// stack cannot hold with a Stack ERROR, and below its guard every function
// finds the stack it needs without reaching the expanded line under it.
#include <gtest/gtest.h>

#include "tests/firmware_calc/FirmwareRam.h"
#include "tests/firmware_calc/StartedMachine.h"

namespace kv::firmware {
namespace {

using namespace ram;

constexpr uint8_t kStackError = 3;
constexpr uint32_t kLineCharsEnd = 0xE260;  // the stack's floor
constexpr uint32_t kStackGuard = 0xE400;

using StackRoom = StartedMachine<>;

TEST_F(StackRoom, NestingPastTheGuardIsAStackErrorThatLeavesAnsAlone) {
    Type("D7 EQ");
    // The deepest line, on a stack that already stands 1.5 KB deeper.
    Type(Repeat("SIN", 98) + "D1");
    m.DeepenStack(1536);
    Type("EQ");
    EXPECT_EQ(m.Peek(kEditorState), kStateError);
    EXPECT_EQ(m.Peek(kErrorKind), kStackError);
    EXPECT_EQ(m.Peek(kAnsFirstDigit), 7);
    // AC clears it; the calculator goes on from where it stood.
    Type("AC D2 ADD ANS EQ");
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
        Type(std::string("AC ") + line);
        // Stand just above the guard (the first line moves the stack there, the
        // others stay): then the parser's first level only just passes it.
        const uint32_t target = kStackGuard + 64;
        ASSERT_GE(m.Sp(), target);
        m.DeepenStack(static_cast<uint16_t>(m.Sp() - target));
        for (uint32_t a = kLineCharsEnd; a < m.Sp(); ++a) m.Poke(a, 0xA5);
        Type("EQ");
        EXPECT_EQ(m.Peek(kEditorState), kStateResult);
        uint32_t lowest = kLineCharsEnd;
        while (lowest < kStackGuard && m.Peek(lowest) == 0xA5) ++lowest;
        EXPECT_GT(lowest, kLineCharsEnd + 64) << "lowest stack byte used " << std::hex << lowest;
    }
}

}  // namespace
}  // namespace kv::firmware
