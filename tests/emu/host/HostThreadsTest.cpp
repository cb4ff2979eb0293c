// The simulator thread serves key waits and QR texts while the user-interface
// thread (the receiver's) resets the calculator and pushes keys. Checked for
// races by ThreadSanitizer and for freed texts by AddressSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "Eventually.h"
#include "FakeSimulator.h"
#include "emu/host/U8Control.h"

namespace {

TEST(HostThreads, ResetOnUiThreadDuringKeyWaitsWithQrText) {
    fake::FakeSimulator sim;
    emu::U8Control host(sim.Bindings());
    std::atomic<int> qrShown{0}, qrStale{0}, badText{0};
    sim.onMessage = [&](const platform::Message& m) {
        if (m.id == platform::WM_EMU_QR_DISPLAY && m.wParam == 1) {
            auto text = host.QrText();
            if (!text)
                ++qrStale;
            else if (*text != "https://example.invalid/q")
                ++badText;
            else
                ++qrShown;
        }
        if (m.id == platform::WM_EMU_LCD_UPDATE) {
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
            sim.Request(emu::EMU_SVC_QR_TEXT_SMALL);
            sim.Request(emu::EMU_SVC_KEY_WAIT);
            if (i % 7 == 0) sim.Request(emu::EMU_SVC_QR_END);
            if (i % 5 == 0) sim.Request(emu::EMU_SVC_BUSY_POLL);
        }
        simDone = true;
    });
    // The user presses keys and now and then the reset key, on the receiver's thread.
    int posted = 0;
    kvtest::waitUntil(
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
    fake::FakeSimulator sim;
    auto host = std::make_unique<emu::U8Control>(sim.Bindings());
    host->SetUpSimulator(sim.Window());
    std::promise<void> polling, destroying;
    auto destroyingFuture = destroying.get_future();
    bool first = true;
    sim.onPause = [&](emu::PauseKind kind, std::uint32_t) {
        if (kind != emu::PauseKind::KeyPoll || !first) return;
        first = false;
        polling.set_value();
        destroyingFuture.wait();
        std::this_thread::sleep_for(
            std::chrono::milliseconds(20));  // give a wrong destructor its chance
    };
    std::thread simulator([&] { sim.Request(emu::EMU_SVC_KEY_WAIT); });
    kvtest::waitReady(polling.get_future(), "the key wait to poll");
    destroying.set_value();
    host.reset();
    simulator.join();
    EXPECT_EQ(sim.Count("WriteBit(0xf014,0x5,0x1)"), 0);
}

}  // namespace
