/*
 * Pins down three building blocks of the snapshot file with fixed expected values: the checksum,
 * the file name made from model and application, and the byte layout of the record. A change that
 * makes one of these tests fail also changes how snapshots are found or read, so files already
 * saved may no longer match.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "emu/snapshot/SnapshotFileName.h"
#include "emu/snapshot/SnapshotFormat.h"

namespace kv::emu::snapshot {
namespace {

TEST(SnapshotChecksum, VectorsAndWrapAround) {
    struct Case {
        std::vector<uint8_t> data;
        uint16_t checksum;
    };
    const Case cases[] = {
        {{}, 0x0000},
        {{0x61, 0x62, 0x63}, 0xFEDA},
        {std::vector<uint8_t>(256, 0xFF), 0x0100},  // sum 0xFF00
        {std::vector<uint8_t>(257, 0xFF), 0x0001},  // sum 0x100FF: only 16 bits count
        {std::vector<uint8_t>(514, 0x80), 0xFF00},  // sum 0x10100
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SnapshotChecksum(c.data), c.checksum) << c.data.size() << " bytes";
        // Checks the rule behind the table: data sum plus checksum is 0 in the low 16 bits. For
        // 514 bytes of 0x80, 0x10100 + 0xFF00 = 0x20000.
        const uint32_t sum = std::accumulate(c.data.begin(), c.data.end(), 0u);
        EXPECT_EQ((sum + c.checksum) & 0xFFFF, 0u);
    }
}

TEST(SnapshotFileName, HexOfLowBytesUpToTheFirstZeroLowByte) {
    const std::string model = "6b762d3737304c54";
    struct Case {
        std::u16string application;
        std::string name;
    };
    // The mapping is not one to one: A followed by U+3041 gives 4141, the same as AA.
    const Case cases[] = {
        {u"App", model + "417070.tmp"},
        {u"", model + ".tmp"},
        {u"A\u0105B", model + "41"
                              "5"
                              "42.tmp"},       // below 0x10: one digit
        {u"A\u3041", model + "4141.tmp"},      // above 0xFF: low byte only
        {u"Ab\u0100cd", model + "4162.tmp"},   // U+0100 ends the walk
        {u"\u3000App", model + ".tmp"},        // so does U+3000
        {u"a.b/c", model + "612e622f63.tmp"},  // never a path separator
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BuildSnapshotFileName(u"kv-770LT", c.application), c.name) << c.name;
    }
    // A zero low byte in the model ends the whole name, so the application adds nothing.
    EXPECT_EQ(BuildSnapshotFileName(u"k\u0100v", u"App"), "6b.tmp");
}

TEST(SnapshotRecord, LayoutWithHalfTerminatorAndOddApplicationOffset) {
    CalcRam ram;
    for (size_t i = 0; i < ram.size(); ++i) ram[i] = static_cast<uint8_t>(i * 13 + 1);
    const auto record = BuildSnapshotRecord(ram, u"kv-770LT", u"Ab\u3041");
    // 8199 is 8192 of RAM, 4 of marker, 1 for the half terminator and 2 for the full one; 16 and 6
    // are the two texts at two bytes a character.
    ASSERT_EQ(record.size(), 8199u + 16 + 6);
    ASSERT_EQ(record.size(), SnapshotRecordLength(u"kv-770LT", u"Ab\u3041"));
    EXPECT_TRUE(std::equal(ram.begin(), ram.end(), record.begin()));
    const std::vector<uint8_t> tail(record.begin() + 8192, record.end());
    // Unlike the file name, the record keeps both bytes of a character: U+3041 is stored as 41 30.
    const std::vector<uint8_t> expected = {
        0x00, 0x01, 0x00, 0x00,  // marker
        'k',  0,    'v',  0,    '-',  0,    '7',  0,    '7',
        0,    '0',  0,    'L',  0,    'T',  0,    0x00,  // half terminator
        'A',  0,    'b',  0,    0x41, 0x30, 0x00, 0x00,  // from offset 8213
    };
    EXPECT_EQ(tail, expected);
}

}  // namespace
}  // namespace kv::emu::snapshot
