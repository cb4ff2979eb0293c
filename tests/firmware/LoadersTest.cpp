// The generated loaders against the image they were made from: every call
// they make is recorded here in place of the simulator's WriteCodeMemory.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "firmware/include/FirmwareLoaders.h"
#include "firmware/layout/LayoutBuilder.h"
#include "simu8/include/SimU8.h"

namespace {

int g_routine = 0;
std::vector<kv::firmware::layout::Piece> g_calls;
std::vector<uint8_t> g_memory;

kv::firmware::layout::Image romImage() {
    std::ifstream file(std::string(KV_BIN_DIR) + "/kv770lt.rom", std::ios::binary);
    return kv::firmware::layout::Image((std::istreambuf_iterator<char>(file)),
                                       std::istreambuf_iterator<char>());
}

void runAllLoaders() {
    void (*const loaders[])() = {kv::firmware::LoadFirmwarePart1, kv::firmware::LoadFirmwarePart2,
                                 kv::firmware::LoadFirmwarePart3, kv::firmware::LoadFirmwarePart4,
                                 kv::firmware::LoadFirmwarePart5, kv::firmware::LoadFirmwarePart6,
                                 kv::firmware::LoadFirmwarePart7, kv::firmware::LoadFirmwarePart8,
                                 kv::firmware::LoadFirmwarePart9, kv::firmware::LoadFirmwarePart10};
    g_calls.clear();
    g_memory.assign(kv::firmware::layout::kCodeSize, 0);
    for (g_routine = 0; g_routine < kv::firmware::layout::kRoutineCount; ++g_routine)
        loaders[g_routine]();
}

}  // namespace

extern "C" int32_t WriteCodeMemory(uint32_t address, uint32_t length, const void* buffer) {
    g_calls.push_back({address, length, g_routine});
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    for (uint32_t i = 0; i < length && address + i < kv::firmware::layout::kCodeSize; ++i)
        g_memory[address + i] = bytes[i];
    return 0;
}

TEST(Loaders, WriteExactlyTheImageWithZerosWhereTheyWriteNothing) {
    const kv::firmware::layout::Image rom = romImage();
    ASSERT_EQ(rom.size(), kv::firmware::layout::kCodeSize)
        << "kv770lt.rom is missing from " << KV_BIN_DIR;
    runAllLoaders();
    EXPECT_TRUE(g_memory == rom);
}

TEST(Loaders, KeepThePieceRulesAndEveryFixedFigure) {
    runAllLoaders();
    const kv::firmware::layout::LayoutStats stats = kv::firmware::layout::computeStats(g_calls);
    for (const auto& fault : kv::firmware::layout::fixedFigureFaults(g_calls, stats))
        ADD_FAILURE() << fault;
    for (const auto& note : kv::firmware::layout::approximateFigureNotes(stats))
        EXPECT_EQ(note.find("differs"), std::string::npos) << note;
}

TEST(Loaders, AreTheLayoutThatTheGeneratorMakesOfTheImage) {
    runAllLoaders();
    EXPECT_EQ(g_calls, kv::firmware::layout::buildLayout(romImage()).sequence);
}
