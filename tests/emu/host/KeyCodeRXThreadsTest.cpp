#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "emu/host/KeyCodeRX.h"
#include "tests/support/Eventually.h"

namespace kv::emu::host {

namespace {

// One thread pushes numbered keys while another takes them and a third
// empties the queue now and then: keys come out in order, none twice, the
// count stays within 0..32.
TEST(KeyCodeRX, PushPopAndEmptyFromThreeThreads) {
    KeyCodeRX queue;
    constexpr int kKeys = 20000;
    std::atomic<bool> done{false};
    std::atomic<bool> countOutOfRange{false};

    std::thread pusher([&] {
        for (int i = 1; i <= kKeys;) {
            if (queue.PushKey(i, -i))
                ++i;
            else
                std::this_thread::yield();
        }
        done = true;
    });
    std::thread emptier([&] {
        while (!done) {
            queue.EmptyQueue();
            int count = queue.QueueCount();
            if (count < 0 || count > 32) countOutOfRange = true;
            std::this_thread::yield();
        }
    });

    int last = 0;
    bool inOrder = true;
    tests::support::waitUntil(
        [&] {
            std::int32_t id0 = 0, id1 = 0;
            const bool popped = queue.PopKey(id0, id1);
            if (popped) {
                if (id0 <= last || id1 != -id0) inOrder = false;
                last = id0;
            } else if (done) {
                return true;
            }
            int count = queue.QueueCount();
            if (count < 0 || count > 32) countOutOfRange = true;
            return false;
        },
        "the pusher to get all its keys through");
    pusher.join();
    emptier.join();
    EXPECT_TRUE(inOrder);
    EXPECT_FALSE(countOutOfRange);
}

}  // namespace

}  // namespace kv::emu::host
