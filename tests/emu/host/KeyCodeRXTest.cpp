/*
 * Exercises the key queue from one thread: pairs come out in the order they went in, 32 fit, a
 * push on a full queue is refused, and emptying discards what was held. Most checks go through
 * Pop, which asserts PopKey's return value and hands both outputs back as a pair, so one
 * comparison covers both ids.
 */
#include <gtest/gtest.h>

#include "emu/host/KeyCodeRX.h"

namespace kv::emu::host {

namespace {

std::pair<std::int32_t, std::int32_t> Pop(KeyCodeRX& queue, bool expected = true) {
    // No test here pushes 77, so an output that PopKey left unwritten shows up as 77 instead of
    // the 0 expected from an empty queue.
    std::int32_t id0 = 77, id1 = 77;
    EXPECT_EQ(queue.PopKey(id0, id1), expected);
    return {id0, id1};
}

TEST(KeyCodeRX, StartsEmptyAndNotBusy) {
    KeyCodeRX queue;
    EXPECT_EQ(queue.QueueCount(), 0);
    EXPECT_FALSE(queue.BusyFlag);
}

TEST(KeyCodeRX, KeysComeOutInOrderAndEmptyPopClearsOutputs) {
    KeyCodeRX queue;
    ASSERT_TRUE(queue.PushKey(1, -1));
    ASSERT_TRUE(queue.PushKey(0x123, 0x45));
    ASSERT_TRUE(queue.PushKey(3, 30));
    EXPECT_EQ(Pop(queue), std::make_pair(1, -1));
    ASSERT_TRUE(queue.PushKey(4, 40));
    EXPECT_EQ(Pop(queue), std::make_pair(0x123, 0x45));  // kept whole, not cut to bytes
    EXPECT_EQ(Pop(queue), std::make_pair(3, 30));
    EXPECT_EQ(Pop(queue), std::make_pair(4, 40));
    EXPECT_EQ(Pop(queue, false), std::make_pair(0, 0));
}

TEST(KeyCodeRX, FullQueueRefusesUntilOneIsTaken) {
    KeyCodeRX queue;
    for (int i = 0; i < 32; ++i) ASSERT_TRUE(queue.PushKey(i, 100 + i));
    EXPECT_FALSE(queue.PushKey(99, 99));
    EXPECT_EQ(queue.QueueCount(), 32);

    EXPECT_EQ(Pop(queue), std::make_pair(0, 100));
    ASSERT_TRUE(queue.PushKey(32, 132));
    // Key 32 went in after key 0 was taken, so the order must run on across the refill, and the
    // refused 99 must not turn up.
    for (int i = 1; i <= 32; ++i) EXPECT_EQ(Pop(queue), std::make_pair(i, 100 + i));
    EXPECT_EQ(queue.QueueCount(), 0);
}

TEST(KeyCodeRX, EmptiedQueueGivesNothingOfTheOldEntries) {
    KeyCodeRX queue;
    queue.PushKey(5, 6);
    queue.PushKey(7, 8);
    queue.EmptyQueue();
    EXPECT_EQ(queue.QueueCount(), 0);
    EXPECT_EQ(Pop(queue, false), std::make_pair(0, 0));
    ASSERT_TRUE(queue.PushKey(9, 10));
    EXPECT_EQ(Pop(queue), std::make_pair(9, 10));
}

}  // namespace

}  // namespace kv::emu::host
