// The loaders on the real simulator library: what code memory holds after
// set-up, whatever the order of the routines or of their pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "firmware/include/FirmwareLoaders.h"
#include "firmware/layout/LayoutBuilder.h"
#include "firmware/layout/LayoutTargets.h"
#include "simu8/include/SimU8.h"
#include "tests/support/CalculatorMemoryMap.h"

namespace kv::firmware::layout {

namespace {

using Loader = void (*)();
const Loader kLoaders[] = {
    LoadFirmwarePart1, LoadFirmwarePart2, LoadFirmwarePart3, LoadFirmwarePart4, LoadFirmwarePart5,
    LoadFirmwarePart6, LoadFirmwarePart7, LoadFirmwarePart8, LoadFirmwarePart9, LoadFirmwarePart10};

Image romImage() {
    std::ifstream file(std::string(KV_BIN_DIR) + "/kv770lt.rom", std::ios::binary);
    return Image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

class CodeMemory : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The host's configuration, but with the ROM window over all of
        // segment 0 so that every code byte can be read back.
        tests::support::SetUpCalculatorMemoryMap(0xFFFF);
    }

    void SetUp() override {
        rom_ = romImage();
        ASSERT_EQ(rom_.size(), kCodeSize) << "kv770lt.rom is missing from " << KV_BIN_DIR;
        // Back to the state before set-up: every byte 0.
        const std::vector<uint8_t> zeros(kCodeSize, 0);
        WriteCodeMemory(0, kCodeSize, zeros.data());
    }

    static Image codeMemory() {
        Image code(kCodeSize, 0xEE);
        ReadDataMemory(0x00000, 0x10000, code.data());
        ReadDataMemory(0x10000, kCodeSize - 0x10000, code.data() + 0x10000);
        return code;
    }

    Image rom_;
};

}  // namespace

TEST_F(CodeMemory, HoldsTheImageAfterTheTenRoutines) {
    for (Loader load : kLoaders) load();
    const Image code = codeMemory();
    EXPECT_TRUE(code == rom_);
    for (const Range& r : kUntouchedRanges) {
        for (uint32_t a = r.first; a <= r.last; ++a) ASSERT_EQ(code[a], 0) << a;
    }
    EXPECT_EQ(code[0x00000], rom_[0x00000]);
    EXPECT_EQ(code[0x3FFFF], rom_[0x3FFFF]);
    // The ROM identification reads back as the host reads it, through data memory.
    uint8_t id[10];
    ReadDataMemory(kRomIdAddress, sizeof id, id);
    EXPECT_TRUE(std::equal(id, id + sizeof id, rom_.begin() + kRomIdAddress));
}

TEST_F(CodeMemory, IsTheSameWhateverTheOrderOfTheRoutines) {
    for (int r = kRoutineCount - 1; r >= 0; --r) kLoaders[r]();
    EXPECT_TRUE(codeMemory() == rom_);
    SetUp();
    for (int r : {6, 4, 0, 9, 2, 8, 1, 7, 3, 5}) kLoaders[r]();
    EXPECT_TRUE(codeMemory() == rom_);
}

TEST_F(CodeMemory, IsTheSameWhateverTheOrderOfThePieces) {
    std::vector<Piece> pieces = buildLayout(rom_).sequence;
    std::reverse(pieces.begin(), pieces.end());
    for (const Piece& p : pieces) WriteCodeMemory(p.address, p.length, rom_.data() + p.address);
    EXPECT_TRUE(codeMemory() == rom_);
}

TEST_F(CodeMemory, IsTheSameAsWritingTheWholeImageAtOnce) {
    for (Loader load : kLoaders) load();
    const Image byRoutines = codeMemory();
    SetUp();
    WriteCodeMemory(0, kCodeSize, rom_.data());
    EXPECT_TRUE(codeMemory() == byRoutines);
}

}  // namespace kv::firmware::layout
