// Branch conditions, calls, exceptions (interrupts, NMI, SWI, BRK, RTI,
// nesting), reset and undefined instructions.
#include <gtest/gtest.h>

#include "tests/simu8/FlatBus.h"

namespace kv::simu8 {
namespace {

using u8::Op;
constexpr uint8_t C = kPswC, Z = kPswZ, S = kPswS, OV = kPswOV;

TEST(Branch, ConditionsReadTheFlags) {
    struct Case {
        Op op;
        uint8_t psw;
        bool taken;
    } cases[] = {
        {Op::Bge, 0, true},
        {Op::Bge, C, false},
        {Op::Blt, C, true},
        {Op::Blt, 0, false},
        {Op::Bgt, 0, true},
        {Op::Bgt, Z, false},
        {Op::Ble, Z, true},
        {Op::Ble, 0, false},
        {Op::Bges, S | OV, true},
        {Op::Bges, S, false},
        {Op::Blts, OV, true},
        {Op::Blts, 0, false},
        {Op::Bgts, 0, true},
        {Op::Bgts, Z, false},
        {Op::Bles, S, true},
        {Op::Bles, S | OV, false},
        {Op::Bne, 0, true},
        {Op::Bne, Z, false},
        {Op::Beq, Z, true},
        {Op::Beq, 0, false},
        {Op::Bnv, 0, true},
        {Op::Bnv, OV, false},
        {Op::Bov, OV, true},
        {Op::Bov, 0, false},
        {Op::Bps, 0, true},
        {Op::Bps, S, false},
        {Op::Bns, S, true},
        {Op::Bns, 0, false},
        {Op::Bal, C | Z | S | OV, true},
    };
    for (const Case& c : cases) {
        FlatMachine m;
        ProgramBuilder p;
        p.branch(c.op, "taken").op(Op::Brk).label("taken").op(Op::Brk);
        m.load(p);
        m.core.s.psw = c.psw;
        m.runToBreak();
        EXPECT_EQ(m.core.stopPc, c.taken ? 0x104 : 0x102)
            << u8::form(c.op).mnemonic << " psw " << int(c.psw);
    }
}

TEST(Branch, RelativeReachBothWaysAndRegisterTargets) {
    FlatMachine m;
    ProgramBuilder p;
    p.branch(Op::Bal, "forward").label("back").op(Op::MovRI, 1, 1).op(Op::Brk);
    for (int i = 0; i < 120; ++i) p.op(Op::Nop);
    p.label("forward").op(Op::MovRI, 0, 1).branch(Op::Bal, "back");
    m.load(p);
    m.runToBreak();
    EXPECT_EQ(m.core.s.r[0], 1);
    EXPECT_EQ(m.core.s.r[1], 1);

    // BL ERn leaves the return address in LR; RT goes back; B ERn ignores bit 0.
    ProgramBuilder q;
    q.op(Op::MovRI, 2, 0x01).op(Op::MovRI, 3, 0x03);  // ER2 = 0301h
    q.op(Op::BlER, 2).op(Op::Brk);
    ProgramBuilder sub(0x300);
    sub.op(Op::MovRI, 4, 0x44).op(Op::Rt);
    m.flat.putCode(0x300, sub.bytes());
    m.load(q);
    m.runToBreak();
    EXPECT_EQ(m.core.s.r[4], 0x44);
    EXPECT_EQ(m.core.stopPc, 0x106);
    EXPECT_EQ(m.core.s.lr, 0x106);
}

class Exceptions : public ::testing::Test {
  protected:
    // Handlers: maskable at 0x400 (vector 0x0A), NMI at 0x500 (0x08),
    // BRK at 0x600 (0x04), SWI #3 at 0x700 (0x86). Each marks a register.
    void SetUp() override {
        m.core.options.breakStops = false;
        m.flat.putCodeWord(0x0A, 0x400);
        m.flat.putCodeWord(0x08, 0x500);
        m.flat.putCodeWord(0x04, 0x600);
        m.flat.putCodeWord(0x86, 0x700);
        put(0x400, ProgramBuilder(0x400).op(Op::AddRI, 8, 1).op(Op::Rti));
        put(0x500, ProgramBuilder(0x500).op(Op::AddRI, 9, 1).op(Op::Rti));
        put(0x700, ProgramBuilder(0x700).op(Op::AddRI, 10, 1).op(Op::Rti));
    }
    void put(uint32_t at, const ProgramBuilder& p) { m.flat.putCode(at, p.bytes()); }
    // Runs the loaded program for `n` instructions.
    void step(uint64_t n) { m.core.run(n); }

