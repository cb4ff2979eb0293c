// The core runs from a decoded copy of code memory. These tests hold it to
// the instruction table (every form it decodes has a handler) and to code
// memory as it stands: words the host writes between runs are decoded
// again, and offsets wrap within the segment for two-word forms, straight-on
// execution and relative branches at the segment's ends.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "simu8/Machine.h"
#include "tests/simu8/FlatBus.h"

namespace kv::simu8 {
namespace {

using u8::Op;

// The chip has no coprocessor: these forms decode but run as undefined.
bool coprocessorForm(const u8::InstructionForm* f) {
    return f && f->op >= Op::MovCRR && f->op <= Op::MovEaIncCQR;
}

// Every first word, alone and behind a #seg: prefix, runs exactly when the
// table decodes it to a form the chip has. A word that decodes to a form
// without a handler would stop the core as undefined.
TEST(Decoding, EveryDecodedFormHasItsHandler) {
    FlatMachine m;
    for (const bool prefixed : {false, true}) {
        for (uint32_t w = 0; w < 0x10000; ++w) {
            const auto word = static_cast<uint16_t>(w);
            uint32_t at = 0x100;
            if (prefixed) {
                m.flat.putCodeWord(at, 0xE301);  // DSR = 1
                at += 2;
            }
            m.flat.putCodeWord(at, word);
            m.flat.putCodeWord(at + 2, 0x0000);  // a second word: MOV R0, #0
            m.core.reset();
            m.core.s.sp = 0x8000;
            const uint64_t ran = m.core.run(1);
            const u8::InstructionForm* form = u8::decode(word);
            const bool defined = form && !coprocessorForm(form);
            ASSERT_EQ(m.core.stopCause == StopCause::Undefined, !defined)
                << std::hex << "word " << w << (prefixed ? " after a prefix" : "");
            ASSERT_EQ(ran, 1u) << std::hex << "word " << w;
        }
    }
}

// A machine on the chip in the large model whose BRK stops it.
class CodeMemory : public ::testing::Test {
  protected:
    void SetUp() override {
        m.core.options.breakStops = true;
        code16(0, 0xF000);  // SP
        code16(2, 0x0100);  // reset
    }
    void code16(uint32_t a, uint16_t w) {
        ASSERT_TRUE(m.chip.writeCode(a, static_cast<uint8_t>(w)));
        ASSERT_TRUE(m.chip.writeCode(a + 1, static_cast<uint8_t>(w >> 8)));
    }
    void codeWords(uint32_t a, std::initializer_list<uint16_t> words) {
        for (uint16_t w : words) {
            code16(a, w);
            a += 2;
        }
    }
    RunResult run(uint64_t budget) {
        uint64_t executed = 0;
        return m.run(budget, executed);
    }
    uint32_t stopAddress() const {
        return static_cast<uint32_t>(m.core.s.csr) << 16 | m.core.stopPc;
    }

