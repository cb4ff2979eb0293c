// The host over the real simulator library, with a small firmware that echoes
// what the services leave in the mailbox into display memory row 1:
//   F820/F821  key bytes after the key wait     F822  request bits (F014) then
//   F823       number of resets (RAM D000)      F824  F050 as the reset found it
// Every round: key wait (code 1), echo, timer wait of count 16 (code 8).
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "emu/host/RealSimApi.h"
#include "emu/host/U8Control.h"
#include "platform/messages/HeadlessReceiver.h"
#include "simu8/include/SimU8.h"

namespace kv::emu::host {

namespace {

constexpr std::uint16_t kVectors[] = {0xF000, 0x0100, 0x0100};  // SP, reset, BRK

constexpr std::uint16_t kEcho[] = {
    0x9010, 0xD000,  // 0100  L   R0, 0D000h
    0x1001,          // 0104  ADD R0, #1
    0x9011, 0xD000,  // 0106  ST  R0, 0D000h      count the resets
    0x9110, 0xF050,  // 010A  L   R1, 0F050h
    0x9111, 0xD001,  // 010E  ST  R1, 0D001h
    0x0101,          // 0112  MOV R1, #1
    0x9111, 0xF050,  // 0114  ST  R1, 0F050h      later resets are warm
    // loop:
    0x9010, 0xD000,  // 0118  L   R0, 0D000h
    0x9011, 0xF823,  // 011C  ST  R0, 0F823h
    0x9010, 0xD001,  // 0120  L   R0, 0D001h
    0x9011, 0xF824,  // 0124  ST  R0, 0F824h
    0x0000,          // 0128  MOV R0, #0
    0x9011, 0xF014,  // 012A  ST  R0, 0F014h
    0x0001,          // 012E  MOV R0, #1
    0xE304,          // 0130  segment 4
    0x9011, 0x8E00,  // 0132  ST  R0, 4:8E00h     key wait
    0x9010, 0xF014,  // 0136  L   R0, 0F014h
    0x9011, 0xF822,  // 013A  ST  R0, 0F822h
    0xE304,          // 013E
    0x9010, 0x8E01,  // 0140  L   R0, 4:8E01h
    0x9011, 0xF820,  // 0144  ST  R0, 0F820h
    0xE304,          // 0148
    0x9010, 0x8E02,  // 014A  L   R0, 4:8E02h
    0x9011, 0xF821,  // 014E  ST  R0, 0F821h
    0x0010,          // 0152  MOV R0, #10h
    0x9011, 0xF020,  // 0154  ST  R0, 0F020h
    0x0000,          // 0158  MOV R0, #0
    0x9011, 0xF021,  // 015A  ST  R0, 0F021h
    0x0008,          // 015E  MOV R0, #8
    0xE304,          // 0160
    0x9011, 0x8E00,  // 0162  ST  R0, 4:8E00h     timer wait
    0xCED8,          // 0166  BAL 0118h
};

void LoadEcho() {
    WriteCodeMemory(0, sizeof kVectors, kVectors);
    // Code memory takes pieces of at most 16 bytes within one line.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(kEcho);
    for (std::uint32_t offset = 0; offset < sizeof kEcho; offset += 16) {
        std::uint32_t length = std::min<std::uint32_t>(16, sizeof kEcho - offset);
        WriteCodeMemory(0x100 + offset, length, bytes + offset);
    }
}

// No real timer waits; key waits time out after 20 ms instead of 540, so the
// idle firmware neither spins a core nor slows the test. Records what the
// host asked of the clock.
constexpr std::uint32_t kShortKeyWaitMs = 20;

class RecordingClock final : public HostClock {
  public:
    bool Pause(PauseKind kind, std::uint32_t milliseconds, Waker& waker,
               const std::function<bool()>& done) override {
        if (kind == PauseKind::KeyWait) return waker.WaitFor(kShortKeyWaitMs, done);
        std::lock_guard lock(mutex_);
        timerWaits_.push_back(milliseconds);
        return done();
    }
    std::vector<std::uint32_t> TimerWaits() const {
        std::lock_guard lock(mutex_);
        return timerWaits_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::uint32_t> timerWaits_;
};

HostBindings RealSimulator(HostClock& clock) {
    return HostBindings{
        RealSimApi(),
        {&LoadEcho},
        [](std::int32_t id0, std::int32_t id1) { return id0 == 0x80 && id1 == 0x01; },
        [](std::int32_t id0, std::int32_t id1) { return id0 == 0x10 && id1 == 0x08; },
        &clock,
    };
}

// Waits (at most a few seconds) until the display copy shows what `done` wants.
template <typename Predicate>
bool WaitForDisplay(const U8Control& host, Predicate done) {
    for (int i = 0; i < 5000; ++i) {
        if (done(host.VramCopy())) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

constexpr int kKey0 = 0x20, kKey1 = 0x21, kRequests = 0x22, kResets = 0x23, kStartReg = 0x24;

TEST(RealSimulator, EchoFirmwareSeesKeysTimeoutsAndResets) {
    RecordingClock clock;
    platform::messages::HeadlessReceiver mainWindow;
    U8Control host(RealSimulator(clock));
    host.SetUpSimulator(mainWindow.Handle());

    // Cold start, then a key wait that timed out: no key bytes, TM0INT.
    ASSERT_TRUE(WaitForDisplay(host, [](const auto& v) { return v[kRequests] == 0x20; }));
    auto vram = host.VramCopy();
    EXPECT_EQ(vram[kResets], 1);
    EXPECT_EQ(vram[kStartReg], 0);
    EXPECT_EQ(vram[kKey0], 0);
    EXPECT_EQ(vram[kKey1], 0);

    // A key reaches the firmware as its low bytes with XI0INT.
    host.PushKey(0x123, 0x45);
    ASSERT_TRUE(WaitForDisplay(host, [](const auto& v) { return v[kKey0] == 0x23; }));
    vram = host.VramCopy();
    EXPECT_EQ(vram[kKey1], 0x45);
    EXPECT_EQ(vram[kRequests], 0x02);
    auto waits = clock.TimerWaits();
    ASSERT_FALSE(waits.empty());
    EXPECT_EQ(waits.back(), 2u);

    // The reset key restarts the firmware warm, on RAM it kept.
    host.PushKey(0x80, 0x01);
    ASSERT_TRUE(WaitForDisplay(host, [](const auto& v) { return v[kResets] == 2; }));
    vram = host.VramCopy();
    EXPECT_EQ(vram[kStartReg], 1);
    EXPECT_EQ(host.QueueCount(), 0);

    auto received = mainWindow.Received();
    EXPECT_NE(std::find(received.begin(), received.end(),
                        platform::messages::Message{platform::messages::WM_EMU_LCD_UPDATE, 0, 0}),
              received.end());
    host.StopSimulator();
}

}  // namespace

}  // namespace kv::emu::host
