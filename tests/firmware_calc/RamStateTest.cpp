// The calculator's kept state in RAM: sealed by a signature and a checksum,
// trusted across resets and restored snapshots only while both hold.
#include <gtest/gtest.h>

#include "tests/firmware_calc/FirmwareRam.h"
#include "tests/firmware_calc/StartedMachine.h"

namespace kv::firmware {
namespace {

using namespace ram;

using RamState = StartedMachine<>;

TEST_F(RamState, ColdStartOnBlankRamSealsAFreshState) {
    EXPECT_TRUE(IsSealed(m));
    EXPECT_EQ(m.Peek(kAnsFirstDigit), 0);
    EXPECT_EQ(m.Peek(kHistoryCount), 0);
    EXPECT_NE(m.Peek(0xF050), 0);  // later resets are warm
}

TEST_F(RamState, ResultsAndHistorySurviveAReset) {
    Type("D4 ADD D3 EQ");
    EXPECT_TRUE(IsSealed(m));
    m.Reset(false);
    ASSERT_TRUE(m.RunToKeyWait());
    EXPECT_EQ(m.Peek(kAnsFirstDigit), 7);
    EXPECT_EQ(m.Peek(kHistoryCount), 1);
}

TEST_F(RamState, RestoredRamIsKeptOnAColdStart) {
    Type("D8 MUL D8 EQ");
    FirmwareMachine other;
    for (uint32_t a = 0xD000; a < 0xF000; ++a) other.Poke(a, m.Peek(a));
    other.Reset(true);
    ASSERT_TRUE(other.RunToKeyWait());
    EXPECT_EQ(other.Peek(kAnsFirstDigit), 6);  // 64
    EXPECT_EQ(other.Peek(kAnsFirstDigit + 1), 4);
}

TEST_F(RamState, DamagedStateIsRebuiltEmpty) {
    Type("D9 EQ");
    struct Damage {
        uint32_t address;
        uint8_t flip;  // bits turned over
    };
    for (Damage d : {Damage{0xD100, 0x55}, Damage{kSignature, 0x20}, Damage{kChecksum, 0x01}}) {
        SCOPED_TRACE(d.address);
        FirmwareMachine copy;
        for (uint32_t a = 0xD000; a < 0xF000; ++a) copy.Poke(a, m.Peek(a));
        copy.Poke(d.address, static_cast<uint8_t>(copy.Peek(d.address) ^ d.flip));
        copy.Reset(false);
        ASSERT_TRUE(copy.RunToKeyWait());
        EXPECT_TRUE(IsSealed(copy));
        EXPECT_EQ(copy.Peek(kAnsFirstDigit), 0);
        EXPECT_EQ(copy.Peek(kHistoryCount), 0);
    }
}

// A restarted machine, as the fuzz target reuses one, must be a new one:
// nothing of the keys before it may show in what it runs or holds.
TEST_F(RamState, ARestartedMachineRunsLikeANewOne) {
    Type("D4 ADD D3 EQ");
    m.Restart();
    FirmwareMachine fresh;
    m.Reset(true);
    fresh.Reset(true);
    EXPECT_EQ(m.RunToKeyWait(), fresh.RunToKeyWait());
    for (const char* key : {"D9", "MUL", "D7", "EQ"})
        EXPECT_EQ(m.Press(key), fresh.Press(key)) << key;
    EXPECT_EQ(m.TotalInstructions(), fresh.TotalInstructions());
    EXPECT_EQ(m.Services(), fresh.Services());
    for (uint32_t a = 0xD000; a < 0x90000; ++a)
        ASSERT_EQ(m.Peek(a), fresh.Peek(a)) << std::hex << "data byte " << a;
}

}  // namespace
}  // namespace kv::firmware