    Machine m;
};

TEST_F(CodeMemory, WordsWrittenBetweenRunsAreDecodedAgain) {
    codeWords(0x100, {0x0001, 0xCEFE});  // loop: MOV R0, #1; BAL loop
    m.reset();
    run(100);
    EXPECT_EQ(m.core.s.r[0], 1);

    code16(0x100, 0x0002);  // MOV R0, #2
    run(100);
    EXPECT_EQ(m.core.s.r[0], 2);

    // The default code reaches only bytes the host never wrote: make the
    // loop fall through into a word that only the default fills.
    code16(0x102, 0x0000);          // MOV R0, #0 in place of the BAL
    m.chip.setDefaultCode(0x1055);  // ADD R0, #55h
    codeWords(0x106, {0xFFFF});     // BRK
    m.reset();
    run(100);
    EXPECT_EQ(m.core.stopCause, StopCause::Break);
    EXPECT_EQ(m.core.s.r[0], 0x55);
    m.chip.setDefaultCode(0x1066);  // ADD R0, #66h
    m.reset();
    run(100);
    EXPECT_EQ(m.core.s.r[0], 0x66);
}

// A prefix runs the word after it as one instruction with it; rewriting that
// word between runs is seen as well.
TEST_F(CodeMemory, TheWordAfterAPrefixIsDecodedAgain) {
    codeWords(0x100, {0x0200, 0x03D0,  // loop: ER2 = D000h
                      0xE300, 0x9120,  // L R1, 0:[ER2]
                      0xCEFB});        // BAL loop
    ASSERT_TRUE(m.chip.poke(0xD000, 0x5A));
    m.reset();
    run(4);
    EXPECT_EQ(m.core.s.r[1], 0x5A);

    code16(0x106, 0x0177);  // MOV R1, #77h
    run(4);
    EXPECT_EQ(m.core.s.r[1], 0x77);
}

// L R1, Dadr at 1:FFFEh takes its address from 1:0000h, and the next
// instruction is at 1:0002h. Rewriting the word at 1:0000h between runs
// changes the address of the load decoded at the other end of the segment.
TEST_F(CodeMemory, TwoWordFormAtTheSegmentsEndWrapsAndFollowsItsSecondWord) {
    codeWords(0x100, {0xF100, 0xFFFE});  // loop: B 1:FFFEh
    codeWords(0x1FFFE, {0x9110});        // L R1, ...
    codeWords(0x10000, {0xD010});        // ... D010h
    codeWords(0x10002, {0xF000, 0x0100,  // B 0:0100h
                        0xFFFF});        // BRK, should the load run on past it
    ASSERT_TRUE(m.chip.poke(0xD010, 0x11));
    ASSERT_TRUE(m.chip.poke(0xD020, 0x22));
    m.reset();
    run(101);  // ends on the load
    EXPECT_EQ(m.core.s.r[1], 0x11);

    code16(0x10000, 0xD020);
    run(101);
    EXPECT_EQ(m.core.s.r[1], 0x22);
    EXPECT_FALSE(m.core.halted());
}

// A prefix at 1:FFFEh runs with the word at 1:0000h as one instruction, and
// the run goes on in 1:0000h's block, which the prefix's block does not
// hold: a budget that ends inside it still stops the run where it ends.
TEST_F(CodeMemory, APrefixAtTheSegmentsEndKeepsToTheBudget) {
    codeWords(0x100, {0xF100, 0xFFFC});  // B 1:FFFCh
    codeWords(0x1FFFC, {0x1201,          // ADD R2, #1
                        0xE300});        // #0: (before an instruction without memory operand)
    codeWords(0x10000, {0x1301, 0x1301, 0x1301, 0x1301,  // ADD R3, #1 (x4)
                        0xFFFF});                        // BRK
    // Steps after the branch: the ADD R2, the pair, then one ADD R3 each.
    for (const uint64_t budget : {1, 2, 3}) {
        m.reset();
        uint64_t total = 0;
        while (!m.core.halted()) {
            uint64_t executed = 0;
            m.run(budget, executed);
            ASSERT_LE(executed, budget) << "budget " << budget << " after " << total;
            total += executed;
            ASSERT_LE(total, 7u) << "budget " << budget;
            const uint64_t addsR3 = total < 3 ? 0 : std::min<uint64_t>(total - 2, 4);
            EXPECT_EQ(m.core.s.r[3], addsR3) << "budget " << budget << " after " << total;
        }
        EXPECT_EQ(stopAddress(), 0x10008u) << "budget " << budget;
    }
}

// BAL from 1:0006h back over the segment's start to 1:FFFEh, which runs on
// into 1:0000h: a loop across the edge, three times round.
TEST_F(CodeMemory, BranchesAndStraightRunsWrapAtTheSegmentsStart) {
    codeWords(0x100, {0xF100, 0x0000});  // B 1:0000h
    codeWords(0x10000, {0x1301,          // ADD R3, #1
                        0x7303,          // CMP R3, #3
                        0xC901,          // BEQ +1 (to 1:0008h)
                        0xCEFB,          // BAL -5 (to 1:FFFEh)
                        0xFFFF});        // BRK
    codeWords(0x1FFFE, {0x1201});        // ADD R2, #1
    m.reset();
    run(1000);
    EXPECT_EQ(m.core.stopCause, StopCause::Break);
    EXPECT_EQ(stopAddress(), 0x10008u);
    EXPECT_EQ(m.core.s.r[3], 3);
    EXPECT_EQ(m.core.s.r[2], 2);
}

// Each handler jumps into the next as its last act, so a run of any length
// takes the same stack. A handler that called the next one instead would
// add a frame per instruction and overflow this small stack long before
// the end (the test would crash).
TEST(Decoding, LongRunsTakeNoMoreStack) {
    auto m = std::make_unique<FlatMachine>();
    ProgramBuilder p;
    p.op(Op::MovRI, 2, 0x00).op(Op::MovRI, 3, 0x20);  // ER2 = 2000h
    p.label("loop");
    p.op(Op::AddRR, 0, 1).op(Op::SubRR, 1, 3).op(Op::CmpRI, 0, 7).op(Op::AddERI, 2, 1);
    p.op(Op::AndRI, 3, 0x2F).op(Op::Mul, 4, 0).op(Op::Div, 4, 1).op(Op::Daa, 5);
    p.op2(Op::LRDisp16, 6, 2, 0x10).op2(Op::StRDisp16, 6, 2, 0x20).op(Op::SllRI, 7, 1);
    p.op2(Op::LeaDadr, 0, 0, 0x4000).op(Op::StQREaInc, 8).op(Op::LXREa, 8);
    p.word(0xE320).op(Op::LRInd, 9, 2);   // 20h:[ER2]: beyond the flat RAM, the device
    p.word(0xE301).op(Op::AddRI, 13, 1);  // a prefix the next word does not take
    p.op(Op::Swi, 1);                     // into its handler and back through RTI
    // BL 1:0000h, into another segment and back.
    p.word(static_cast<uint16_t>(u8::form(Op::BlCadr).pattern | 0x100)).word(0x0000);
    p.far(Op::BlCadr, "sub").branch(Op::Bne, "loop").branch(Op::Bal, "loop");
    p.label("sub").op(Op::PushList, u8::kListLr).op(Op::PushER, 4).op(Op::PopER, 4);
    p.op(Op::PopList, u8::kListElrPc);
    p.label("swi").op(Op::AddRI, 14, 1).op(Op::Rti);
    m->flat.putCode(0x10000, ProgramBuilder(0x10000).op(Op::AddRI, 12, 1).op(Op::Rt).bytes());
    m->flat.putCodeWord(0x82, static_cast<uint16_t>(p.address("swi")));
    m->load(p);

    uint64_t ran = 0;
    auto body = [](void* arg) -> void* {
        auto* run = static_cast<std::pair<FlatMachine*, uint64_t*>*>(arg);
        *run->second = run->first->core.run(3'000'000);
        return nullptr;
    };
    std::pair<FlatMachine*, uint64_t*> arg{m.get(), &ran};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 64 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, body, &arg), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(ran, 3'000'000u);
    EXPECT_FALSE(m->core.halted());
    fprintf(stderr, "DBG %d %d %d %d\n", m->core.s.r[13], m->core.s.r[14], m->core.s.r[12],
            m->core.s.elevel());
}

}  // namespace
}  // namespace kv::simu8

