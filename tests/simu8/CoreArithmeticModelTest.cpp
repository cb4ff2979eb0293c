// Flags and decimal adjust over whole operand ranges, checked against plain
// integer arithmetic rather than against the core's own bit tricks.
#include <gtest/gtest.h>

#include "tests/simu8/FlatBus.h"

namespace kv::simu8 {
namespace {

constexpr uint8_t C = kPswC, Z = kPswZ, S = kPswS, OV = kPswOV, HC = kPswHC, MIE = kPswMIE;

// One machine reused for every case: the word at 0x100, then BRK.
class OneInstruction {
  public:
    void run(uint16_t word, uint8_t r0, uint8_t r1, uint8_t psw) {
        m_.flat.putCodeWord(0x100, word);
        m_.flat.putCodeWord(0x102, 0xFFFF);
        m_.core.reset();
        m_.core.s.r[0] = r0;
        m_.core.s.r[1] = r1;
        m_.core.s.psw = psw;
        m_.runToBreak();
    }
    void run2(uint16_t first, uint16_t second, uint8_t r0, uint8_t r1, uint8_t psw) {
        m_.flat.putCodeWord(0x104, 0xFFFF);
        m_.flat.putCodeWord(0x102, second);
        m_.flat.putCodeWord(0x100, first);
        m_.core.reset();
        m_.core.s.r[0] = r0;
        m_.core.s.r[1] = r1;
        m_.core.s.psw = psw;
        m_.runToBreak(3);
    }
    const CpuState& s() const { return m_.core.s; }

