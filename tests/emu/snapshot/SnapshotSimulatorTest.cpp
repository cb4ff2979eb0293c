// A RAM that a U8 program wrote survives a save in one process and a restore
// into a simulator that has never run, in another.
#include <unistd.h>

#include <chrono>
#include <thread>

#include "simu8/include/SimU8.h"
#include "tests/emu/snapshot/SnapshotFixture.h"
#include "tests/support/CalculatorMemoryMap.h"

namespace kv::emu::snapshot {
namespace {

// Fills 0xD000-0xEFFF with (0x5A + 7k) & 0xFF, then loops in place.
constexpr uint16_t kProgram[] = {
    0x0000,  // 0100  MOV R0, #00h
    0x01D0,  // 0102  MOV R1, #D0h      ER0 = D000h
    0x025A,  // 0104  MOV R2, #5Ah
    0x9201,  // 0106  ST R2, [ER0]
    0xE081,  // 0108  ADD ER0, #1
    0x1207,  // 010A  ADD R2, #7
    0x71F0,  // 010C  CMP R1, #F0h
    0xC8FB,  // 010E  BNE 0106h
    0xCEFF,  // 0110  BAL 0110h
};

CalcRam Expected() {
    CalcRam ram;
    for (size_t k = 0; k < ram.size(); ++k) ram[k] = static_cast<uint8_t>(0x5A + 7 * k);
    return ram;
}

void SetUpSimulator() {
    tests::support::SetUpCalculatorMemoryMap();
    const uint16_t vectors[] = {0xF000, 0x0100};  // SP, reset entry
    WriteCodeMemory(0, sizeof vectors, vectors);
    WriteCodeMemory(0x100, sizeof kProgram, kProgram);
}

CalcRamAccess SimulatorRam() {
    return {
        [](std::span<uint8_t, emu::host::CALC_RAM_SIZE> out) {
            return ReadDataMemory(emu::host::CALC_RAM_ADDR, emu::host::CALC_RAM_SIZE, out.data()) ==
                   0;
        },
        [](std::span<const uint8_t, emu::host::CALC_RAM_SIZE> in) {
            return WriteDataMemory(emu::host::CALC_RAM_ADDR, emu::host::CALC_RAM_SIZE, in.data()) ==
                   0;
        },
    };
}

CalcRam ReadRam() {
    CalcRam ram{};
    ReadDataMemory(emu::host::CALC_RAM_ADDR, emu::host::CALC_RAM_SIZE, ram.data());
    return ram;
}

TEST_F(SnapshotTest, RamWrittenByTheCalculatorSurvivesIntoAFreshSimulator) {
    const auto store = [&] {
        return SnapshotStore(FolderPath(), {u"kv-770LT", u"App"}, SimulatorRam(), settings);
    };
    // The run that saves happens in a child process, so the simulator of
    // this process has never run when the snapshot comes back.
    const auto runAndSave = [&] {
        SetUpSimulator();
        SimReset();
        SimStart();
        for (int i = 0; i < 500 && ReadRam() != Expected(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        SimStop();
        const bool filled = ReadRam() == Expected();
        _exit(filled && store().SaveMemorySnapshot() ? 0 : 1);
    };
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_EXIT(runAndSave(), ::testing::ExitedWithCode(0), "");

    SetUpSimulator();
    SimReset();
    ASSERT_NE(ReadRam(), Expected());
    ASSERT_TRUE(store().RestoreMemorySnapshot());
    EXPECT_EQ(ReadRam(), Expected());
}

}  // namespace
}  // namespace kv::emu::snapshot
