/*
 * Checks that a posted message is queued for the receiver's own thread and handled there later,
 * without holding up the poster. The tests post through a WindowHandle to a HeadlessReceiver and
 * compare its list of received messages with what was posted. Where timing matters, a handler is
 * first parked on a promise, so that the queue behind it can be examined before the handler is let
 * go.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "platform/messages/HeadlessReceiver.h"
#include "platform/messages/WindowHandle.h"

namespace kv::platform::messages {

namespace {

constexpr UINT kBlock = WM_APP + 1;
constexpr UINT kNotice = WM_APP + 2;

// A receiver whose handler of kBlock waits until the test lets it go, so the
// test can see what a sender does while the receiver's thread is busy.
struct BlockingReceiver {
    std::promise<void> entered;
    std::promise<void> release;
    // Members are initialised in this order: released needs release, and the handler uses all
    // three. The receiver comes last, so it is destroyed first, while the promises its handler
    // refers to still exist.
    std::shared_future<void> released = release.get_future().share();
    HeadlessReceiver receiver{[this](const Message& m) -> LRESULT {
        if (m.id == kBlock) {
            // A promise can be set only once, so a test may deliver one kBlock per
            // BlockingReceiver.
            entered.set_value();
            released.wait();
        }
        return 0;
    }};

    void BlockReceiverThread() {
        ASSERT_TRUE(PostMessageW(receiver.Handle(), kBlock, 0, 0));
        entered.get_future().wait();
    }
};

TEST(PostMessage, NullHandleRefuses) { EXPECT_FALSE(PostMessageW(WindowHandle(), kNotice, 0, 0)); }

TEST(PostMessage, ReturnsAtOnceWhileTheReceiverIsBusyAndIsHandledLater) {
    BlockingReceiver r;
    r.BlockReceiverThread();
    EXPECT_TRUE(PostMessageW(r.receiver.Handle(), kNotice, 7, 8));  // does not wait
    // A message is listed once its handling begins: kBlock is there while its handler still waits,
    // and kNotice is not.
    EXPECT_EQ(r.receiver.Received().size(), 1u);
    r.release.set_value();
    ASSERT_TRUE(r.receiver.WaitForCount(2, 5000));
    EXPECT_EQ(r.receiver.Received().back(), (Message{kNotice, 7, 8}));
}

TEST(PostMessage, FromTheReceiverThreadRunsAfterTheCurrentMessage) {
    HeadlessReceiver* self = nullptr;
    std::size_t seenWhilePosting = 0;
    HeadlessReceiver receiver([&](const Message& m) -> LRESULT {
        if (m.id == kBlock) {
            EXPECT_TRUE(PostMessageW(self->Handle(), kNotice, 0, 0));
            seenWhilePosting = self->Received().size();
        }
        return 0;
    });
    self = &receiver;
    SendMessageW(receiver.Handle(), kBlock, 0, 0);
    EXPECT_EQ(seenWhilePosting, 1u) << "the posted message did not run inline";
    ASSERT_TRUE(receiver.WaitForCount(2, 5000));
    EXPECT_EQ(receiver.Received(), (std::vector<Message>{{kBlock, 0, 0}, {kNotice, 0, 0}}));
}

TEST(PostMessage, EachSendersMessagesArriveInOrder) {
    HeadlessReceiver receiver;
    constexpr int kSenders = 4;
    constexpr int kEach = 300;
    std::vector<std::thread> senders;
    for (int t = 0; t < kSenders; ++t) {
        senders.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                PostMessageW(receiver.Handle(), kNotice, static_cast<WPARAM>(t),
                             static_cast<LPARAM>(i));
                if (i % 50 == 0) SendMessageW(receiver.Handle(), kBlock + 10, 0, 0);
            }
        });
    }
    for (auto& s : senders) s.join();
    // Each sender sends at i = 0, 50, ..., 250, which is 6 sends beside 300 posts, so 4 * 306 =
    // 1224 messages must come in.
    ASSERT_TRUE(receiver.WaitForCount(kSenders * (kEach + kEach / 50), 5000));
    std::vector<LPARAM> next(kSenders, 0);
    for (const Message& m : receiver.Received()) {
        if (m.id != kNotice) continue;
        // next[t] is the lParam due from sender t, so a lost, repeated or swapped post shows as a
        // mismatch. Different senders may interleave freely.
        EXPECT_EQ(m.lParam, next[m.wParam]) << "sender " << m.wParam;
        next[m.wParam] = m.lParam + 1;
    }
    EXPECT_EQ(next, std::vector<LPARAM>(kSenders, kEach));
}

TEST(PostMessage, ClosingDropsWaitingMessagesAndRefusesNewOnes) {
    BlockingReceiver r;
    r.BlockReceiverThread();
    const auto handle = r.receiver.Handle();
    EXPECT_TRUE(PostMessageW(handle, kNotice, 1, 0));
    // The handler is still parked here, so Close() has to return without waiting for it; release
    // is set only further down.
    r.receiver.Close();
    EXPECT_FALSE(PostMessageW(handle, kNotice, 2, 0));
    // A task queued now runs after the dropped message had its turn.
    std::promise<void> drained;
    r.receiver.PostToReceiverThread([&] { drained.set_value(); });
    r.release.set_value();
    drained.get_future().wait();
    EXPECT_EQ(r.receiver.Received(), (std::vector<Message>{{kBlock, 0, 0}}));
}

TEST(PostMessage, HandleOutlivesItsReceiver) {
    WindowHandle handle;
    {
        HeadlessReceiver receiver;
        handle = receiver.Handle();
    }
    EXPECT_FALSE(PostMessageW(handle, kNotice, 0, 0));
}

}  // namespace

}  // namespace kv::platform::messages
