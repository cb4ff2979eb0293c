/*
 * Checks resampling when source and target have the same size: the result must match the OpenCV
 * module byte for byte, yet come without loading that module. One test searches the process's
 * memory map for the module, one loads it directly and compares outputs over several pixel
 * layouts, and one checks that a bad channel count leaves the target untouched.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/resample/Resample.h"

namespace kv::platform::resample {

namespace {

// A loaded shared library appears in /proc/self/maps with its file path, so a search for the file
// name finds it. If the list cannot be opened, the answer is false.
bool ModuleMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libkv_resample.so") != std::string::npos) return true;
    }
    return false;
}

// The same size and seed give the same bytes on every run, so a failure can be repeated.
std::vector<uint8_t> Noise(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// Defined first: it must run before anything in this process loads the module.
TEST(ResampleAtSameSize, LoadsNoModule) {
    ASSERT_FALSE(ModuleMapped());
    const auto source = Noise(16 * 5, 1);
    std::vector<uint8_t> target(16 * 5);
    for (auto resampling : {Resampling::kBilinear, Resampling::kAreaAveraged}) {
        EXPECT_TRUE(Resample({source.data(), 4, 5, 16}, {target.data(), 4, 5, 16}, 4, resampling));
    }
    EXPECT_EQ(target, source);
    EXPECT_FALSE(ModuleMapped());
}

using ModuleFunction = int (*)(const unsigned char*, int, int, int, unsigned char*, int, int, int,
                               int, int);

// Same size, rows of different padding: the copy gives what OpenCV gives, and
// leaves the target's padding alone.
TEST(ResampleAtSameSize, EqualsTheResampler) {
    void* module = dlopen(KV_RESAMPLE_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto* resample = reinterpret_cast<ModuleFunction>(dlsym(module, "kv_resample"));
    ASSERT_NE(resample, nullptr);
    struct Case {
        int width, height, channels, fromPadding, toPadding;
    };
    const Case cases[] = {{1, 1, 1, 0, 0},         {7, 3, 1, 1, 5},  {5, 9, 3, 3, 0},
                          {192, 63, 4, 576, 1036}, {13, 2, 2, 0, 7}, {3, 4, 4, 4, 0}};
    for (const Case& c : cases) {
        for (int method : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " channels "
                                            << c.channels << " method " << method);
            // A line is its pixels plus padding, in bytes: 192 pixels of 4 channels with 576 bytes
            // of padding make 1344.
            const int fromLine = c.width * c.channels + c.fromPadding;
            const int toLine = c.width * c.channels + c.toPadding;
            const auto source = Noise(static_cast<size_t>(fromLine) * c.height, 7);
            auto expected = Noise(static_cast<size_t>(toLine) * c.height, 9);
            // Both targets start with the same noise, so a write into the padding of one shows up
            // in the comparison. The source uses another seed, which makes pixels that were not
            // copied stand out.
            auto actual = expected;
            ASSERT_EQ(resample(source.data(), c.width, c.height, fromLine, expected.data(), c.width,
                               c.height, toLine, c.channels, method),
                      1);
            ASSERT_TRUE(Resample({source.data(), c.width, c.height, fromLine},
                                 {actual.data(), c.width, c.height, toLine}, c.channels,
                                 method == 0 ? Resampling::kBilinear : Resampling::kAreaAveraged));
            EXPECT_EQ(actual, expected);
        }
    }
}

TEST(ResampleAtSameSize, RefusesWhatTheResamplerRefuses) {
    const std::vector<uint8_t> source(20);
    std::vector<uint8_t> target(20, 0xAB);
    // A line of 10 bytes holds 2 pixels of 5 channels, so the buffers are big enough and only the
    // channel count can cause the refusal.
    for (int channels : {0, 5}) {
        EXPECT_FALSE(Resample({source.data(), 2, 2, 10}, {target.data(), 2, 2, 10}, channels,
                              Resampling::kBilinear));
    }
    EXPECT_EQ(target, std::vector<uint8_t>(20, 0xAB));
}

}  // namespace

}  // namespace kv::platform::resample
