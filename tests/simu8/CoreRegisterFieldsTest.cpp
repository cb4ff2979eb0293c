// The core picks many handlers by their register fields. Every register
// choice must work on the registers the word names and on no other, with
// the same flags whichever registers hold the operands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/simu8/FlatBus.h"

namespace kv::simu8 {
namespace {

using u8::Op;
using Regs = std::array<uint8_t, 16>;

// The displacement forms reach this address from a lower pointer: with a displacement of 123h, ERm
// holds 1EDDh.
constexpr uint16_t kData = 0x2000;  // where the loads and stores point

// Reads a register pair low byte first: 9Ch in Rn and 5Ah in Rn+1 give 5A9Ch. There is no wrap at
// the end of the file, so n must be at most 14; the word forms step n and m by 2 and so stay on
// even numbers.
uint16_t word(const Regs& r, unsigned n) { return static_cast<uint16_t>(r[n] | r[n + 1] << 8); }
void setWord(Regs& r, unsigned n, uint16_t v) {
    r[n] = static_cast<uint8_t>(v);
    r[n + 1] = static_cast<uint8_t>(v >> 8);
}

// One instruction form, tried with every register choice its steps allow. `prepare` fills in the
// operands, the test keeps a copy, and `expect` turns that copy into the wanted registers.
struct Case {
    const char* name;
    Op op;
    // The test's loop increments: 2 visits only even numbers, so a form with two word operands
    // gets 8 x 8 choices and one with two byte operands 16 x 16.
    unsigned stepN;  // 1 for Rn, 2 for ERn
    unsigned stepM;  // 0: no m field (the immediate forms)
    // Goes into the second word of a two-word form, or serves as the operand of a one-word form
    // without an m field. One-word forms with an m field ignore it.
    int64_t imm;     // the immediate, or the displacement
    // Puts the operands in place (ERm points into data memory for the
    // memory forms) and works out the registers after the instruction.
    std::function<void(Regs& r, std::vector<uint8_t>& data, unsigned n, unsigned m)> prepare;
    // Runs on the registers as they stood before the instruction, so it must read its operands
    // before overwriting them: n and m may name the same register. Data memory is const here;
    // stores are checked by expectStored.
    std::function<void(Regs& r, const std::vector<uint8_t>& data, unsigned n, unsigned m)> expect;
};

// Operand values: n's register 0x9C (or 0x5A9C), m's 0x67 (0x0F67); a memory
// form's ERm holds kData - the displacement.
void byteOperands(Regs& r, std::vector<uint8_t>&, unsigned n, unsigned m) {
    r[n] = 0x9C;
    // Written last, so when m equals n both operands are 67h.
    r[m] = 0x67;
}
void wordOperands(Regs& r, std::vector<uint8_t>&, unsigned n, unsigned m) {
    setWord(r, n, 0x5A9C);
    setWord(r, m, 0x0F67);
}
void byteOperand(Regs& r, std::vector<uint8_t>&, unsigned n, unsigned) { r[n] = 0x9C; }
void wordOperand(Regs& r, std::vector<uint8_t>&, unsigned n, unsigned) { setWord(r, n, 0x5A9C); }

// Builds a `prepare` for the memory forms. The displacement is captured by value, since the
// returned function outlives this call.
std::function<void(Regs&, std::vector<uint8_t>&, unsigned, unsigned)> pointer(uint16_t disp) {
    return [disp](Regs& r, std::vector<uint8_t>& data, unsigned n, unsigned m) {
        data[kData] = 0xB5;
        data[kData + 1] = 0x4E;
        r[n] = 0x71;  // what a store writes (with Rn+1 for a word), unless m overlaps
        // Must come after Rn: where the two overlap, the address has to survive. A store then
        // writes part of its own pointer, e.g. 00h for ST R2, [ER2].
        setWord(r, m, static_cast<uint16_t>(kData - disp));
    };
}

// The expectations cover registers only. An empty one means that the instruction must leave all
// sixteen as they were, as for compares and stores. Flags are compared between register choices by
// the test instead.
const Case kCases[] = {
    {"MOV Rn, Rm", Op::MovRR, 1, 1, 0, byteOperands,
     [](Regs& r, auto&, unsigned n, unsigned m) { r[n] = r[m]; }},
    {"ADD Rn, Rm", Op::AddRR, 1, 1, 0, byteOperands,
     [](Regs& r, auto&, unsigned n, unsigned m) { r[n] = static_cast<uint8_t>(r[n] + r[m]); }},
    {"SUB Rn, Rm", Op::SubRR, 1, 1, 0, byteOperands,
     [](Regs& r, auto&, unsigned n, unsigned m) { r[n] = static_cast<uint8_t>(r[n] - r[m]); }},
    {"ADDC Rn, Rm", Op::AddcRR, 1, 1, 0, byteOperands,  // C is clear before
     [](Regs& r, auto&, unsigned n, unsigned m) { r[n] = static_cast<uint8_t>(r[n] + r[m]); }},
    {"SUBC Rn, Rm", Op::SubcRR, 1, 1, 0, byteOperands,
     [](Regs& r, auto&, unsigned n, unsigned m) { r[n] = static_cast<uint8_t>(r[n] - r[m]); }},
    {"AND Rn, Rm", Op::AndRR, 1, 1, 0, byteOperands,
     [](Regs& r, auto&, unsigned n, unsigned m) { r[n] &= r[m]; }},
    {"OR Rn, Rm", Op::OrRR, 1, 1, 0, byteOperands,
     [](Regs& r, auto&, unsigned n, unsigned m) { r[n] |= r[m]; }},
    {"XOR Rn, Rm", Op::XorRR, 1, 1, 0, byteOperands,
     [](Regs& r, auto&, unsigned n, unsigned m) { r[n] ^= r[m]; }},
    {"CMP Rn, Rm", Op::CmpRR, 1, 1, 0, byteOperands, [](Regs&, auto&, unsigned, unsigned) {}},
    {"CMPC Rn, Rm", Op::CmpcRR, 1, 1, 0, byteOperands, [](Regs&, auto&, unsigned, unsigned) {}},
    {"MOV Rn, #imm", Op::MovRI, 1, 0, 0x81, byteOperand,
     [](Regs& r, auto&, unsigned n, unsigned) { r[n] = 0x81; }},
    {"ADD Rn, #imm", Op::AddRI, 1, 0, 0x81, byteOperand,
     [](Regs& r, auto&, unsigned n, unsigned) { r[n] = static_cast<uint8_t>(r[n] + 0x81); }},
    {"ADDC Rn, #imm", Op::AddcRI, 1, 0, 0x81, byteOperand,
     [](Regs& r, auto&, unsigned n, unsigned) { r[n] = static_cast<uint8_t>(r[n] + 0x81); }},
    {"AND Rn, #imm", Op::AndRI, 1, 0, 0x81, byteOperand,
     [](Regs& r, auto&, unsigned n, unsigned) { r[n] &= 0x81; }},
    {"OR Rn, #imm", Op::OrRI, 1, 0, 0x81, byteOperand,
     [](Regs& r, auto&, unsigned n, unsigned) { r[n] |= 0x81; }},
    {"XOR Rn, #imm", Op::XorRI, 1, 0, 0x81, byteOperand,
     [](Regs& r, auto&, unsigned n, unsigned) { r[n] ^= 0x81; }},
    {"CMP Rn, #imm", Op::CmpRI, 1, 0, 0x81, byteOperand, [](Regs&, auto&, unsigned, unsigned) {}},
    {"CMPC Rn, #imm", Op::CmpcRI, 1, 0, 0x81, byteOperand, [](Regs&, auto&, unsigned, unsigned) {}},
    {"DAA Rn", Op::Daa, 1, 0, 0, byteOperand,  // 9C: the low digit and then the high adjust
     [](Regs& r, auto&, unsigned n, unsigned) { r[n] = 0x02; }},
    {"DAS Rn", Op::Das, 1, 0, 0, byteOperand,
     [](Regs& r, auto&, unsigned n, unsigned) { r[n] = 0x36; }},
    // A shift by an immediate: the neighbour the continued shifts take in
    // wraps around the register file.
    {"SLL Rn, #3", Op::SllRI, 1, 0, 3, byteOperand,
     [](Regs& r, auto&, unsigned n, unsigned) { r[n] = static_cast<uint8_t>(r[n] << 3); }},
    {"SLLC Rn, #3", Op::SllcRI, 1, 0, 3, byteOperand,
     [](Regs& r, auto&, unsigned n, unsigned) {
         // For n = 0 the neighbour is R15, which holds the filler 30h: 9Ch << 3 leaves E0h, 30h >>
         // 5 adds 1, and R0 becomes E1h.
         r[n] = static_cast<uint8_t>(r[n] << 3 | r[(n - 1) & 15] >> 5);
     }},
    {"SRL Rn, #3", Op::SrlRI, 1, 0, 3, byteOperand,
     [](Regs& r, auto&, unsigned n, unsigned) { r[n] = static_cast<uint8_t>(r[n] >> 3); }},
    {"SRLC Rn, #3", Op::SrlcRI, 1, 0, 3, byteOperand,
     [](Regs& r, auto&, unsigned n, unsigned) {
         // For n = 15 the neighbour is R0 with 31h: 13h from the shift and 20h from R0's low bits
         // make 33h.
         r[n] = static_cast<uint8_t>(r[n] >> 3 | r[(n + 1) & 15] << 5);
     }},
    {"SRA Rn, #3", Op::SraRI, 1, 0, 3, byteOperand,
     [](Regs& r, auto&, unsigned n, unsigned) {
         // The signed cast brings in copies of the sign bit: 9Ch is -100, and shifted by 3 it
         // gives -13, or F3h. Unsigned it would be 13h.
         r[n] = static_cast<uint8_t>(static_cast<int8_t>(r[n]) >> 3);
     }},
    {"MOV ERn, ERm", Op::MovERR, 2, 2, 0, wordOperands,
     [](Regs& r, auto&, unsigned n, unsigned m) { setWord(r, n, word(r, m)); }},
    {"ADD ERn, ERm", Op::AddERR, 2, 2, 0, wordOperands,
     [](Regs& r, auto&, unsigned n, unsigned m) {
         setWord(r, n, static_cast<uint16_t>(word(r, n) + word(r, m)));
     }},
    {"CMP ERn, ERm", Op::CmpERR, 2, 2, 0, wordOperands, [](Regs&, auto&, unsigned, unsigned) {}},
    {"MOV ERn, #imm", Op::MovERI, 2, 0, -5, wordOperand,
     [](Regs& r, auto&, unsigned n, unsigned) { setWord(r, n, 0xFFFB); }},
    {"ADD ERn, #imm", Op::AddERI, 2, 0, -5, wordOperand,
     [](Regs& r, auto&, unsigned n,
        unsigned) { setWord(r, n, static_cast<uint16_t>(word(r, n) - 5)); }},
    {"MUL ERn, Rm", Op::Mul, 2, 1, 0, byteOperands,
     [](Regs& r, auto&, unsigned n, unsigned m) { setWord(r, n, uint16_t{r[n]} * r[m]); }},
    {"DIV ERn, Rm", Op::Div, 2, 1, 0,
     [](Regs& r, auto&, unsigned n, unsigned m) {
         setWord(r, n, 0x5A9C);
         // The divisor may be one half of the dividend. That half is written back unchanged, so
         // the dividend is 5A9Ch for every choice and the divisor is never zero.
         r[m] = static_cast<uint8_t>(m == n ? 0x9C : m == n + 1 ? 0x5A : 0x67);
     },
     [](Regs& r, auto&, unsigned n, unsigned m) {
         // Both operands are taken out first, because the two writes below may land on them.
         const uint16_t dividend = word(r, n);
         const uint8_t divisor = r[m];
         setWord(r, n, static_cast<uint16_t>(dividend / divisor));
         // The remainder is written last and wins an overlap. With m = n, 5A9Ch / 9Ch is 94h
         // remainder 6Ch, and ERn ends as 006Ch; with m = n + 1, dividing by 5Ah gives 0101h
         // remainder 42h, and ERn ends as 4201h.
         r[m] = static_cast<uint8_t>(dividend % divisor);
     }},
    {"L Rn, [ERm]", Op::LRInd, 1, 2, 0, pointer(0),
     [](Regs& r, const auto& data, unsigned n, unsigned) { r[n] = data[kData]; }},
    {"ST Rn, [ERm]", Op::StRInd, 1, 2, 0, pointer(0),
     [](Regs&, const auto&, unsigned, unsigned) {}},
    {"L ERn, [ERm]", Op::LERInd, 2, 2, 0, pointer(0),
     [](Regs& r, const auto& data, unsigned n, unsigned) {
         // Low byte at the lower address: B5h, 4Eh load as 4EB5h. With m = n this replaces the
         // pointer itself.
         setWord(r, n, static_cast<uint16_t>(data[kData] | data[kData + 1] << 8));
     }},
    {"ST ERn, [ERm]", Op::StERInd, 2, 2, 0, pointer(0),
     [](Regs&, const auto&, unsigned, unsigned) {}},
    {"L Rn, disp16[ERm]", Op::LRDisp16, 1, 2, 0x123, pointer(0x123),
     [](Regs& r, const auto& data, unsigned n, unsigned) { r[n] = data[kData]; }},
    {"ST Rn, disp16[ERm]", Op::StRDisp16, 1, 2, 0x123, pointer(0x123),
     [](Regs&, const auto&, unsigned, unsigned) {}},
    {"L ERn, disp16[ERm]", Op::LERDisp16, 2, 2, 0x123, pointer(0x123),
     [](Regs& r, const auto& data, unsigned n, unsigned) {
         setWord(r, n, static_cast<uint16_t>(data[kData] | data[kData + 1] << 8));
     }},
    {"ST ERn, disp16[ERm]", Op::StERDisp16, 2, 2, 0x123, pointer(0x123),
     [](Regs&, const auto&, unsigned, unsigned) {}},
};

class RegisterFields : public ::testing::TestWithParam<Case> {};

// What a store wrote: the register's value as it stood before.
void expectStored(const Case& c, const Regs& before, const FlatBus& flat, unsigned n) {
    // Loads and register forms match neither condition and pass through unchecked.
    if (c.op == Op::StRInd || c.op == Op::StRDisp16) {
        EXPECT_EQ(flat.data[kData], before[n]);
    }
    if (c.op == Op::StERInd || c.op == Op::StERDisp16) {
        EXPECT_EQ(flat.dataWord(kData), word(before, n));
    }
}

TEST_P(RegisterFields, EveryChoiceWorksOnTheNamedRegistersAlone) {
    const Case& c = GetParam();
    FlatMachine m;
    std::optional<uint8_t> pswApart;  // the flags when n and m do not overlap
    for (unsigned n = 0; n < 16; n += c.stepN) {
        // Without an m field the body runs once with mm = 0; the step of 1 is what ends the loop
        // then.
        for (unsigned mm = 0; mm < (c.stepM ? 16u : 1u); mm += c.stepM ? c.stepM : 1) {
            SCOPED_TRACE(testing::Message() << c.name << " n=" << n << " m=" << mm);
            Regs before{};
            // Sixteen different values, 31h, 42h, 53h and so on, wrapping to 30h in R15, so that a
            // read or write of a wrong register shows.
            for (unsigned i = 0; i < 16; ++i) before[i] = static_cast<uint8_t>(0x31 + 17 * i);
            std::fill(m.flat.data.begin(), m.flat.data.end(), 0);
            // After the clearing above, which would otherwise wipe the bytes that the loads are to
            // find.
            c.prepare(before, m.flat.data, n, mm);
            ProgramBuilder p;
            const u8::InstructionForm& f = u8::form(c.op);
            const int64_t b = c.stepM ? mm : c.imm;
            if (f.words == 2)
                p.op2(c.op, n, mm, static_cast<uint16_t>(c.imm));
            else
                p.op(c.op, n, b);
            p.op(Op::Brk);
            m.load(p);
            // One machine serves all choices, so this also replaces what the previous choice left
            // in the registers.
            m.core.s.r = before;
            m.runToBreak();
            Regs expected = before;
            c.expect(expected, m.flat.data, n, mm);
            // Compares the whole file, so a stray write to an unnamed register fails too.
            EXPECT_EQ(m.core.s.r, expected);
            expectStored(c, before, m.flat, n);
            const bool overlap =
                c.stepM && (c.stepN == 1 && c.stepM == 1 ? mm == n : mm / 2 == n / 2);
            // Overlapping operands have other values, and so may give other flags: XOR R3, R3
            // yields zero, while 9Ch ^ 67h does not. If either side is a pair, halving the numbers
            // finds the overlap: R5 lies in ER4, as 5 / 2 equals 4 / 2.
            if (!overlap) {
                // The first separate choice sets the reference, e.g. n = 0, m = 1 for two byte
                // registers; later ones must match it.
                if (!pswApart) pswApart = m.core.s.psw;
                EXPECT_EQ(m.core.s.psw, *pswApart);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, RegisterFields, ::testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique: "L Rn, [ERm]" becomes LRnERm,
                             // distinct from LERnERm.
                             std::string name;
                             for (const char ch : std::string(param.param.name))
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

}  // namespace
}  // namespace kv::simu8
