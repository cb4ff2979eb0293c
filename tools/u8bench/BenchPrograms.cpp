#include "tools/u8bench/BenchPrograms.h"

#include "simu8/testing/ProgramBuilder.h"

namespace kv::tools::u8bench {

using simu8::ProgramBuilder;
using u8::Op;

namespace {

std::vector<uint8_t> byteWordArithmetic() {
    ProgramBuilder p;
    p.op(Op::MovRI, 1, 0x35).op(Op::MovERI, 8, 0x21);
    p.label("loop");
    p.op(Op::AddRR, 0, 1).op(Op::AddcRI, 2, 3).op(Op::XorRR, 3, 0).op(Op::SubRR, 4, 3);
    p.op(Op::AddERR, 6, 0).op(Op::CmpERR, 6, 8).op(Op::AndRI, 5, 0x7F).op(Op::OrRR, 5, 1);
    p.op(Op::SllRI, 1, 1).op(Op::SrlcRI, 0, 1).op(Op::MovRR, 10, 0).op(Op::AddERI, 12, -3);
    p.branch(Op::Bal, "loop");
    return p.bytes();
}

// A packed-BCD counter of six digits and a running BCD sum.
std::vector<uint8_t> bcdArithmetic() {
    ProgramBuilder p;
    p.label("loop");
    p.op(Op::AddRI, 0, 1)
        .op(Op::Daa, 0)
        .op(Op::AddcRI, 1, 0)
        .op(Op::Daa, 1)
        .op(Op::AddcRI, 2, 0)
        .op(Op::Daa, 2);
    p.op(Op::AddRR, 4, 0).op(Op::Daa, 4).op(Op::MovRR, 6, 4).op(Op::SubRR, 6, 0).op(Op::Das, 6);
    p.branch(Op::Bal, "loop");
    return p.bytes();
}

// Copies 64 bytes of RAM word by word, and reads code segment 1 through a
// data-segment prefix on the way.
std::vector<uint8_t> memoryLoop() {
    ProgramBuilder p;
    p.label("outer");
    p.op(Op::MovRI, 2, 0x00)
        .op(Op::MovRI, 3, 0xD0)
        .op2(Op::LeaDadr, 0, 0, 0xD000)
        .op(Op::MovRI, 4, 32);
    p.label("inner");
    p.op(Op::LEREaInc, 0, 0).op2(Op::StERDisp16, 0, 2, 0x1000);
    p.word(0xE301).op(Op::LRInd, 5, 2);  // L R5, 1:[ER2]
    p.op(Op::AddERI, 2, 2).op(Op::AddRI, 4, 0xFF);
    p.branch(Op::Bne, "inner");
    p.branch(Op::Bal, "outer");
    return p.bytes();
}

// Nested calls with LR saved on the stack (large model: 4-byte slots).
std::vector<uint8_t> calls() {
    ProgramBuilder p;
    p.label("loop").far(Op::BlCadr, "outer").branch(Op::Bal, "loop");
    p.label("outer").op(Op::PushList, u8::kListLr).op(Op::PushER, 4);
    p.far(Op::BlCadr, "leaf").far(Op::BlCadr, "leaf");
    p.op(Op::PopER, 4).op(Op::PopList, u8::kListElrPc);
    p.label("leaf").op(Op::AddRI, 0, 1).op(Op::Rt);
    return p.bytes();
}

// Far calls that save LR, returns, and a software interrupt and its return,
// as the firmware's library calls and its service requests nest them.
BenchProgram callsAndInterrupts() {
    ProgramBuilder p;
    p.label("loop").far(Op::BlCadr, "outer").op(Op::Swi, 1).branch(Op::Bal, "loop");
    p.label("outer").op(Op::PushList, u8::kListLr);
    p.far(Op::BlCadr, "leaf").op(Op::PopList, u8::kListElrPc);
    p.label("leaf").op(Op::AddRI, 0, 1).op(Op::Rt);
    p.label("interrupt").op(Op::AddRI, 1, 1).op(Op::Rti);
    return {"calls_interrupts", p.bytes(), static_cast<uint16_t>(p.address("interrupt"))};
}

std::vector<uint8_t> multiplyDivide() {
    ProgramBuilder p;
    p.op(Op::MovRI, 3, 7).op(Op::MovRI, 2, 13);
    p.label("loop");
    p.op(Op::MovRI, 0, 200).op(Op::Mul, 0, 2).op(Op::Div, 0, 3).op(Op::MovRI, 3, 7);
    p.op(Op::AddRI, 2, 1).op(Op::OrRI, 2, 1);
    p.branch(Op::Bal, "loop");
    return p.bytes();
}

}  // namespace

std::vector<BenchProgram> benchPrograms() {
    return {
        {"byte_word_arithmetic", byteWordArithmetic()},
        {"bcd_daa", bcdArithmetic()},
        {"memory_loop", memoryLoop()},
        {"calls", calls()},
        {"multiply_divide", multiplyDivide()},
        callsAndInterrupts(),
    };
}

void loadProgram(simu8::Machine& m, const BenchProgram& p) {
    const uint8_t vectors[4] = {0x00, 0xF0, 0x00, 0x01};  // SP F000h, reset 0100h
    for (uint32_t i = 0; i < 4; ++i) m.chip.writeCode(i, vectors[i]);
    for (uint32_t i = 0; i < p.code.size(); ++i) m.chip.writeCode(0x100 + i, p.code[i]);
    if (p.swiVector) {
        m.chip.writeCode(0x82, static_cast<uint8_t>(p.swiVector));
        m.chip.writeCode(0x83, static_cast<uint8_t>(p.swiVector >> 8));
    }
    m.reset();
}

}  // namespace kv::tools::u8bench
