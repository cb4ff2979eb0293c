#include <gtest/gtest.h>

#include <cstring>

#include "emu/host/InterruptTable.h"
#include "simu8/InterruptController.h"

namespace kv::emu::host {

namespace {

std::uint32_t Word(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}

// Checked through the bytes the simulator reads, not the struct fields.
TEST(InterruptTable, RecordsAsTheSimulatorReadsThem) {
    auto table = MakeInterruptTable();
    ASSERT_EQ(sizeof table, 18u * 40u);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(table.data());

    struct Row {
        int index;
        const char* name;
        std::uint32_t vector, enable, enableBit, request, requestBit;
    };
    const Row rows[] = {
        {0, "WDTINT", 0x08, 0, 0, 0xF014, 0},         {1, "XI0INT", 0x0A, 0xF010, 1, 0xF014, 1},
        {5, "TM0INT", 0x12, 0xF010, 5, 0xF014, 5},    {7, "L1024SINT", 0x16, 0xF010, 7, 0xF014, 7},
        {8, "L4096SINT", 0x18, 0xF011, 0, 0xF015, 0}, {9, "L16384SINT", 0x1A, 0xF011, 1, 0xF015, 1},
        {15, "RTCINT", 0x26, 0xF011, 7, 0xF015, 7},   {17, "AL1INT", 0x2A, 0xF012, 1, 0xF016, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::uint8_t* r = bytes + 40 * row.index;
        EXPECT_EQ(Word(r + 0), row.vector);
        EXPECT_EQ(Word(r + 4), row.enable);
        EXPECT_EQ(r[8], row.enableBit);
        EXPECT_EQ(Word(r + 12), row.request);
        EXPECT_EQ(r[16], row.requestBit);
        EXPECT_STREQ(reinterpret_cast<const char*>(r + 17), row.name);
    }
    // Vectors run 0x08..0x2A in steps of 2; every name is NUL-filled to 20 bytes.
    for (int i = 0; i < 18; ++i) {
        const std::uint8_t* r = bytes + 40 * i;
        EXPECT_EQ(Word(r), 0x08u + 2u * i);
        std::size_t length = strnlen(reinterpret_cast<const char*>(r + 17), 20);
        ASSERT_LT(length, 20u);
        for (std::size_t k = length; k < 20; ++k) EXPECT_EQ(r[17 + k], 0) << "record " << i;
    }
}

// The table is written twice: the host hands it over, and the simulator
// knows the same sources as its own. Parsed the way SetInterruptTable parses
// it, the host's table must be exactly the simulator's.
TEST(InterruptTable, TheSimulatorReadsTheHostsTableAsItsOwnSources) {
    const auto table = MakeInterruptTable();
    const auto parsed = simu8::parseInterruptRecords(kInterruptSourceCount, table.data());
    ASSERT_TRUE(parsed.has_value());
    const auto own = simu8::standardInterruptSources();
    ASSERT_EQ(parsed->size(), own.size());
    for (std::size_t i = 0; i < own.size(); ++i) {
        const simu8::InterruptSource& a = (*parsed)[i];
        const simu8::InterruptSource& b = own[i];
        SCOPED_TRACE(b.name);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.vector, b.vector);
        EXPECT_EQ(a.enableAddress, b.enableAddress);
        EXPECT_EQ(a.enableBit, b.enableBit);
        EXPECT_EQ(a.requestAddress, b.requestAddress);
        EXPECT_EQ(a.requestBit, b.requestBit);
    }
}

}  // namespace

}  // namespace kv::emu::host
