// Results and flags of the arithmetic, logic, shift and adjust instructions.
#include <gtest/gtest.h>

#include "tests/simu8/FlatBus.h"

namespace kv::simu8 {
namespace {

constexpr uint8_t C = kPswC, Z = kPswZ, S = kPswS, OV = kPswOV, HC = kPswHC, MIE = kPswMIE;

// One instruction on R0, R1, R2 (and R15 for the wrap of SLLC R0) with a
// given PSW, then the registers and PSW after it.
struct AluCase {
    const char* name;
    uint16_t word;
    uint8_t r0, r1, r2, r15, psw;
    uint8_t e0, e1, e2, epsw;
};

std::string caseName(const ::testing::TestParamInfo<AluCase>& info) { return info.param.name; }

class AluTable : public ::testing::TestWithParam<AluCase> {};

TEST_P(AluTable, ResultAndFlags) {
    const AluCase& c = GetParam();
    FlatMachine m;
    m.flat.putCodeWord(0x100, c.word);
    m.flat.putCodeWord(0x102, 0xFFFF);  // BRK
    m.core.reset();
    m.core.s.r[0] = c.r0;
    m.core.s.r[1] = c.r1;
    m.core.s.r[2] = c.r2;
    m.core.s.r[15] = c.r15;
    m.core.s.psw = c.psw;
    m.runToBreak();
    EXPECT_EQ(m.core.stopCause, StopCause::Break);
    EXPECT_EQ(m.core.s.r[0], c.e0);
    EXPECT_EQ(m.core.s.r[1], c.e1);
    EXPECT_EQ(m.core.s.r[2], c.e2);
    EXPECT_EQ(m.core.s.psw, c.epsw) << std::hex << "psw " << int(m.core.s.psw);
}

// Words: ADD R0,R1 8011; ADDC 8016; SUB 8018; SUBC 8019; CMP 8017; CMPC 8015;
// AND 8012; ADD R0,#80h 1080; MOV R0,#80h 0080.
INSTANTIATE_TEST_SUITE_P(
    ByteArithmetic, AluTable,
    ::testing::Values(
        AluCase{"add_overflow", 0x8011, 0x7F, 0x01, 0, 0, MIE, 0x80, 0x01, 0, MIE | S | OV | HC},
        AluCase{"add_wraps_to_zero", 0x8011, 0xFF, 0x01, 0, 0, 0, 0x00, 0x01, 0, C | Z | HC},
        AluCase{"add_plain", 0x8011, 0x12, 0x34, 0, 0, C | Z, 0x46, 0x34, 0, 0},
        AluCase{"add_imm_carry_overflow", 0x1080, 0x80, 0, 0, 0, 0, 0x00, 0, 0, C | Z | OV},
        AluCase{"addc_zero_keeps_z", 0x8016, 0xFF, 0x00, 0, 0, C | Z, 0x00, 0x00, 0, C | Z | HC},
        AluCase{"addc_zero_without_z", 0x8016, 0xFF, 0x00, 0, 0, C, 0x00, 0x00, 0, C | HC},
        AluCase{"addc_nonzero_clears_z", 0x8016, 0x01, 0x01, 0, 0, Z, 0x02, 0x01, 0, 0},
        AluCase{"sub_borrow", 0x8018, 0x00, 0x01, 0, 0, 0, 0xFF, 0x01, 0, C | S | HC},
        AluCase{"sub_overflow", 0x8018, 0x80, 0x01, 0, 0, 0, 0x7F, 0x01, 0, OV | HC},
        AluCase{"sub_equal", 0x8018, 0x35, 0x35, 0, 0, 0, 0x00, 0x35, 0, Z},
        AluCase{"subc_zero_keeps_z", 0x8019, 0x10, 0x0F, 0, 0, C | Z, 0x00, 0x0F, 0, Z | HC},
        AluCase{"subc_zero_without_z", 0x8019, 0x10, 0x0F, 0, 0, C, 0x00, 0x0F, 0, HC},
        AluCase{"cmp_less_keeps_operand", 0x8017, 0x05, 0x07, 0, 0, 0, 0x05, 0x07, 0, C | S | HC},
        AluCase{"cmpc_equal_keeps_z", 0x8015, 0x07, 0x07, 0, 0, Z, 0x07, 0x07, 0, Z},
        AluCase{"cmpc_equal_without_z", 0x8015, 0x07, 0x07, 0, 0, 0, 0x07, 0x07, 0, 0},
        AluCase{"and_keeps_c_ov_hc", 0x8012, 0xF0, 0x0F, 0, 0, C | OV | HC, 0x00, 0x0F, 0,
                C | Z | OV | HC},
        AluCase{"mov_imm_sets_s_only", 0x0080, 0x00, 0, 0, 0, C | Z, 0x80, 0, 0, C | S},
        AluCase{"neg_one", 0x805F, 0x01, 0, 0, 0, 0, 0xFF, 0, 0, C | S | HC},
        AluCase{"neg_min", 0x805F, 0x80, 0, 0, 0, 0, 0x80, 0, 0, C | S | OV},
        AluCase{"neg_zero", 0x805F, 0x00, 0, 0, 0, C, 0x00, 0, 0, Z}),
    caseName);

// SLL R0,#3 903A; SRL R0,#1 901C; SRA R0,#2 902E; SLLC R1,#4 914B;
// SRLC R0,#4 904D; SLL R0,#0 900A; SLL R0,R2 802A; SLLC R0,#1 901B.
INSTANTIATE_TEST_SUITE_P(
    Shifts, AluTable,
    ::testing::Values(
        AluCase{"sll_only_c_changes", 0x903A, 0x31, 0, 0, 0, Z | S, 0x88, 0, 0, C | Z | S},
        AluCase{"srl", 0x901C, 0x03, 0, 0, 0, 0, 0x01, 0, 0, C},
        AluCase{"sra_replicates_sign", 0x902E, 0x81, 0, 0, 0, C, 0xE0, 0, 0, 0},
        AluCase{"sllc_takes_lower_register", 0x914B, 0xAB, 0x12, 0, 0, 0, 0xAB, 0x2A, 0, C},
        AluCase{"srlc_takes_higher_register", 0x904D, 0x12, 0xAB, 0, 0, C, 0xB1, 0xAB, 0, 0},
        AluCase{"count_zero_changes_nothing", 0x900A, 0x81, 0, 0, 0, C, 0x81, 0, 0, C},
        AluCase{"register_count_uses_low_bits", 0x802A, 0x81, 0, 0x09, 0, 0, 0x02, 0, 0x09, C},
        AluCase{"sllc_r0_wraps_to_r15", 0x901B, 0x00, 0, 0, 0x80, 0, 0x01, 0, 0, 0}),
    caseName);

// MUL ER0,R2 F024; MUL ER0,R1 F014; DIV ER0,R2 F029; EXTBW ER0 810F.
INSTANTIATE_TEST_SUITE_P(
    MulDivExtend, AluTable,
    ::testing::Values(
        AluCase{"mul", 0xF024, 0x10, 0x77, 0x10, 0, 0, 0x00, 0x01, 0x10, 0},
        AluCase{"mul_zero_sets_z_only", 0xF024, 0x00, 0x77, 0x10, 0, C | S, 0x00, 0x00, 0x10,
                C | Z | S},
        AluCase{"mul_overlapping_operand", 0xF014, 0x03, 0x05, 0, 0, 0, 0x0F, 0x00, 0, 0},
        AluCase{"div_quotient_and_remainder", 0xF029, 0xE8, 0x03, 7, 0, C, 0x8E, 0x00, 6, 0},
        AluCase{"div_zero_quotient", 0xF029, 0x05, 0x00, 7, 0, 0, 0x00, 0x00, 5, Z},
        AluCase{"div_by_zero", 0xF029, 0x34, 0x12, 0, 0, Z, 0xFF, 0xFF, 0x34, C},
        AluCase{"extbw_negative", 0x810F, 0x80, 0x00, 0, 0, Z, 0x80, 0xFF, 0, S},
        AluCase{"extbw_zero", 0x810F, 0x00, 0x55, 0, 0, S, 0x00, 0x00, 0, Z}),
    caseName);

// Word operations on ER0 (R1:R0) and ER2 (R3:R2 - R3 is 0 here).
// ADD ER0,ER2 F026; CMP ER0,ER2 F027; ADD ER0,#-1 E0FF; MOV ER0,#-1 E07F.
INSTANTIATE_TEST_SUITE_P(
    WordArithmetic, AluTable,
    ::testing::Values(
        AluCase{"add_half_carry_from_bit_11", 0xF026, 0xFF, 0x0F, 0x01, 0, 0, 0x00, 0x10, 0x01, HC},
        AluCase{"add_overflow", 0xF026, 0xFF, 0x7F, 0x01, 0, 0, 0x00, 0x80, 0x01, S | OV | HC},
        AluCase{"add_wraps", 0xF026, 0xFF, 0xFF, 0x01, 0, 0, 0x00, 0x00, 0x01, C | Z | HC},
        AluCase{"cmp_less", 0xF027, 0x00, 0x00, 0x01, 0, 0, 0x00, 0x00, 0x01, C | S | HC},
        AluCase{"add_imm7_sign_extended", 0xE0FF, 0x01, 0x00, 0, 0, 0, 0x00, 0x00, 0, C | Z | HC},
        AluCase{"mov_imm7_sign_extended", 0xE07F, 0x00, 0x00, 0, 0, Z | C, 0xFF, 0xFF, 0, C | S}),
    caseName);

// Decimal adjust after the add or subtract that came before it.
TEST(DecimalAdjust, CorrectsBcdSumsAndDifferences) {
    struct Case {
        uint16_t op;  // ADD R0,R1 or SUB R0,R1
        uint16_t adjust;
        uint8_t a, b, result, flags;
    } cases[] = {
        {0x8011, 0x801F, 0x19, 0x28, 0x47, 0},      // 19 + 28 = 47, half carry
        {0x8011, 0x801F, 0x99, 0x01, 0x00, C | Z},  // 99 + 1 = 100
        {0x8011, 0x801F, 0x45, 0x54, 0x99, S},      // no adjustment
        {0x8018, 0x803F, 0x42, 0x15, 0x27, 0},      // 42 - 15 = 27, half borrow
        {0x8018, 0x803F, 0x10, 0x20, 0x90, C | S},  // 10 - 20 = -10 -> 90, borrow
    };
    for (const Case& c : cases) {
        FlatMachine m;
        m.flat.putCodeWord(0x100, c.op);
        m.flat.putCodeWord(0x102, c.adjust);
        m.flat.putCodeWord(0x104, 0xFFFF);
        m.core.reset();
        m.core.s.r[0] = c.a;
        m.core.s.r[1] = c.b;
        m.runToBreak();
        EXPECT_EQ(m.core.s.r[0], c.result) << std::hex << int(c.a) << " " << int(c.b);
        EXPECT_EQ(m.core.s.psw & (C | Z | S), c.flags) << std::hex << int(c.a) << " " << int(c.b);
    }
}

// A 32-bit compare as CMP + CMPC + CMPC: Z describes the whole value.
TEST(StickyZero, ChainedCompareSeesEveryByte) {
    for (uint32_t other : {0x12345678u, 0x12345679u, 0x02345678u}) {
        ProgramBuilder p;
        using u8::Op;
        // ER0:ER2 = 12345678h, ER4:ER6 = other
        p.op(Op::MovRI, 0, 0x78)
            .op(Op::MovRI, 1, 0x56)
            .op(Op::MovRI, 2, 0x34)
            .op(Op::MovRI, 3, 0x12);
        p.op(Op::MovRI, 4, other & 0xFF).op(Op::MovRI, 5, other >> 8 & 0xFF);
        p.op(Op::MovRI, 6, other >> 16 & 0xFF).op(Op::MovRI, 7, other >> 24);
        p.op(Op::CmpERR, 0, 4).op(Op::CmpcRR, 2, 6).op(Op::CmpcRR, 3, 7).op(Op::Brk);
        FlatMachine m;
        m.load(p);
        m.runToBreak();
        EXPECT_EQ((m.core.s.psw & Z) != 0, other == 0x12345678u) << std::hex << other;
        EXPECT_EQ((m.core.s.psw & C) != 0, other > 0x12345678u) << std::hex << other;
    }
}

TEST(IncDecMemory, FlagsButCarryKept) {
    FlatMachine m;
    ProgramBuilder p;
    using u8::Op;
    p.op2(Op::LeaDadr, 0, 0, 0x2000).op(Op::IncEa).op(Op::Brk);
    m.load(p);
    m.flat.data[0x2000] = 0x7F;
    m.core.s.psw = C;
    m.runToBreak();
    EXPECT_EQ(m.flat.data[0x2000], 0x80);
    EXPECT_EQ(m.core.s.psw, C | S | OV | HC);

    ProgramBuilder q;
    q.op2(Op::LeaDadr, 0, 0, 0x2000).op(Op::DecEa).op(Op::Brk);
    m.load(q);
    m.flat.data[0x2000] = 0x01;
    m.runToBreak();
    EXPECT_EQ(m.flat.data[0x2000], 0x00);
    EXPECT_EQ(m.core.s.psw, Z);
}

}  // namespace
}  // namespace kv::simu8
