#include <gtest/gtest.h>

#include <set>

#include "u8/InstructionTable.h"

namespace kv::u8 {

TEST(InstructionTable, NoWordDecodesToTwoForms) {
    for (uint32_t w = 0; w < 0x10000; ++w) {
        std::vector<Op> hits;
        for (const auto& f : kForms)
            if (matches(f, static_cast<uint16_t>(w))) hits.push_back(f.op);
        ASSERT_LE(hits.size(), 1u) << std::hex << "word " << w << " matches "
                                   << form(hits[0]).mnemonic << " and " << form(hits[1]).mnemonic;
        const InstructionForm* d = decode(static_cast<uint16_t>(w));
        if (hits.empty())
            ASSERT_EQ(d, nullptr) << std::hex << w;
        else
            ASSERT_EQ(d->op, hits[0]) << std::hex << w;
    }
}

TEST(InstructionTable, HolesAndBadRegisterFieldsAreUndefined) {
    const uint16_t holes[] = {
        0xCF00, 0xCFFF,          // condition F
        0xE700, 0xEF12,          // unused E groups
        0xED00, 0xEBFF,          // PSW OR/AND other than EI/DI/SC/RC
        0x807F,                  // 8xxF other than DAA/DAS/NEG/EXTBW
        0xFE4F, 0xFE6F, 0xFEFF,  // FExF holes
        0xF1FF,                  // Fx FF other than BRK
        0xF08E, 0xF0CE,          // empty register lists
        0x9102,                  // L ER1, [ER0]: odd word register
        0xF16E,                  // PUSH XR1
        0x830F,                  // EXTBW with disagreeing fields
        0xF102,                  // B ER0 with bits 11-8 set
    };
    for (uint16_t w : holes) EXPECT_EQ(decode(w), nullptr) << std::hex << w;
}

// Every value an operand kind accepts, placed in every form that uses the
// kind, gives a word of that form whose field reads the value back; values
// outside the range, or not a multiple of the register step, are refused.
TEST(InstructionTable, AcceptedOperandValuesStayInTheirFormAndReadBack) {
    auto firstAccepted = [](const OperandKindInfo& d) {
        return d.lo % d.step == 0 ? d.lo : d.lo + d.step - d.lo % d.step;
    };
    for (const InstructionForm& f : kForms) {
        for (int i = 0; i < f.operandCount(); ++i) {
            const OperandKind kind = f.operands[static_cast<size_t>(i)];
            const OperandKindInfo& d = operandInfo(kind);
            if (d.width == 0) continue;
            uint16_t base = f.pattern;
            if (f.operandCount() == 2) {
                const OperandKind other = f.operands[static_cast<size_t>(1 - i)];
                base |= encodeOperandField(other, firstAccepted(operandInfo(other))).value();
            }
            for (int64_t v = d.lo - 1; v <= d.hi + 1; ++v) {
                const auto bits = encodeOperandField(kind, v);
                const bool accepted = v >= d.lo && v <= d.hi && v % d.step == 0;
                ASSERT_EQ(bits.has_value(), accepted) << f.mnemonic << " operand " << i << " " << v;
                if (!accepted) continue;
                const auto w = static_cast<uint16_t>(base | *bits);
                ASSERT_EQ(decode(w), &f) << f.mnemonic << " operand " << i << " " << v;
                const int64_t readBack = d.isSigned() || v >= 0 ? v : v + (int64_t{1} << d.width);
                ASSERT_EQ(operandField(kind, w), readBack) << f.mnemonic << " operand " << i;
            }
        }
    }
}

}  // namespace kv::u8
