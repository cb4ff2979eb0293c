// The firmware on the real simulator library, set up as the host sets it up:
// it comes to its key wait with its first screen drawn, and takes a key
// delivered through the mailbox. A key wait with no key queued is held until
// one comes, so the screen only changes because of the key.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "emu/host/CalcAddresses.h"
#include "firmware/include/FirmwareLoaders.h"
#include "simu8/include/SimU8.h"
#include "tests/support/CalculatorMemoryMap.h"

namespace kv::firmware {

namespace {

// The mailbox, the service codes and the answers are the host's
// (CalcAddresses.h): the firmware is held to what the host relies on.

using Screen = std::array<uint8_t, emu::host::LCD_VRAM_SIZE>;

struct Host {
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::array<uint8_t, 2>> keys;
    int keyWaits = 0;
    bool quitting = false;
};

void onSimulatorEvent(int32_t reason, void* user) {
    if (reason != kSimReasonService) return;
    Host& host = *static_cast<Host*>(user);
    uint8_t code = 0;
    ReadDataMemory(emu::host::EMU_MBOX_COMMAND, 1, &code);
    if (code != emu::host::EMU_SVC_KEY_WAIT) {
        WriteBitDataMemory(emu::host::INT_REQUEST_REG0, emu::host::TM0INT_BIT, 1);
        return;
    }
    std::unique_lock<std::mutex> guard(host.lock);
    ++host.keyWaits;
    host.changed.notify_all();
    host.changed.wait(guard, [&] { return !host.keys.empty() || host.quitting; });
    if (host.quitting) {
        WriteBitDataMemory(emu::host::INT_REQUEST_REG0, emu::host::TM0INT_BIT, 1);
        return;
    }
    const auto key = host.keys.front();
    host.keys.pop_front();
    WriteDataMemory(emu::host::EMU_MBOX_KEY0, 2, key.data());
    WriteBitDataMemory(emu::host::INT_REQUEST_REG0, emu::host::XI0INT_BIT, 1);
}

// The simulator may still be inside the callback when SimStop returns, so the
// host state lives as long as the process.
Host& theHost() {
    static Host* host = new Host;
    return *host;
}

Screen readScreen() {
    Screen screen{};
    ReadDataMemory(emu::host::LCD_VRAM_ADDR, static_cast<uint32_t>(screen.size()), screen.data());
    return screen;
}

// Lit dots of rows 1 to 63 (bytes 0 to 23 of each row).
int dots(const Screen& screen) {
    int count = 0;
    for (size_t row = 1; row < 64; ++row) {
        for (size_t b = 0; b < 24; ++b) count += __builtin_popcount(screen[row * 32 + b]);
    }
    return count;
}

class BootFirmware : public ::testing::Test {
  protected:
    void SetUp() override {
        tests::support::SetUpCalculatorMemoryMap();
        SetCallbackFunc(onSimulatorEvent, &host_);
        const std::array<uint8_t, emu::host::EMU_MBOX_AREA_SIZE> clear{};
        WriteDataMemory(emu::host::EMU_MBOX_AREA, static_cast<uint32_t>(clear.size()),
                        clear.data());
        for (auto load :
             {LoadFirmwarePart1, LoadFirmwarePart2, LoadFirmwarePart3, LoadFirmwarePart4,
              LoadFirmwarePart5, LoadFirmwarePart6, LoadFirmwarePart7, LoadFirmwarePart8,
              LoadFirmwarePart9, LoadFirmwarePart10})
            load();
        const uint8_t zero = 0;
        WriteDataMemory(emu::host::SETUP_CLEAR_REG, 1, &zero);
        SimReset();
        SimStart();
    }

    void TearDown() override {
        {
            std::lock_guard<std::mutex> guard(host_.lock);
            host_.quitting = true;
        }
        host_.changed.notify_all();
        SimStop();
        SetCallbackFunc(nullptr, nullptr);
    }

    // Waits until the firmware has come to its key wait `count` times; the
    // limit only keeps a broken firmware from hanging the test.
    bool reachKeyWait(int count) {
        std::unique_lock<std::mutex> guard(host_.lock);
        return host_.changed.wait_for(guard, std::chrono::seconds(30),
                                      [&] { return host_.keyWaits >= count; });
    }

    void pressKey(int row, int column) {
        std::lock_guard<std::mutex> guard(host_.lock);
        host_.keys.push_back({static_cast<uint8_t>(1u << column), static_cast<uint8_t>(1u << row)});
        host_.changed.notify_all();
    }

    Host& host_ = theHost();
};

}  // namespace

TEST_F(BootFirmware, DrawsItsFirstScreenAndTakesAKey) {
    ASSERT_TRUE(reachKeyWait(1)) << "the firmware never asked for a key";
    const Screen first = readScreen();
    EXPECT_GT(dots(first), 0) << "the first screen is blank";

    pressKey(3, 0);  // the digit 7
    ASSERT_TRUE(reachKeyWait(2)) << "the firmware did not come back to its key wait after a key";
    const Screen after = readScreen();
    EXPECT_NE(after, first) << "the key left the screen as it was";
    EXPECT_GT(dots(after), dots(first));
}

}  // namespace kv::firmware
