// Numbers in the kept state (Ans and the memories) come back from a snapshot
// that may have been crafted: checksums right, digits not. The check at reset
// rebuilds each number that is not a well-formed one as 0 and keeps the rest,
// so no stored value can send a computation into a loop without end.
#include <gtest/gtest.h>

#include <vector>

#include "tests/firmware_calc/FirmwareRam.h"
#include "tests/firmware_calc/StartedMachine.h"

namespace kv::firmware {
namespace {

using namespace ram;

// Far more than the slowest key needs (under a million instructions).
constexpr uint64_t kKeyBudget = 20'000'000;

std::vector<uint8_t> Number(const FirmwareMachine& m, uint32_t at) {
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < kNumberSize; ++i) bytes.push_back(m.Peek(at + i));
    return bytes;
}

struct BadNumber {
    const char* name;
    std::vector<uint8_t> bytes;  // sign, unused, exponent (low, high), digits
};

void PrintTo(const BadNumber& b, std::ostream* os) { *os << b.name; }

class KeptNumbers : public StartedMachine<::testing::TestWithParam<BadNumber>> {};

// 15 digits after the header; the first of them `lead`, the others `rest`.
std::vector<uint8_t> Make(uint8_t sign, uint16_t exponent, uint8_t lead, uint8_t rest) {
    std::vector<uint8_t> b{sign, 0, static_cast<uint8_t>(exponent),
                           static_cast<uint8_t>(exponent >> 8), lead};
    b.resize(kNumberSize, rest);
    return b;
}

TEST_P(KeptNumbers, ABadOneBecomesZeroAndTheOthersStay) {
    ASSERT_NO_FATAL_FAILURE(Type("D5 SHIFT RCL NEG D6 EQ", kKeyBudget));  // A = 5, Ans = 6
    const std::vector<uint8_t> a = Number(m, kMemoryA), ans = Number(m, kAns);
    const std::vector<uint8_t>& bad = GetParam().bytes;
    for (uint32_t i = 0; i < kNumberSize; ++i) m.Poke(kMemoryB + i, bad[i]);
    Reseal(m);
    m.Reset(false);
    ASSERT_TRUE(m.RunToKeyWait());

    EXPECT_EQ(Number(m, kMemoryB), std::vector<uint8_t>(kNumberSize, 0));
    EXPECT_EQ(Number(m, kMemoryA), a);
    EXPECT_EQ(Number(m, kAns), ans);
    // B takes part in every kind of arithmetic and ends.
    for (const char* line :
         {"ALPHA RCL DIV D7 EQ", "ALPHA RCL ADD D1 EQ", "ALPHA RCL SUB D1 EQ",
          "ALPHA RCL MUL D3 EQ", "D1 DIV ALPHA RCL EQ", "SIN ALPHA RCL EQ", "SQRT ALPHA RCL EQ",
          "LN ALPHA RCL EQ", "ALPHA RCL POW D2 DOT D5 EQ", "RCL RCL"}) {
        SCOPED_TRACE(line);
        ASSERT_NO_FATAL_FAILURE(Type(std::string("AC ") + line, kKeyBudget));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, KeptNumbers,
                         ::testing::Values(BadNumber{"DigitsAboveNine", Make(0, 0, 7, 0xAA)},
                                           BadNumber{"LeadingDigitAboveNine", Make(0, 0, 0x0C, 0)},
                                           BadNumber{"ExponentOutOfRange", Make(0, 500, 1, 0)},
                                           BadNumber{"NegativeExponentOutOfRange",
                                                     Make(0, 0xFF00, 1, 0)},
                                           BadNumber{"SignNeitherZeroNorOne", Make(2, 0, 1, 0)},
                                           BadNumber{"LeadingZeroOfANonZero", Make(0, 0, 0, 3)},
                                           BadNumber{"ZeroWithASign", Make(1, 0, 0, 0)},
                                           BadNumber{"ZeroWithAnExponent", Make(0, 5, 0, 0)},
                                           BadNumber{"DigitBeyondTheFifteenth", [] {
                                                         std::vector<uint8_t> b = Make(0, 0, 1, 0);
                                                         b[kDigits + 15] = 7;
                                                         return b;
                                                     }()}));

// A state of the layout before numbers had room for more digits (20 bytes a
// number, 15 digits and a spare byte) keeps its memories: they move to their
// new places.
using KeptNumbersOfAnOlderLayout = StartedMachine<>;

TEST_F(KeptNumbersOfAnOlderLayout, MoveToTheirNewPlaces) {
    constexpr uint32_t kOldSize = 20;
    for (uint32_t a = kMemoryA; a < kKeptEnd; ++a) m.Poke(a, 0);
    m.Poke(kVersion, kOlderLayoutVersion);
    for (uint32_t i = 0; i < 9; ++i) {  // memory i holds (i + 1) x 10^i, negative when i is odd
        const uint32_t at = kMemoryA + i * kOldSize;
        m.Poke(at, i % 2);
        m.Poke(at + 2, static_cast<uint8_t>(i));
        m.Poke(at + kDigits, static_cast<uint8_t>(i + 1));
        m.Poke(at + kDigits + 14, 3);
    }
    Reseal(m);
    m.Reset(false);
    ASSERT_TRUE(m.RunToKeyWait());
    EXPECT_EQ(m.Peek(kVersion), kLayoutVersion);
    for (uint32_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        std::vector<uint8_t> want(kNumberSize, 0);
        want[0] = static_cast<uint8_t>(i % 2);
        want[2] = static_cast<uint8_t>(i);
        want[kDigits] = static_cast<uint8_t>(i + 1);
        want[kDigits + 14] = 3;
        EXPECT_EQ(Number(m, kMemoryA + i * kNumberSize), want);
    }
    // Sealed again: a second reset keeps them.
    m.Reset(false);
    ASSERT_TRUE(m.RunToKeyWait());
    EXPECT_EQ(m.Peek(kMemoryA + 8 * kNumberSize + kDigits), 9);
}

}  // namespace
}  // namespace kv::firmware
