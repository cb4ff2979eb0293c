/*
 * Asks the key tests from three threads while the main thread loads the library, then checks their
 * answers once it is loaded. The askers run until stop is set, and resets tells the main thread
 * that one of them has seen the loaded library.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "emu/companion/Companion.h"
#include "tests/support/Eventually.h"

namespace kv::calcrest {

namespace {

// The simulator thread asks IsResetKey and IsBreakKey while the program may
// still be loading the library on its own thread.
TEST(CompanionThreads, KeyTestsMayRunWhileTheLibraryLoads) {
    std::atomic<bool> stop{false};
    std::atomic<int> resets{0};
    std::vector<std::thread> askers;
    for (int t = 0; t < 3; ++t) {
        askers.emplace_back([&] {
            while (!stop.load()) {
                if (kv::emu::companion::IsResetKey(0x80, 0x01)) resets.fetch_add(1);
                kv::emu::companion::IsBreakKey(0x10, 0x08);
            }
        });
    }
    std::string error;
    const bool loaded = emu::companion::Load(KV_BIN_DIR "/libCALCREST_T2.so", error);
    if (loaded)
        tests::support::waitUntil([&] { return resets.load() > 0; },
                                  "another thread's key test to see the loaded library");
    // The threads are stopped and joined before the assertion, because ASSERT_TRUE returns on
    // failure and destroying a thread that is still joinable ends the program.
    stop = true;
    for (std::thread& t : askers) t.join();
    ASSERT_TRUE(loaded) << error;
    EXPECT_TRUE(kv::emu::companion::IsResetKey(0x80, 0x01));
    EXPECT_FALSE(kv::emu::companion::IsResetKey(0x10, 0x08));
}

}  // namespace

}  // namespace kv::calcrest
