// A compare or count followed by a conditional branch runs as one handler.
// The pair must do what the two do apart: the same registers, flags and
// way taken, also when a budget ends between them, when the branch word is
// rewritten, and when another jump enters at the branch.
#include <gtest/gtest.h>

#include <string>

#include "tests/simu8/FlatBus.h"

namespace kv::simu8 {
namespace {

using u8::Op;

struct Pair {
    const char* name;
    Op first;
    unsigned n;
    int64_t imm;
    uint16_t value;  // Rn (ERn for the word form) before
    uint8_t psw;     // before: C set makes a stale carry visible
    Op branch;
};

// Taken and not taken, for every kind of condition.
const Pair kPairs[] = {
    {"CmpLessThenBlt", Op::CmpRI, 3, 0x40, 0x3F, 0, Op::Blt},
    {"CmpEqualThenBlt", Op::CmpRI, 3, 0x40, 0x40, kPswC, Op::Blt},
    {"CmpGreaterThenBge", Op::CmpRI, 7, 0x40, 0x41, kPswC, Op::Bge},
    {"CmpLessThenBge", Op::CmpRI, 7, 0x40, 0x05, 0, Op::Bge},
    {"CmpEqualThenBne", Op::CmpRI, 0, 0x80, 0x80, 0, Op::Bne},
    {"CmpEqualThenBeq", Op::CmpRI, 15, 0x80, 0x80, 0, Op::Beq},
    {"CmpGreaterThenBgt", Op::CmpRI, 2, 0x10, 0x11, 0, Op::Bgt},
    {"CmpEqualThenBle", Op::CmpRI, 2, 0x10, 0x10, 0, Op::Ble},
    {"CmpSignedThenBlts", Op::CmpRI, 4, 0x01, 0x80, 0, Op::Blts},
    {"CmpSignedThenBgts", Op::CmpRI, 4, 0x80, 0x7F, 0, Op::Bgts},
    {"CmpSignedThenBges", Op::CmpRI, 4, 0x80, 0x80, 0, Op::Bges},
    {"CmpSignedThenBles", Op::CmpRI, 4, 0x7F, 0x80, 0, Op::Bles},
    {"CmpOverflowThenBov", Op::CmpRI, 11, 0x01, 0x80, 0, Op::Bov},
    {"CmpThenBnv", Op::CmpRI, 11, 0x01, 0x80, 0, Op::Bnv},
    {"CmpThenBal", Op::CmpRI, 11, 0x01, 0x80, 0, Op::Bal},
    {"AddCountsDownThenBne", Op::AddRI, 4, 0xFF, 0x02, 0, Op::Bne},
    {"AddReachesZeroThenBne", Op::AddRI, 4, 0xFF, 0x01, 0, Op::Bne},
    {"AddCarriesThenBlt", Op::AddRI, 12, 0x90, 0x90, 0, Op::Blt},
    {"AddThenBps", Op::AddRI, 1, 0x01, 0x7F, 0, Op::Bps},
    {"AddThenBns", Op::AddRI, 1, 0x01, 0x7F, 0, Op::Bns},
    {"WordAddStaysPositiveThenBps", Op::AddERI, 4, -1, 0x0001, 0, Op::Bps},
    {"WordAddGoesNegativeThenBps", Op::AddERI, 6, -1, 0x0000, kPswC, Op::Bps},
    {"WordAddReachesZeroThenBeq", Op::AddERI, 14, -1, 0x0001, 0, Op::Beq},
    {"WordAddThenBne", Op::AddERI, 0, 2, 0xFFFE, 0, Op::Bne},
    {"WordAddOverflowsThenBov", Op::AddERI, 2, 1, 0x7FFF, 0, Op::Bov},
};

// 0100h: the first, [NOP,] the branch over "MOV R9, #11h" to "MOV R10, #22h";
// then BRK. R9 tells whether the branch fell through.
ProgramBuilder program(const Pair& p, bool apart) {
    ProgramBuilder b;
    b.op(p.first, p.n, p.imm);
    if (apart) b.op(Op::Nop);
    b.branch(p.branch, "over").op(Op::MovRI, 9, 0x11).label("over").op(Op::MovRI, 10, 0x22);
    b.op(Op::Brk);
    return b;
}

void prepare(FlatMachine& m, const Pair& p) {
    m.core.s.r[p.n] = static_cast<uint8_t>(p.value);
    if (p.first == Op::AddERI) m.core.s.r[p.n + 1] = static_cast<uint8_t>(p.value >> 8);
    m.core.s.psw = p.psw;
}

// After a BRK: on again at pc.
void restartAt(FlatMachine& m, uint16_t pc) {
    m.core.stopCause = StopCause::None;
    m.flat.bus.attention &= ~kAttnHalted;
    m.core.s.pc = pc;
}

struct Outcome {
    decltype(CpuState::r) r;
    uint8_t psw;
    bool operator==(const Outcome&) const = default;
};
Outcome outcome(const FlatMachine& m) { return {m.core.s.r, m.core.s.psw}; }

class FusedPair : public ::testing::TestWithParam<Pair> {};

TEST_P(FusedPair, RunsAsTheTwoDoApart) {
    const Pair& p = GetParam();
    FlatMachine apart;
    apart.load(program(p, true));
    prepare(apart, p);
    apart.runToBreak();

    FlatMachine whole;
    whole.load(program(p, false));
    prepare(whole, p);
    whole.runToBreak();
    EXPECT_EQ(outcome(whole), outcome(apart));

    // One instruction at a time: the budget ends between the two.
    FlatMachine stepped;
    stepped.load(program(p, false));
    prepare(stepped, p);
    ASSERT_EQ(stepped.core.run(1), 1u);
    EXPECT_EQ(stepped.core.s.pc, 0x102);
    EXPECT_EQ(stepped.core.s.r[9], 0);
    stepped.runToBreak();
    EXPECT_EQ(outcome(stepped), outcome(apart));

    // The whole pair again after the stop, from the start.
    restartAt(stepped, 0x100);
    stepped.core.s.r = {};
    prepare(stepped, p);
    stepped.runToBreak();
    EXPECT_EQ(outcome(stepped), outcome(apart));
}

INSTANTIATE_TEST_SUITE_P(Pairs, FusedPair, ::testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<Pair>& param) {
                             return std::string(param.param.name);
                         });

// Budgets of every length over a loop whose count and branch are fused: the
// run stops exactly where its budget ends, wherever that falls.
TEST(FusedPairs, EveryBudgetStopsOnItsInstruction) {
    ProgramBuilder b;
    b.op(Op::MovRI, 4, 3).label("loop").op(Op::AddRI, 0, 1).op(Op::AddRI, 4, 0xFF);
    b.branch(Op::Bne, "loop").op(Op::Brk);
    // MOV, then three rounds of ADD, ADD, BNE: PC after each instruction.
    const uint16_t after[] = {0x102, 0x104, 0x106, 0x102, 0x104, 0x106, 0x102, 0x104, 0x106, 0x108};
    for (unsigned budget = 1; budget <= 10; ++budget) {
        SCOPED_TRACE(budget);
        FlatMachine m;
        m.load(b);
        // The first run decodes and fuses the loop.
        ASSERT_EQ(m.core.run(budget), budget);
        EXPECT_EQ(m.core.s.pc, after[budget - 1]);
        m.core.s.pc = 0x100;
        m.core.s.r = {};
        ASSERT_EQ(m.core.run(budget), budget);
        EXPECT_EQ(m.core.s.pc, after[budget - 1]);
        // Then on to the end in steps of that size.
        m.runToBreak();
        EXPECT_EQ(m.core.s.r[0], 3);
        EXPECT_EQ(m.core.s.r[4], 0);
    }
}

// The branch of a fused pair rewritten between runs: the pair runs the new
// word. And a jump straight to the branch runs it alone, on the flags it
// finds.
TEST(FusedPairs, FollowTheirBranchWordAndLetJumpsInAtIt) {
    FlatMachine m;
    ProgramBuilder b;
    b.op(Op::CmpRI, 3, 0x40).label("branch").branch(Op::Blt, "over");
    b.op(Op::MovRI, 9, 0x11).label("over").op(Op::Brk);
    b.label("elsewhere").op(Op::CmpRI, 3, 0x20).branch(Op::Bal, "branch");
    m.load(b);
    m.core.s.r[3] = 0x30;  // below 40h: BLT taken
    m.runToBreak();
    EXPECT_EQ(m.core.s.r[9], 0);

    const uint16_t bge = static_cast<uint16_t>(u8::form(Op::Bge).pattern | 0x01);
    m.flat.putCodeWord(0x102, bge);  // BGE over: not taken now
    m.flat.bus.codeChanged(0x102, 0x103);
    restartAt(m, 0x100);
    m.runToBreak();
    EXPECT_EQ(m.core.s.r[9], 0x11);

    // From `elsewhere`: 30h against 20h leaves C clear, so BGE jumps.
    m.core.s.r[9] = 0;
    restartAt(m, static_cast<uint16_t>(b.address("elsewhere")));
    m.runToBreak();
    EXPECT_EQ(m.core.s.r[9], 0);
    EXPECT_EQ(m.core.s.pc, b.address("over"));
}

// A branch back across the segment's start takes the handler that wraps its
// offset, and so stays apart from the compare before it.
TEST(FusedPairs, LeaveABranchAcrossTheSegmentsEdgeApart) {
    FlatMachine m;
    ProgramBuilder start;
    start.op2(Op::BCadr, 1, 0, 0x0000);
    m.load(start);
    ProgramBuilder segment1(0x10000);
    segment1.op(Op::CmpRI, 3, 0x40).word(0xC1FD);  // BLT 1:FFFEh
    segment1.op(Op::MovRI, 9, 0x11).op(Op::Brk);
    m.flat.putCode(segment1.origin(), segment1.bytes());
    m.flat.putCodeWord(0x1FFFE, 0xFFFF);  // BRK
    m.core.s.r[3] = 0x30;
    m.runToBreak();
    EXPECT_EQ(m.core.s.csr, 1);
    EXPECT_EQ(m.core.stopPc, 0xFFFE);
    EXPECT_EQ(m.core.s.r[9], 0);
}

}  // namespace
}  // namespace kv::simu8
