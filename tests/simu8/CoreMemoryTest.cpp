// Loads and stores in every addressing mode, data-segment prefixes, and the
// stack: PUSH/POP of registers and lists, far calls and returns.
#include <gtest/gtest.h>

#include "tests/simu8/FlatBus.h"

namespace kv::simu8 {
namespace {

using u8::Op;

// Prefix words.
constexpr uint16_t seg(uint8_t s) { return static_cast<uint16_t>(0xE300 | s); }
constexpr uint16_t segReg(unsigned r) { return static_cast<uint16_t>(0x900F | r << 4); }
constexpr uint16_t kSegDsr = 0xFE9F;

class LoadStore : public ::testing::Test {
  protected:
    void SetUp() override {
        for (uint32_t s = 0; s < 4; ++s)
            for (uint32_t i = 0; i < 0x20; ++i)
                m.flat.data[s << 16 | (0x2000 + i)] = static_cast<uint8_t>(s << 5 | i);
    }
    // Value of data byte seg:2000h+i as SetUp wrote it.
    static uint8_t at(uint32_t s, uint32_t i) { return static_cast<uint8_t>(s << 5 | i); }

    FlatMachine m;
};

TEST_F(LoadStore, EveryModeReadsTheRightByte) {
    ProgramBuilder p;
    p.op(Op::MovRI, 2, 0x00).op(Op::MovRI, 3, 0x20);    // ER2 = 2000h
    p.op(Op::LRInd, 0, 2);                              // R0 = [ER2]
    p.op2(Op::LRDisp16, 1, 2, 0x0005);                  // R1 = 5[ER2]
    p.op2(Op::LRDadr, 4, 0, 0x2006);                    // R4 = 2006h
    p.op(Op::MovRI, 14, 0x08).op(Op::MovRI, 15, 0x20);  // FP = 2008h
    p.op(Op::LRFp, 5, -2);                              // R5 = -2[FP]
    p.op(Op::MovRI, 12, 0x10).op(Op::MovRI, 13, 0x20);  // BP = 2010h
    p.op(Op::LRBp, 6, 3);                               // R6 = 3[BP]
    p.op2(Op::LeaDadr, 0, 0, 0x2018);
    p.op(Op::LREaInc, 7, 0).op(Op::LREaInc, 8, 0);  // R7, R8 = [EA+] twice
    p.op(Op::Brk);
    m.load(p);
    m.runToBreak();
    const auto& r = m.core.s.r;
    EXPECT_EQ(r[0], at(0, 0));
    EXPECT_EQ(r[1], at(0, 5));
    EXPECT_EQ(r[4], at(0, 6));
    EXPECT_EQ(r[5], at(0, 6));
    EXPECT_EQ(r[6], at(0, 0x13));
    EXPECT_EQ(r[7], at(0, 0x18));
    EXPECT_EQ(r[8], at(0, 0x19));
    EXPECT_EQ(m.core.s.ea, 0x201A);
}

TEST_F(LoadStore, PrefixesChooseTheSegmentOfOneInstruction) {
    ProgramBuilder p;
    p.op(Op::MovRI, 2, 0x00).op(Op::MovRI, 3, 0x20);              // ER2 = 2000h
    p.word(seg(1)).op(Op::LRInd, 0, 2);                           // L R0, 1:[ER2]
    p.op(Op::LRInd, 1, 2);                                        // no prefix: segment 0
    p.op(Op::MovRI, 10, 3).word(segReg(10)).op(Op::LRInd, 4, 2);  // L R4, R10:[ER2]
    p.word(kSegDsr).op2(Op::LRDisp16, 5, 2, 1);                   // L R5, DSR:1[ER2] (still 3)
    p.word(seg(2)).op2(Op::StRDadr, 0, 0, 0x2100);                // ST R0, 2:2100h
    p.op(Op::Brk);
    m.load(p);
    m.runToBreak();
    const auto& r = m.core.s.r;
    EXPECT_EQ(r[0], at(1, 0));
    EXPECT_EQ(r[1], at(0, 0));
    EXPECT_EQ(r[4], at(3, 0));
    EXPECT_EQ(r[5], at(3, 1));
    EXPECT_EQ(m.flat.data[0x22100], at(1, 0));
    EXPECT_EQ(m.flat.data[0x02100], 0);
    EXPECT_EQ(m.core.s.dsr, 2);
}

// Prefixes in a row: the last one names the segment, however long the run.
TEST_F(LoadStore, TheLastOfSeveralPrefixesWins) {
    for (unsigned run : {2u, 101u}) {
        ProgramBuilder p;
        p.op(Op::MovRI, 2, 0x04).op(Op::MovRI, 3, 0x20);  // ER2 = 2004h
        p.op(Op::MovRI, 10, 1).word(segReg(10));
        for (unsigned i = 1; i < run; ++i) p.word(seg(static_cast<uint8_t>((i + 1) & 3)));
        p.word(kSegDsr).op(Op::LRInd, 0, 2).op(Op::Brk);
        m.load(p);
        m.runToBreak();
        const uint32_t last = run & 3;
        EXPECT_EQ(m.core.s.r[0], at(last, 4)) << run;
        EXPECT_EQ(m.core.s.dsr, last) << run;
    }
}

TEST_F(LoadStore, WideTransfersAndFlags) {
    ProgramBuilder p;
    p.op2(Op::LeaDadr, 0, 0, 0x2001);        // odd EA: words ignore bit 0
    p.op(Op::LEREaInc, 0, 0);                // ER0 = word[2000h]; EA = 2003h
    p.op(Op::LXREaInc, 4, 0);                // XR4 = 4 bytes from 2002h; EA = 2007h
    p.op(Op::LQREa, 8, 0);                   // QR8 = 8 bytes from 2006h
    p.word(seg(1)).op(Op::StXREaInc, 4, 0);  // ST XR4, 1:[EA+] at 1:2006h
    p.op(Op::Brk);
    m.load(p);
    m.runToBreak();
    const auto& r = m.core.s.r;
    EXPECT_EQ(m.core.s.er(0), at(0, 0) | at(0, 1) << 8);
    for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(r[4 + k], at(0, 2 + k)) << k;
    for (unsigned k = 0; k < 8; ++k) EXPECT_EQ(r[8 + k], at(0, 6 + k)) << k;
    for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(m.flat.data[0x12006 + k], at(0, 2 + k)) << k;
    EXPECT_EQ(m.core.s.ea, 0x200B);

    // Z and S describe the whole loaded value.
    struct {
        Op op;
        uint8_t bytes[8];
        uint8_t flags;
    } cases[] = {
        {Op::LEREa, {0x00, 0x80}, kPswS},
        {Op::LEREa, {0x00, 0x00}, kPswZ},
        {Op::LQREa, {0, 0, 0, 0, 0, 0, 0, 1}, 0},
        {Op::LREa, {0x80}, kPswS},
    };
    for (const auto& c : cases) {
        ProgramBuilder q;
        q.op2(Op::LeaDadr, 0, 0, 0x3000).op(c.op, c.op == Op::LQREa ? 8 : 0, 0).op(Op::Brk);
        m.load(q);
        std::copy(std::begin(c.bytes), std::end(c.bytes), &m.flat.data[0x3000]);
        m.core.s.psw = kPswZ | kPswS | kPswC;
        m.runToBreak();
        EXPECT_EQ(m.core.s.psw, c.flags | kPswC) << u8::form(c.op).mnemonic;
    }
}

TEST(Stack, RegistersTakeWholeSlotsAndComeBack) {
    FlatMachine m;
    ProgramBuilder p;
    p.op(Op::MovRI, 0, 0x11).op(Op::MovRI, 1, 0x22).op(Op::MovRI, 4, 0x44).op(Op::MovRI, 7, 0x77);
    p.op(Op::PushR, 0);   // 2 bytes
    p.op(Op::PushXR, 4);  // 4 bytes
    p.op(Op::PushER, 0);  // 2 bytes
    p.op(Op::PopER, 8).op(Op::PopXR, 12).op(Op::PopR, 2);
    p.op(Op::Brk);
    m.load(p);
    m.runToBreak();
    EXPECT_EQ(m.core.s.sp, 0x8000);
    EXPECT_EQ(m.core.s.er(8), 0x2211);
    EXPECT_EQ(m.core.s.r[12], 0x44);
    EXPECT_EQ(m.core.s.r[15], 0x77);
    EXPECT_EQ(m.core.s.r[2], 0x11);
    EXPECT_EQ(m.flat.data[0x7FFE], 0x11);  // the byte push at the old top
    EXPECT_EQ(m.flat.dataWord(0x7FF8), 0x2211);
}

// A large-model handler that saves its state, calls into segment 1 and
// returns with POP: the 4-byte code-address slots carry the segments.
TEST(Stack, ListsAndFarReturnsInTheLargeModel) {
    FlatMachine m;
    ProgramBuilder main(0x100), far(0x14000);
    main.op(Op::MovRI, 0, 0x5A).op(Op::Swi, 1).op(Op::Brk);
    far.label("callee").op(Op::PushList, u8::kListLr);
    far.op(Op::MovRI, 0, 0x77);
    far.op(Op::PopList, u8::kListElrPc);
    ProgramBuilder handler(0x200);
    handler.op(Op::PushList, u8::kListElrPc | u8::kListEpswPsw | u8::kListLr | u8::kListEa);
    handler.op2(Op::BlCadr, 1, 0, 0x4000);  // callee at 1:4000h
    handler.op(Op::PopList, u8::kListEa | u8::kListLr | u8::kListEpswPsw | u8::kListElrPc);
    m.flat.putCode(0x100, main.bytes());
    m.flat.putCode(0x200, handler.bytes());
    m.flat.putCode(0x14000, far.bytes());
    m.flat.putCodeWord(0x82, 0x200);  // SWI #1
    m.core.reset();
    m.core.s.psw = kPswC;
    m.core.s.ea = 0xEAEA;
    m.core.s.lr = 0x1234;
    m.core.s.lcsr = 3;
    m.runToBreak();

    EXPECT_EQ(m.core.stopCause, StopCause::Break);
    EXPECT_EQ(m.core.stopPc, 0x104);  // back after the SWI, in segment 0
    EXPECT_EQ(m.core.s.csr, 0);
    EXPECT_EQ(m.core.s.r[0], 0x77);  // the far callee ran
    EXPECT_EQ(m.core.s.psw, kPswC);  // POP PSW brought back ELEVEL 0
    EXPECT_EQ(m.core.s.ea, 0xEAEA);
    EXPECT_EQ(m.core.s.lr, 0x1234);
    EXPECT_EQ(m.core.s.lcsr, 3);
    EXPECT_EQ(m.core.s.sp, 0x8000);
    // Slots from the top: ELR (offset, segment), EPSW, LR (offset, segment), EA.
    EXPECT_EQ(m.flat.dataWord(0x7FFC), 0x104);
    EXPECT_EQ(m.flat.dataWord(0x7FFE), 0x0000);
    EXPECT_EQ(m.flat.data[0x7FFA], kPswC);
    EXPECT_EQ(m.flat.dataWord(0x7FF6), 0x1234);
    EXPECT_EQ(m.flat.dataWord(0x7FF8), 0x0003);
    EXPECT_EQ(m.flat.dataWord(0x7FF4), 0xEAEA);
}

TEST(Stack, SmallModelUsesTwoByteCodeAddresses) {
    FlatMachine m;
    m.core.options.largeModel = false;
    ProgramBuilder p;
    p.op2(Op::BlCadr, 1, 0, 0x0300).op(Op::Brk);  // the segment field is ignored
    ProgramBuilder callee(0x300);
    callee.op(Op::PushList, u8::kListLr).op(Op::PopList, u8::kListElrPc);
    m.flat.putCode(0x300, callee.bytes());
    m.load(p);
    m.runToBreak();
    EXPECT_EQ(m.core.stopPc, 0x104);
    EXPECT_EQ(m.core.s.csr, 0);
    EXPECT_EQ(m.core.s.sp, 0x8000);
    EXPECT_EQ(m.flat.dataWord(0x7FFE), 0x104);
}

// The same code run in one model and then the other, without a reset in
// between: the calls and returns follow the model of each run. The callee
// leaves SP below its LR slot so that the slot's size shows.
TEST(Stack, AChangeOfModelBetweenRunsIsFollowed) {
    FlatMachine m;
    ProgramBuilder p;
    p.label("loop").op2(Op::BlCadr, 0, 0, 0x0300).op(Op::Brk).branch(Op::Bal, "loop");
    ProgramBuilder callee(0x300);
    callee.op(Op::PushList, u8::kListLr).op(Op::MovERSp, 4).op(Op::PopList, u8::kListElrPc);
    m.flat.putCode(0x300, callee.bytes());
    m.load(p);
    for (const bool large : {true, false, true}) {
        m.core.options.largeModel = large;
        // On from the BRK without a reset, which would decode afresh anyway.
        m.core.stopCause = StopCause::None;
        m.core.bus.attention &= ~kAttnHalted;
        m.core.s.pc = 0x100;
        m.core.s.sp = 0x8000;
        m.runToBreak();
        EXPECT_EQ(m.core.stopPc, 0x104) << (large ? "large" : "small");
        EXPECT_EQ(m.core.s.sp, 0x8000) << (large ? "large" : "small");
        EXPECT_EQ(m.core.s.er(4), large ? 0x7FFC : 0x7FFE) << (large ? "large" : "small");
    }
}

}  // namespace
}  // namespace kv::simu8
