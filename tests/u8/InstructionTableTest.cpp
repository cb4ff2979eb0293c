#include <gtest/gtest.h>

#include <set>

#include "u8/InstructionTable.h"

using namespace u8;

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