  private:
    FlatMachine m_;
};

// DIV ER0, R2 over every dividend by divisors at the ends of the range and
// between, and every divisor of a few dividends: quotient, remainder, C and
// Z against integer division.
TEST(Division, MatchesIntegerDivision) {
    FlatMachine m;
    auto check = [&m](unsigned dividend, unsigned divisor) {
        m.flat.putCodeWord(0x100, 0xF029);  // DIV ER0, R2
        m.flat.putCodeWord(0x102, 0xFFFF);
        m.core.reset();
        m.core.s.setEr(0, static_cast<uint16_t>(dividend));
        m.core.s.r[2] = static_cast<uint8_t>(divisor);
        m.core.s.psw = C | Z | S | OV | HC;
        m.runToBreak();
        const unsigned q = dividend / divisor;
        ASSERT_EQ(m.core.s.er(0), q) << dividend << " / " << divisor;
        ASSERT_EQ(m.core.s.r[2], dividend % divisor) << dividend << " / " << divisor;
        ASSERT_EQ(m.core.s.psw, (q == 0 ? Z : 0) | S | OV | HC) << dividend << " / " << divisor;
    };
    for (const unsigned divisor : {1u, 2u, 3u, 7u, 10u, 127u, 128u, 129u, 254u, 255u})
        for (unsigned dividend = 0; dividend < 0x10000; ++dividend) check(dividend, divisor);
    for (const unsigned dividend : {0u, 1u, 255u, 12345u, 0x8000u, 0xFFFEu, 0xFFFFu})
        for (unsigned divisor = 1; divisor < 256; ++divisor) check(dividend, divisor);
}

// Every byte shifted by every count, with the neighbour register that SLLC
// and SRLC take bits from: the byte and C against integer shifts, every
// other flag kept. SLL/SLLC shift R1 (SLLC takes R0's top bits), SRL, SRLC
// and SRA shift R0 (SRLC takes R1's low bits).
TEST(ByteShifts, ResultAndCarryMatchIntegerShiftsForEveryCount) {
    OneInstruction one;
    enum { Sll = 0xA, Sllc = 0xB, Srl = 0xC, Srlc = 0xD, Sra = 0xE };
    for (const unsigned op : {Sll, Sllc, Srl, Srlc, Sra}) {
        const bool left = op == Sll || op == Sllc;
        for (unsigned count = 0; count < 8; ++count) {
            const auto word = static_cast<uint16_t>(0x9000 | (left ? 0x100 : 0) | count << 4 | op);
            for (unsigned v = 0; v < 256; ++v) {
                for (const unsigned neighbour : {0x00u, 0xA5u, 0xFFu}) {
                    for (const uint8_t before : {uint8_t{0}, uint8_t(C | Z | S | OV | HC | MIE)}) {
                        unsigned r = v, carry = before & C ? 1 : 0;
                        if (count != 0) {
                            switch (op) {
                                case Sll:
                                case Sllc:
                                    carry = v >> (8 - count) & 1;
                                    r = v << count | (op == Sllc ? neighbour >> (8 - count) : 0);
                                    break;
                                case Srl:
                                case Srlc:
                                    carry = v >> (count - 1) & 1;
                                    r = v >> count | (op == Srlc ? neighbour << (8 - count) : 0);
                                    break;
                                default:
                                    carry = v >> (count - 1) & 1;
                                    r = static_cast<unsigned>(static_cast<int8_t>(v) >> count);
                                    break;
                            }
                        }
                        const auto r0 = static_cast<uint8_t>(left ? neighbour : v);
                        const auto r1 = static_cast<uint8_t>(left ? v : neighbour);
                        one.run(word, r0, r1, before);
                        const uint8_t want = static_cast<uint8_t>((before & ~C) | (carry ? C : 0));
                        ASSERT_EQ(one.s().r[left ? 1 : 0], static_cast<uint8_t>(r))
                            << std::hex << "word " << word << " of " << v << " beside "
                            << neighbour;
                        ASSERT_EQ(one.s().psw, want) << std::hex << "word " << word << " of " << v
                                                     << " beside " << neighbour;
                    }
                }
            }
        }
    }
}

// Every operand pair and carry in, with Z set beforehand (the sticky Z of
// ADDC/SUBC then describes this byte alone) and MIE set to see it kept.
TEST(ByteCarryArithmetic, FlagsMatchIntegerArithmeticForEveryOperand) {
    OneInstruction one;
    for (unsigned a = 0; a < 256; ++a) {
        for (unsigned b = 0; b < 256; ++b) {
            for (unsigned ci = 0; ci < 2; ++ci) {
                const uint8_t before = static_cast<uint8_t>(Z | MIE | (ci ? C : 0));
                for (bool add : {true, false}) {
                    one.run(add ? 0x8016 : 0x8019, static_cast<uint8_t>(a), static_cast<uint8_t>(b),
                            before);
                    const int sa = static_cast<int8_t>(a), sb = static_cast<int8_t>(b);
                    const int wide = add ? int(a + b + ci) : int(a) - int(b) - int(ci);
                    const int signedResult = add ? sa + sb + int(ci) : sa - sb - int(ci);
                    const int nibble =
                        add ? int((a & 15) + (b & 15) + ci) : int(a & 15) - int(b & 15) - int(ci);
                    const uint8_t r = static_cast<uint8_t>(wide);
                    uint8_t want = MIE;
                    if (wide > 255 || wide < 0) want |= C;
                    if (r == 0) want |= Z;
                    if (r & 0x80) want |= S;
                    if (signedResult > 127 || signedResult < -128) want |= OV;
                    if (nibble > 15 || nibble < 0) want |= HC;
                    ASSERT_EQ(one.s().r[0], r)
                        << (add ? "addc " : "subc ") << a << ", " << b << " + " << ci;
                    ASSERT_EQ(one.s().psw, want)
                        << (add ? "addc " : "subc ") << a << ", " << b << " + " << ci;
                }
            }
        }
    }
}

// ADD/CMP ER0, ER2 on a spread of words: every carry and borrow position
// and the sign edges.
TEST(WordArithmetic, FlagsMatchIntegerArithmetic) {
    std::vector<unsigned> values = {0x0000, 0x0001, 0x0FFF, 0x1000, 0x7FFF, 0x8000, 0x8001, 0xFFFF};
    for (unsigned x = 0x1234; values.size() < 64; x = (x * 40503u + 0x9E37u) & 0xFFFF)
        values.push_back(x);
    FlatMachine m;
    for (unsigned a : values) {
        for (unsigned b : values) {
            for (bool add : {true, false}) {
                m.flat.putCodeWord(0x100, add ? 0xF026 : 0xF027);
                m.flat.putCodeWord(0x102, 0xFFFF);
                m.core.reset();
                m.core.s.setEr(0, static_cast<uint16_t>(a));
                m.core.s.setEr(2, static_cast<uint16_t>(b));
                m.core.s.psw = C | Z;  // neither is an input of ADD/CMP
                m.runToBreak();
                const int wide = add ? int(a + b) : int(a) - int(b);
                const int sa = static_cast<int16_t>(a), sb = static_cast<int16_t>(b);
                const int signedResult = add ? sa + sb : sa - sb;
                const int low12 =
                    add ? int((a & 0xFFF) + (b & 0xFFF)) : int(a & 0xFFF) - int(b & 0xFFF);
                const uint16_t r = static_cast<uint16_t>(wide);
                uint8_t want = 0;
                if (wide > 0xFFFF || wide < 0) want |= C;
                if (r == 0) want |= Z;
                if (r & 0x8000) want |= S;
                if (signedResult > 32767 || signedResult < -32768) want |= OV;
                if (low12 > 0xFFF || low12 < 0) want |= HC;
                ASSERT_EQ(m.core.s.er(0), add ? r : a)
                    << std::hex << a << (add ? " + " : " - ") << b;
                ASSERT_EQ(m.core.s.psw, want) << std::hex << a << (add ? " + " : " - ") << b;
            }
        }
    }
}

uint8_t bcd(unsigned v) { return static_cast<uint8_t>(v / 10 << 4 | v % 10); }

// ADDC + DAA and SUBC + DAS on every pair of two-digit BCD numbers and both
// carries in: a decimal result, C as the decimal carry or borrow, Z and S of
// the adjusted byte, OV untouched.
TEST(DecimalAdjust, EveryBcdPairAddsAndSubtractsDecimally) {
    OneInstruction one;
    for (unsigned a = 0; a < 100; ++a) {
        for (unsigned b = 0; b < 100; ++b) {
            for (unsigned ci = 0; ci < 2; ++ci) {
                for (bool add : {true, false}) {
                    // Z set beforehand so the sticky Z of ADDC/SUBC plays no part.
                    one.run2(add ? 0x8016 : 0x8019, add ? 0x801F : 0x803F, bcd(a), bcd(b),
                             static_cast<uint8_t>(Z | (ci ? C : 0)));
                    const int sum = add ? int(a + b + ci) : int(a) - int(b) - int(ci);
                    const unsigned digits = static_cast<unsigned>((sum + 100) % 100);
                    const uint8_t want = bcd(digits);
                    const bool carry = add ? sum >= 100 : sum < 0;
                    ASSERT_EQ(one.s().r[0], want)
                        << (add ? "add " : "sub ") << a << ", " << b << " + " << ci;
                    ASSERT_EQ((one.s().psw & C) != 0, carry) << a << ", " << b << " + " << ci;
                    ASSERT_EQ((one.s().psw & Z) != 0, want == 0) << a << ", " << b << " + " << ci;
                    ASSERT_EQ((one.s().psw & S) != 0, (want & 0x80) != 0)
                        << a << ", " << b << " + " << ci;
                }
            }
        }
    }
}

// OV passes through the adjustment; HC becomes the adjustment's own half
// carry or borrow.
TEST(DecimalAdjust, KeepsOverflowAndReportsItsOwnHalfCarry) {
    OneInstruction one;
    one.run(0x801F, 0x0A, 0, OV);  // DAA R0: 0A + 06 carries out of bit 3
    EXPECT_EQ(one.s().r[0], 0x10);
    EXPECT_EQ(one.s().psw, OV | HC);
    one.run(0x801F, 0x00, 0, C | HC);  // DAA R0: 00 + 66
    EXPECT_EQ(one.s().r[0], 0x66);
    EXPECT_EQ(one.s().psw, C);
    one.run(0x803F, 0x00, 0, HC | MIE);  // DAS R0: 00 - 06 borrows from bit 4
    EXPECT_EQ(one.s().r[0], 0xFA);
    EXPECT_EQ(one.s().psw, S | HC | MIE);
}

}  // namespace
}  // namespace kv::simu8
