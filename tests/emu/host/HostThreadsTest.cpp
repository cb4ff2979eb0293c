// The simulator thread serves key waits and QR texts while the user-interface
// thread (the receiver's) resets the calculator and pushes keys. Checked for
// races by ThreadSanitizer and for freed texts by AddressSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "emu/host/RealClock.h"
#include "emu/host/U8Control.h"
#include "tests/emu/host/FakeSimulator.h"
#include "tests/support/Eventually.h"

namespace kv::emu::host {

namespace {

TEST(HostThreads, ResetOnUiThreadDuringKeyWaitsWithQrText) {
    emu::host::fake::FakeSimulator sim;
    U8Control host(sim.Bindings());
    std::atomic<int> qrShown{0}, qrStale{0}, badText{0};
    sim.onMessage = [&](const platform::messages::Message& m) {
        if (m.id == platform::messages::WM_EMU_QR_DISPLAY && m.wParam == 1) {
            auto text = host.QrText();
            if (!text)
                ++qrStale;
            else if (*text != "https://example.invalid/q")
                ++badText;
            else
                ++qrShown;
        }
        if (m.id == platform::messages::WM_EMU_LCD_UPDATE) {
            auto vram = host.VramCopy();
            if (vram[0] != 0 && vram[0] != 0x3C) ++badText;
        }
    };
    host.SetUpSimulator(sim.Window());
    const std::string link = "https://example.invalid/q";
    for (std::size_t i = 0; i <= link.size(); ++i) {
        sim.SetByte(0x4A800 + static_cast<std::uint32_t>(i), i < link.size() ? link[i] : 0);
    }

    constexpr int kRounds = 300;
    std::atomic<bool> simDone{false};
    std::thread simulator([&] {
        for (int i = 0; i < kRounds; ++i) {
            sim.Fill(0xF800, 1, 0x3C);  // the firmware draws
            sim.Request(EMU_SVC_QR_TEXT_SMALL);
            sim.Request(EMU_SVC_KEY_WAIT);
            if (i % 7 == 0) sim.Request(EMU_SVC_QR_END);
            if (i % 5 == 0) sim.Request(EMU_SVC_BUSY_POLL);
        }
        simDone = true;
    });
    // The user presses keys and now and then the reset key, on the receiver's thread.
    int posted = 0;
    tests::support::waitUntil(
        [&] {
            const bool reset = posted++ % 3 == 0;
            sim.RunOnUi([&host, reset] {
                if (reset)
                    host.ResetAll();
                else
                    host.PushKey(0x01, 0x20);
                (void)host.VramCopy();
                (void)host.BusyFlag.load();
            });
            return simDone.load();
        },
        "the simulator thread to finish its rounds");
    simulator.join();
    EXPECT_EQ(badText, 0);
    EXPECT_GT(qrShown + qrStale, 0);
    sim.ClearLog();
}

// A key wait still polling when the host goes away: the destructor waits for
// the callback to return, so it never runs on a destroyed host.
TEST(HostThreads, DestructorWaitsForACallbackInProgress) {
    emu::host::fake::FakeSimulator sim;
    auto host = std::make_unique<U8Control>(sim.Bindings());
    host->SetUpSimulator(sim.Window());
    std::promise<void> polling, destroying;
    auto destroyingFuture = destroying.get_future();
    bool first = true;
    sim.onPause = [&](PauseKind kind, std::uint32_t) {
        if (kind != PauseKind::KeyWait || !first) return;
        first = false;
        polling.set_value();
        destroyingFuture.wait();
        std::this_thread::sleep_for(
            std::chrono::milliseconds(20));  // give a wrong destructor its chance
    };
    std::thread simulator([&] { sim.Request(EMU_SVC_KEY_WAIT); });
    tests::support::waitReady(polling.get_future(), "the key wait to poll");
    destroying.set_value();
    host.reset();
    simulator.join();
    EXPECT_EQ(sim.Count("WriteBit(0xf014,0x5,0x1)"), 0);
}

// Real time, telling the test when the first pause has looked at its
// condition (so a change after that can only end it by a wake) and whether
// it ended before its time. What the pause returns cannot tell: after the
// full time it is the condition, true by then.
class AnnouncingClock final : public HostClock {
  public:
    bool Pause(PauseKind kind, std::uint32_t milliseconds, Waker& waker,
               const std::function<bool()>& done) override {
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        const bool held = real_.Pause(kind, milliseconds, waker, [&] {
            if (!announced_.exchange(true)) pausing.set_value();
            return done();
        });
        cutShort = std::chrono::steady_clock::now() < due;
        return held;
    }
    std::promise<void> pausing;
    std::atomic<bool> cutShort{false};

  private:
    std::atomic<bool> announced_{false};
    RealClock real_;
};

// The window closing while the firmware waits 8 s for its timer: the stop
// ends the wait at once instead of after it.
TEST(HostThreads, AStopEndsALongTimerWaitAtOnce) {
    emu::host::fake::FakeSimulator sim;
    AnnouncingClock clock;
    HostBindings bindings = sim.Bindings();
    bindings.clock = &clock;
    U8Control host(bindings);
    host.SetUpSimulator(sim.Window());
    sim.SetByte(0xF020, 0xFF);
    sim.SetByte(0xF021, 0xFF);  // 0xFFFF counts: 8191 ms
    auto served = std::async(std::launch::async, [&] { sim.Request(EMU_SVC_TIMER_WAIT); });
    tests::support::waitReady(clock.pausing.get_future(), "the timer wait to begin");
    host.StopSimulator();
    tests::support::waitReady(served, "the timer wait to end");
    EXPECT_TRUE(clock.cutShort) << "the timer wait ran its full time";
    EXPECT_EQ(sim.Count("WriteBit(0xf014,0x5,0x1)"), 0);
}

// The real clock's pause ends the moment its condition is made true and
// notified from another thread, however long the pause was meant to be. The
// condition turns true only once the pause has looked at it, so only the
// notification can end the pause.
TEST(HostThreads, RealPauseWakesWhenNotified) {
    RealClock clock;
    Waker waker;
    std::atomic<bool> keyQueued{false};
    std::promise<void> looked;
    bool firstLook = true;
    auto paused = std::async(std::launch::async, [&] {
        return clock.Pause(PauseKind::KeyWait, 600000, waker, [&] {
            if (firstLook) looked.set_value();
            firstLook = false;
            return keyQueued.load();
        });
    });
    tests::support::waitReady(looked.get_future(), "the pause to look at its condition");
    keyQueued = true;
    waker.Notify();
    tests::support::waitReady(paused, "the notified pause to end");
    EXPECT_TRUE(paused.get());
}

}  // namespace

}  // namespace kv::emu::host