namespace kv::simu8 {
namespace {

using u8::Op;

// The budget is charged a block at a time, yet a run stops after exactly
// the instructions it was given: inside a block, at its end, across a long
// straight run that the decoder cuts into blocks, and with a prefix and its
// instruction counting as one. Each budget is run twice in a row, the second
// time starting where the first stopped.
TEST(Budget, ARunStopsAfterExactlyItsBudget) {
    FlatMachine m;
    ProgramBuilder p;
    p.label("loop");
    for (int i = 0; i < 150; ++i) p.op(Op::AddRI, 0, 1);  // R0 counts the straight run
    p.op(Op::MovRI, 2, 0x00).op(Op::MovRI, 3, 0x20);      // ER2 = 2000h
    p.word(0xE300).op(Op::LRInd, 4, 2);                   // L R4, 0:[ER2]
    p.op(Op::AddRI, 1, 1);                                // R1 counts the rounds
    p.far(Op::BCadr, "loop");
    m.load(p);
    constexpr uint64_t kRound = 150 + 2 + 1 + 1 + 1;  // the prefixed load counts once
    // Budgets that end inside the first block, on a cut, past it, on the
    // prefixed load, on the branch, and several rounds.
    const uint64_t budgets[] = {1, 2, 63, 64, 65, 66, 129, 150, 152, 153, 154, 155, 156, 1000};
    for (const uint64_t budget : budgets) {
        m.core.reset();
        m.core.s.sp = 0x8000;
        for (int half = 1; half <= 2; ++half) {
            ASSERT_EQ(m.core.run(budget), budget) << "budget " << budget << " run " << half;
            const uint64_t done = budget * static_cast<uint64_t>(half);
            const uint64_t rounds = done / kRound, inRound = done % kRound;
            EXPECT_EQ(m.core.s.r[1], static_cast<uint8_t>(rounds + (inRound >= 154 ? 1 : 0)))
                << "budget " << budget << " run " << half;
            EXPECT_EQ(m.core.s.r[0],
                      static_cast<uint8_t>(rounds * 150 + std::min<uint64_t>(inRound, 150)))
                << "budget " << budget << " run " << half;
        }
    }
}

}  // namespace
}  // namespace kv::simu8