    FlatMachine m;
};

TEST_F(Exceptions, MaskableWaitsForMieAndReturnsThroughRti) {
    ProgramBuilder p;
    p.label("loop").op(Op::Nop).op(Op::Nop).op(Op::Ei).label("spin").branch(Op::Bal, "spin");
    m.load(p);
    m.core.s.psw = C;
    m.flat.raise(0x0A, false);
    step(2);  // two NOPs: MIE is 0, nothing taken
    EXPECT_EQ(m.core.s.r[8], 0);
    EXPECT_EQ(m.core.s.pc, 0x104);
    step(1);  // EI; the request is taken before the next instruction
    step(1);  // first instruction of the handler
    EXPECT_EQ(m.core.s.r[8], 1);
    EXPECT_EQ(m.core.s.elevel(), 1u);
    EXPECT_FALSE(m.core.s.psw & kPswMIE);
    EXPECT_EQ(m.core.s.elr[1], 0x106);
    EXPECT_EQ(m.core.s.epsw[1], C | kPswMIE);
    step(1);  // RTI
    EXPECT_EQ(m.core.s.pc, 0x106);
    EXPECT_EQ(m.core.s.psw, C | kPswMIE);
}

TEST_F(Exceptions, NestedHandlerSavesItsStateAndReenables) {
    // A nestable handler: PUSH ELR, EPSW; EI; ...; POP PSW, PC.
    put(0x400, ProgramBuilder(0x400)
                   .op(Op::PushList, u8::kListElrPc | u8::kListEpswPsw)
                   .op(Op::Ei)
                   .op(Op::AddRI, 8, 1)
                   .op(Op::PopList, u8::kListEpswPsw | u8::kListElrPc));
    ProgramBuilder p;
    p.label("spin").branch(Op::Bal, "spin");
    m.load(p);
    m.core.s.psw = kPswMIE;
    m.flat.raise(0x0A, false);
    step(3);  // into the handler: PUSH, EI
    m.flat.raise(0x0A, false);
    step(1);  // nested entry, then its PUSH
    EXPECT_EQ(m.core.s.elevel(), 1u);
    step(20);
    EXPECT_EQ(m.core.s.r[8], 2);
    EXPECT_EQ(m.core.s.psw, kPswMIE);  // back at level 0, interrupts on
    EXPECT_EQ(m.core.s.sp, 0x8000);
    EXPECT_EQ(m.core.s.pc, 0x100);
}

TEST_F(Exceptions, NmiIgnoresMieButNotLevelTwo) {
    ProgramBuilder p;
    p.label("spin").branch(Op::Bal, "spin");
    m.load(p);
    m.flat.raise(0x08, true);
    step(1);  // taken with MIE 0: entry and the handler's first instruction
    EXPECT_EQ(m.core.s.r[9], 1);
    EXPECT_EQ(m.core.s.elevel(), 2u);
    m.flat.raise(0x08, true);
    step(1);  // RTI: a second NMI waits while at level 2
    EXPECT_EQ(m.core.s.elevel(), 0u);
    EXPECT_EQ(m.core.s.r[9], 1);
    step(1);
    EXPECT_EQ(m.core.s.r[9], 2);
}

TEST_F(Exceptions, SwiAndBrkEnterTheirLevels) {
    ProgramBuilder p;
    p.op(Op::Swi, 3).op(Op::Brk).op(Op::Nop);
    // BRK handler: level 2; a BRK there resets.
    put(0x600, ProgramBuilder(0x600).op(Op::AddRI, 11, 1).op(Op::Brk));
    m.load(p);
    m.core.s.psw = kPswMIE;
    step(2);  // SWI, handler's ADD
    EXPECT_EQ(m.core.s.r[10], 1);
    EXPECT_EQ(m.core.s.elevel(), 1u);
    EXPECT_EQ(m.core.s.elr[1], 0x102);
    step(1);  // RTI
    EXPECT_EQ(m.core.s.psw, kPswMIE);
    step(2);  // BRK at level 0, handler's ADD
    EXPECT_EQ(m.core.s.r[11], 1);
    EXPECT_EQ(m.core.s.elevel(), 2u);
    EXPECT_TRUE(m.core.s.psw & kPswMIE);  // BRK entry leaves MIE
    EXPECT_EQ(m.core.s.elr[2], 0x104);
    m.core.s.sp = 0x1234;
    step(1);  // BRK at level 2: reset
    EXPECT_EQ(m.core.s.pc, 0x100);
    EXPECT_EQ(m.core.s.sp, 0x8000);
    EXPECT_EQ(m.core.s.psw, 0);
    EXPECT_EQ(m.core.s.r[11], 0);
}

// SWI saves the flags into EPSW1 as the running core keeps them; every way
// of reading EPSW1 afterwards, within the same run, sees them whole.
TEST_F(Exceptions, SwiFlagsReachEveryReaderOfEpsw) {
    constexpr uint8_t kSaved = C | Z | OV | kPswMIE;  // 80h + 80h, with MIE
    constexpr uint8_t kInHandler = C | Z | OV | 1;    // level 1, flags kept
    struct Case {
        const char* what;
        ProgramBuilder handler;
        uint64_t steps;  // from the SWI on
        uint8_t r1;      // R1 afterwards
        uint8_t epsw1;   // EPSW1 afterwards
        uint8_t psw;     // PSW afterwards
    } cases[] = {
        {"MOV R1, EPSW", std::move(ProgramBuilder(0x700).op(Op::MovREpsw, 1)), 2, kSaved, kSaved,
         kInHandler},
        {"PUSH EPSW, POP R1",
         std::move(ProgramBuilder(0x700).op(Op::PushList, u8::kListEpswPsw).op(Op::PopR, 1)), 3,
         kSaved, kSaved, kInHandler},
        {"the run ends in the handler", std::move(ProgramBuilder(0x700).op(Op::Nop)), 2, 0, kSaved,
         kInHandler},
        {"other flags, then RTI",
         std::move(ProgramBuilder(0x700).op(Op::MovRI, 1, 0x81).op(Op::Rti)), 3, 0x81, kSaved,
         kSaved},
        {"MOV EPSW, R1, then RTI",
         std::move(ProgramBuilder(0x700).op(Op::MovRI, 1, S).op(Op::MovEpswR, 0, 1).op(Op::Rti)), 4,
         S, S, S},
    };
    for (Case& c : cases) {
        Exceptions::SetUp();
        m.core.reset();
        put(0x700, c.handler);
        ProgramBuilder p;
        p.op(Op::MovRI, 0, 0x80).op(Op::AddRR, 0, 0).op(Op::Swi, 3).op(Op::Nop);
        m.load(p);
        m.core.s.psw = kPswMIE;
        m.core.run(2 + c.steps);  // one run: MOV, ADD, then SWI and the rest
        EXPECT_EQ(m.core.s.r[1], c.r1) << c.what;
        EXPECT_EQ(m.core.s.epsw[1], c.epsw1) << c.what;
        EXPECT_EQ(m.core.s.psw, c.psw) << c.what;
    }
}

TEST(Reset, LoadsSpAndPcFromTheVectors) {
    FlatMachine m;
    m.flat.putCodeWord(0, 0x9001);  // odd SP: bit 0 is dropped
    m.flat.putCodeWord(2, 0x1234);
    m.core.s.r[3] = 7;
    m.core.s.psw = 0xFF;
    m.core.s.dsr = 5;
    m.core.reset();
    EXPECT_EQ(m.core.s.sp, 0x9000);
    EXPECT_EQ(m.core.s.pc, 0x1234);
    EXPECT_EQ(m.core.s.psw, 0);
    EXPECT_EQ(m.core.s.dsr, 0);
    EXPECT_EQ(m.core.s.r[3], 0);
}

TEST(Undefined, StopsOnTheWordAndStaysStopped) {
    for (uint16_t word : {0xCF00, 0xE700, 0xFE6F, 0x830F /* EXTBW fields disagree */,
                          0xF08E /* empty POP list */, 0xA00E /* coprocessor */}) {
        FlatMachine m;
        ProgramBuilder p;
        p.op(Op::Nop).word(word).op(Op::Nop);
        m.load(p);
        EXPECT_EQ(m.core.run(100), 2u) << std::hex << word;
        EXPECT_EQ(m.core.stopCause, StopCause::Undefined) << std::hex << word;
        EXPECT_EQ(m.core.stopPc, 0x102);
        EXPECT_EQ(m.core.run(100), 0u);
        m.core.reset();
        EXPECT_FALSE(m.core.halted());
    }
}

}  // namespace
}  // namespace kv::simu8
