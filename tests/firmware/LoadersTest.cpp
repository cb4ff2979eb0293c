// The generated loaders against the image they were made from: every call
// they make is recorded here in place of the simulator's WriteCodeMemory.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "firmware/include/FirmwareLoaders.h"
#include "firmware/layout/LayoutBuilder.h"
#include "simu8/include/SimU8.h"

namespace kv::firmware::layout {
namespace {

// The number of the loader now running, from 0. WriteCodeMemory has no parameter for it, so the
// recorder below reads it from here.
int g_routine = 0;
std::vector<Piece> g_calls;
std::vector<uint8_t> g_memory;

// A missing file gives an empty image, which the size check in the first test turns into a clear
// message.
Image romImage() {
    std::ifstream file(std::string(KV_BIN_DIR) + "/kv770lt.rom", std::ios::binary);
    return Image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void runAllLoaders() {
    void (*const loaders[])() = {LoadFirmwarePart1, LoadFirmwarePart2, LoadFirmwarePart3,
                                 LoadFirmwarePart4, LoadFirmwarePart5, LoadFirmwarePart6,
                                 LoadFirmwarePart7, LoadFirmwarePart8, LoadFirmwarePart9,
                                 LoadFirmwarePart10};
    // Each test runs the loaders anew, so calls and bytes of an earlier run must go first. The
    // memory also needs its full size before the first call writes into it.
    g_calls.clear();
    g_memory.assign(kCodeSize, 0);
    for (g_routine = 0; g_routine < kRoutineCount; ++g_routine) loaders[g_routine]();
}

}  // namespace
}  // namespace kv::firmware::layout

// Has the simulator's C name and signature, so the loaders link to this recorder unchanged.
extern "C" int32_t WriteCodeMemory(uint32_t address, uint32_t length, const void* buffer) {
    kv::firmware::layout::g_calls.push_back({address, length, kv::firmware::layout::g_routine});
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    // Bytes beyond code memory are dropped here, but the call was already recorded with its full
    // length.
    for (uint32_t i = 0; i < length && address + i < kv::firmware::layout::kCodeSize; ++i)
        kv::firmware::layout::g_memory[address + i] = bytes[i];
    return 0;
}

namespace kv::firmware::layout {

TEST(Loaders, WriteExactlyTheImageWithZerosWhereTheyWriteNothing) {
    const Image rom = romImage();
    ASSERT_EQ(rom.size(), kCodeSize) << "kv770lt.rom is missing from " << KV_BIN_DIR;
    runAllLoaders();
    // Bytes that no loader wrote are still 0 in g_memory, so equality also proves that the image
    // holds 0 there.
    EXPECT_TRUE(g_memory == rom);
}

TEST(Loaders, KeepThePieceRulesAndEveryFixedFigure) {
    runAllLoaders();
    // Figures come from the recorded calls, not from the generator, so the loaders are measured as
    // they really run.
    const LayoutStats stats = computeStats(g_calls);
    for (const auto& fault : fixedFigureFaults(g_calls, stats)) ADD_FAILURE() << fault;
    for (const auto& note : approximateFigureNotes(stats))
        EXPECT_EQ(note.find("differs"), std::string::npos) << note;
}

TEST(Loaders, AreTheLayoutThatTheGeneratorMakesOfTheImage) {
    runAllLoaders();
    // Vectors compare place by place, so the same pieces in another order would fail.
    EXPECT_EQ(g_calls, buildLayout(romImage()).sequence);
}

}  // namespace kv::firmware::layout
