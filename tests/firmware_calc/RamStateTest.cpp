// The calculator's kept state in RAM: sealed by a signature and a checksum,
// trusted across resets and restored snapshots only while both hold.
#include <gtest/gtest.h>

#include <sstream>

#include "FirmwareMachine.h"

namespace firmware_calc {
namespace {

constexpr uint32_t kSignature = 0xD000;
constexpr uint32_t kChecksum = 0xD004;
constexpr uint32_t kBody = 0xD008;
constexpr uint32_t kEnd = 0xD300;
constexpr uint32_t kAnsFirstDigit = 0xD014;
constexpr uint32_t kHistoryCount = 0xD00B;

// Seeded 16-bit byte sum, written down here independently of the firmware.
uint16_t Checksum(const FirmwareMachine& m) {
    uint32_t sum = 0xA55A;
    for (uint32_t a = kBody; a < kEnd; ++a) sum += m.Peek(a);
    return static_cast<uint16_t>(sum);
}

bool Sealed(const FirmwareMachine& m) {
    return m.Peek(kSignature) == 'K' && m.Peek(kSignature + 1) == 'V' &&
           m.Peek(kSignature + 2) == '7' && m.Peek(kSignature + 3) == '7' &&
           (m.Peek(kChecksum) | m.Peek(kChecksum + 1) << 8) == Checksum(m);
}

void Type(FirmwareMachine& m, const std::string& keys) {
    std::istringstream words(keys);
    for (std::string key; words >> key;) ASSERT_TRUE(m.Press(key)) << key;
}

class RamState : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m.ok()) << "firmware image or keys.inc missing";
        m.Reset(true);
        ASSERT_TRUE(m.RunToKeyWait());
    }
    FirmwareMachine m;
};

TEST_F(RamState, ColdStartOnBlankRamSealsAFreshState) {
    EXPECT_TRUE(Sealed(m));
    EXPECT_EQ(m.Peek(kAnsFirstDigit), 0);
    EXPECT_EQ(m.Peek(kHistoryCount), 0);
    EXPECT_NE(m.Peek(0xF050), 0);  // later resets are warm
}

TEST_F(RamState, ResultsAndHistorySurviveAReset) {
    Type(m, "D4 ADD D3 EQ");
    EXPECT_TRUE(Sealed(m));
    m.Reset(false);
    ASSERT_TRUE(m.RunToKeyWait());
    EXPECT_EQ(m.Peek(kAnsFirstDigit), 7);
    EXPECT_EQ(m.Peek(kHistoryCount), 1);
}

TEST_F(RamState, RestoredRamIsKeptOnAColdStart) {
    Type(m, "D8 MUL D8 EQ");
    FirmwareMachine other;
    for (uint32_t a = 0xD000; a < 0xF000; ++a) other.Poke(a, m.Peek(a));
    other.Reset(true);
    ASSERT_TRUE(other.RunToKeyWait());
    EXPECT_EQ(other.Peek(kAnsFirstDigit), 6);  // 64
    EXPECT_EQ(other.Peek(kAnsFirstDigit + 1), 4);
}

TEST_F(RamState, DamagedStateIsRebuiltEmpty) {
    Type(m, "D9 EQ");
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
        EXPECT_TRUE(Sealed(copy));
        EXPECT_EQ(copy.Peek(kAnsFirstDigit), 0);
        EXPECT_EQ(copy.Peek(kHistoryCount), 0);
    }
}

}  // namespace
}  // namespace firmware_calc
