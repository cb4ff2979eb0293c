/*
 * Checks that sending a message runs the receiver's handler to its end on the receiver's thread
 * and brings the result back to the sender. A send made from inside a handler runs nested instead
 * of queueing, and a send to a null, closed or destroyed receiver yields 0. Handlers report
 * through captured variables or their results, which the tests read once the send has returned.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "platform/messages/HeadlessReceiver.h"
#include "platform/messages/WindowHandle.h"
#include "tests/support/Eventually.h"

namespace kv::platform::messages {

namespace {

TEST(WindowHandle, NullHandleReturnsAtOnce) {
    WindowHandle none;
    EXPECT_FALSE(none);
    EXPECT_EQ(SendMessageW(none, WM_PAINT, 1, 2), 0);
}

TEST(WindowHandle, SendWaitsForTheHandlerOnTheReceiverThread) {
    std::thread::id handledOn;
    std::atomic<bool> handled{false};
    HeadlessReceiver receiver([&](const Message& m) -> LRESULT {
        // A plain variable is enough here: the test reads it after the send has returned, when the
        // write is done.
        handledOn = std::this_thread::get_id();
        // The delay exposes a send that returns too early, since handled would still be false.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        handled = true;
        return static_cast<LRESULT>(m.wParam + m.lParam);
    });
    EXPECT_EQ(SendMessageW(receiver.Handle(), WM_EMU_LCD_UPDATE, 40, 2), 42);
    EXPECT_TRUE(handled);  // the sender came back only after the handler
    EXPECT_NE(handledOn, std::this_thread::get_id());
    SendMessageW(receiver.Handle(), WM_EMU_QR_DISPLAY, 1, 11);
    EXPECT_EQ(receiver.Received(),
              (std::vector<Message>{{WM_EMU_LCD_UPDATE, 40, 2}, {WM_EMU_QR_DISPLAY, 1, 11}}));
}

TEST(WindowHandle, SendFromWithinAHandlerRunsAtOnce) {
    HeadlessReceiver* self = nullptr;
    HeadlessReceiver receiver([&](const Message& m) -> LRESULT {
        // The inner send returns 10 and this adds 1, giving 11. If it were queued behind the
        // message being handled, it would wait for a thread that is itself waiting.
        if (m.id == WM_APP + 1) return SendMessageW(self->Handle(), WM_APP + 2, 0, 0) + 1;
        return 10;
    });
    self = &receiver;
    EXPECT_EQ(SendMessageW(receiver.Handle(), WM_APP + 1, 0, 0), 11);
}

TEST(WindowHandle, ClosingReleasesAWaitingSenderAndLaterSendsReturnAtOnce) {
    std::promise<void> entered;
    std::promise<void> release;
    auto releaseFuture = release.get_future().share();
    HeadlessReceiver receiver([&](const Message& m) -> LRESULT {
        if (m.id == WM_APP + 1) {
            entered.set_value();
            releaseFuture.wait();  // the user-interface thread is busy
        }
        return 5;
    });
    auto handle = receiver.Handle();
    auto busy =
        std::async(std::launch::async, [&] { return SendMessageW(handle, WM_APP + 1, 0, 0); });
    tests::support::waitReady(entered.get_future(), "the busy handler to start");
    // This send queues behind the busy handler; closing drops it.
    auto waiting =
        std::async(std::launch::async, [&] { return SendMessageW(handle, WM_APP + 2, 0, 0); });
    // The count covers waiting messages, not the one in the handler. Closing before the second
    // send is queued would test a refused send, not the release of a waiting one.
    if (!receiver.WaitForQueued(1, 20000))
        tests::support::failWaiting("the second send to queue behind the busy handler");
    receiver.Close();
    tests::support::waitReady(waiting, "Close() to release the waiting sender");
    EXPECT_EQ(waiting.get(), 0);
    EXPECT_EQ(SendMessageW(handle, WM_APP + 3, 0, 0), 0);
    release.set_value();
    tests::support::waitReady(busy, "the busy handler to finish");
    EXPECT_EQ(busy.get(), 5);  // the message being handled still completes
    EXPECT_EQ(receiver.Received().size(), 1u);
}

TEST(WindowHandle, HandleOutlivesItsReceiver) {
    WindowHandle handle;
    {
        HeadlessReceiver receiver;
        handle = receiver.Handle();
        EXPECT_TRUE(receiver.WaitForCount(0, 0));
    }
    // The handle stays true after its receiver is gone, so a true handle does not promise that a
    // send will be handled.
    EXPECT_TRUE(handle);
    EXPECT_EQ(SendMessageW(handle, WM_PAINT, 0, 0), 0);
}

TEST(WindowHandle, ManySendersAllGetTheirOwnResult) {
    HeadlessReceiver receiver(
        [](const Message& m) -> LRESULT { return static_cast<LRESULT>(m.wParam * 2); });
    std::vector<std::thread> senders;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // With i below 200, t * 1000 + i differs for every send, so a result handed to the
                // wrong sender is noticed: t = 3, i = 199 sends 3199 and expects 6398.
                WPARAM w = static_cast<WPARAM>(t * 1000 + i);
                if (SendMessageW(receiver.Handle(), WM_APP, w, 0) != static_cast<LRESULT>(w * 2))
                    ++wrong;
            }
        });
    }
    for (auto& s : senders) s.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(receiver.Received().size(), 800u);
}

}  // namespace

}  // namespace kv::platform::messages
