// The firmware's services, driven through the callback against the stand-in.
#include <gtest/gtest.h>

#include <algorithm>

#include "emu/host/U8Control.h"
#include "tests/emu/host/FakeSimulator.h"

namespace kv::emu::host {

namespace {

using emu::host::fake::FakeSimulator;
using Log = std::vector<std::string>;

constexpr const char* kRaiseTm0 = "WriteBit(0xf014,0x5,0x1)";
constexpr const char* kRaiseXi0 = "WriteBit(0xf014,0x1,0x1)";
constexpr const char* kLcdUpdate = "Msg(0x8068,0x0,0x0)";
// Showing and ending a QR code share message 0x8069: the first parameter is 1 to show and 0 to
// end, and when showing, the second is 0x3 for a small code or 0xb for a large one.
constexpr const char* kQrEnd = "Msg(0x8069,0x0,0x0)";
constexpr const char* kKeyWait = "Pause(KeyWait,540)";

class Services : public ::testing::Test {
  protected:
    void SetUp() override {
        host.SetUpSimulator(sim.Window());
        // Drops the entries made by the set-up, so that a test's log holds only what its services
        // did.
        sim.ClearLog();
    }

    // Places a NUL-terminated text where the host looks for QR texts; length 0 leaves just the
    // NUL, an empty text.
    void SetText(std::uint32_t length, char fill) {
        sim.Fill(0x4A800, length, static_cast<std::uint8_t>(fill));
        sim.SetByte(0x4A800 + length, 0);
    }

    // Declared before the host because the host's bindings point into it; members are destroyed in
    // reverse order, so it also outlives the host.
    emu::host::fake::FakeSimulator sim;
    U8Control host{sim.Bindings()};
};

TEST_F(Services, ReasonsOtherThanServiceOnlyClearBusyFlag) {
    for (std::int32_t reason : {1, 3, 4, 5}) {
        host.BusyFlag = true;
        sim.Raise(reason);
        EXPECT_FALSE(host.BusyFlag) << reason;
    }
    // An empty log also proves that the command byte was not read for these reasons.
    EXPECT_EQ(sim.Log(), Log{});
}

TEST_F(Services, TimerWaitPausesByCountThenClearsKeyBytes) {
    struct Case {
        std::uint8_t code;
        std::uint16_t count;
        std::uint32_t pauseMs;
    };
    // The pause is the count divided by 8, rounded down: 7 gives 0, 100 gives 12 and 0xFFFF gives
    // 8191. A count of 0 is the exception and gives 1. Codes 8, 9 and 255 are served as the same
    // timer wait as 0.
    const Case cases[] = {
        {0, 0, 1}, {0, 7, 0}, {8, 8, 1}, {255, 16, 2}, {0, 100, 12}, {9, 0xFFFF, 8191},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The count is split into a low byte at 0xF020 and a high byte at 0xF021.
        sim.SetByte(0xF020, c.count & 0xFF);
        sim.SetByte(0xF021, c.count >> 8);
        // Nonzero values make the later clearing of both key bytes visible.
        sim.SetByte(0x48E01, 0x55);
        sim.SetByte(0x48E02, 0x66);
        sim.ClearLog();
        sim.Request(c.code);
        // Here the interrupt is raised before the key bytes are written; a key wait does it the
        // other way round.
        EXPECT_EQ(sim.Log(), (Log{"Read(0x48e00,0x1)", "Read(0xf020,0x1)", "Read(0xf021,0x1)",
                                  "Pause(TimerWait," + std::to_string(c.pauseMs) + ")", kRaiseTm0,
                                  "Write(0x48e01,0x1)", "Write(0x48e02,0x1)"}));
        EXPECT_EQ(sim.Byte(0x48E01), 0);
        EXPECT_EQ(sim.Byte(0x48E02), 0);
    }
}

TEST_F(Services, KeyWaitWithoutKeyTimesOutAfter36Periods) {
    // A leftover key byte must not survive a wait that ends without a key. Such a wait answers
    // with zeros and the TM0 request, not XI0.
    sim.SetByte(0x48E01, 0x55);
    sim.Request(EMU_SVC_KEY_WAIT);
    // One wait of 36 x 15 ms that a queued key would end at once.
    EXPECT_EQ(sim.Log(), (Log{"Read(0x48e00,0x1)", "Read(0xf800,0x800)", kLcdUpdate, kKeyWait,
                              "Write(0x48e01,0x1)", "Write(0x48e02,0x1)", kRaiseTm0}));
    EXPECT_EQ(sim.Byte(0x48E01), 0);
    EXPECT_EQ(sim.Byte(0x48E02), 0);
}

TEST_F(Services, KeyWaitDeliversLowBytesOfAQueuedKey) {
    sim.Fill(0xF800, 2048, 0x5A);
    // Only the low byte of each id fits its mailbox byte, so 0x123 arrives as 0x23. As the key is
    // queued before the request, no pause appears in the log.
    host.PushKey(0x123, 0x45);
    sim.Request(EMU_SVC_KEY_WAIT);
    EXPECT_EQ(sim.Log(), (Log{"Read(0x48e00,0x1)", "Read(0xf800,0x800)", kLcdUpdate,
                              "Write(0x48e01,0x1)", "Write(0x48e02,0x1)", kRaiseXi0}));
    EXPECT_EQ(sim.Byte(0x48E01), 0x23);
    EXPECT_EQ(sim.Byte(0x48E02), 0x45);
    // Index 2047 is the last of the 2048 display bytes, so the copy is complete to its end.
    EXPECT_EQ(host.VramCopy()[2047], 0x5A);
}

TEST_F(Services, KeyPushedDuringTheWaitIsTakenAtOnce) {
    // The key arrives after the pause has been logged but before its condition is checked, so the
    // pause reports success and no second one follows.
    sim.onPause = [&](PauseKind, std::uint32_t) { host.PushKey(0x02, 0x20); };
    sim.Request(EMU_SVC_KEY_WAIT);
    EXPECT_EQ(sim.Count(kKeyWait), 1);
    EXPECT_EQ(sim.Byte(0x48E01), 0x02);
    EXPECT_EQ(sim.Byte(0x48E02), 0x20);
    EXPECT_EQ(sim.Log().back(), kRaiseXi0);
}

// A stop (the window closing) or a reset (the reset key pressed on the window)
// while the firmware waits, for a key or for its timer, ends the wait without
// an answer. A key typed right after a reset belongs to the restarted firmware.
TEST_F(Services, AStopOrResetDuringAWaitEndsItWithoutAnswer) {
    struct Case {
        const char* what;
        std::uint8_t code;
        bool reset;
    };
    const Case cases[] = {
        {"key wait, stop", EMU_SVC_KEY_WAIT, false},
        {"key wait, reset", EMU_SVC_KEY_WAIT, true},
        {"timer wait, stop", EMU_SVC_TIMER_WAIT, false},
        {"timer wait, reset", EMU_SVC_TIMER_WAIT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This host registers after the fixture's own and therefore receives the requests.
        U8Control fresh(sim.Bindings());
        fresh.SetUpSimulator(sim.Window());
        sim.onPause = [&](PauseKind, std::uint32_t) {
            if (c.reset) {
                // The service is still inside its pause on the test's thread while the reset runs
                // on the receiver's. RunOnUi returns after the reset, so the key pushed next is
                // not swept away with the old queue.
                sim.RunOnUi([&] { fresh.ResetAll(); });
                fresh.PushKey(0x02, 0x20);
            } else {
                fresh.StopSimulator();
            }
        };
        sim.ClearLog();
        sim.Request(c.code);
        // The hook refers to this round's host and case, which are gone once the round ends.
        sim.onPause = nullptr;
        // As the last entry, this shows that the abandoned service wrote no key bytes afterwards.
        EXPECT_EQ(sim.Log().back(), c.reset ? "SimReset" : "SimStop");
        EXPECT_EQ(sim.Count(kRaiseTm0) + sim.Count(kRaiseXi0), 0);
        EXPECT_EQ(fresh.QueueCount(), c.reset ? 1 : 0);
    }
}

// The reset key pressed while a busy poll waits for its display update, and a
// key typed right after: the poll leaves that key and the mailbox to the
// restarted firmware and raises nothing.
TEST_F(Services, ABusyPollOvertakenByAResetLeavesTheRestartedFirmwareAlone) {
    sim.onMessage = [&](const platform::messages::Message& m) {
        if (m.id != platform::messages::WM_EMU_LCD_UPDATE) return;
        // This hook runs on the receiver's thread, so the reset overtakes the poll between its
        // display update and its answer.
        host.ResetAll();
        host.PushKey(0x02, 0x20);
    };
    sim.Request(EMU_SVC_BUSY_POLL);
    sim.onMessage = nullptr;
    EXPECT_EQ(sim.Log().back(), "SimReset");
    EXPECT_EQ(host.QueueCount(), 1);
    // The byte still holds the request code, where a finished poll would have left 0 or 1.
    EXPECT_EQ(sim.Byte(0x48E00), EMU_SVC_BUSY_POLL);  // no answer written
    EXPECT_EQ(sim.Count(kRaiseTm0), 0);

    // This poll takes the key that survived the reset and answers 0, as it is not the break key.
    sim.Request(EMU_SVC_BUSY_POLL);  // the next request is served again
    EXPECT_EQ(host.QueueCount(), 0);
    EXPECT_EQ(sim.Byte(0x48E00), 0);
    EXPECT_EQ(sim.Count(kRaiseTm0), 1);
}

TEST_F(Services, KeyWaitTakingTheResetKeyResetsWithoutInterrupt) {
    // A held text, a filled display and a second queued key give the reset something to clear in
    // each place checked below.
    SetText(5, 'a');
    sim.Request(EMU_SVC_QR_TEXT_SMALL);
    sim.Fill(0xF800, 2048, 0xFF);
    host.PushKey(emu::host::fake::kResetId0, emu::host::fake::kResetId1);
    host.PushKey(1, 1);
    sim.ClearLog();

    sim.Request(EMU_SVC_KEY_WAIT);

    // The key bytes are still written, but no interrupt request follows. The reset then ends the
    // QR display and zeroes the display memory before it restarts the simulator.
    EXPECT_EQ(sim.Log(), (Log{"Read(0x48e00,0x1)", "Read(0xf800,0x800)", "Msg(0x8069,0x1,0x3)",
                              kLcdUpdate, kQrEnd, "Write(0x48e01,0x1)", "Write(0x48e02,0x1)",
                              "Write(0xf800,0x800)", "SimReset"}));
    EXPECT_EQ(host.QueueCount(), 0);
    EXPECT_EQ(host.QrText(), nullptr);
    EXPECT_EQ(host.VramCopy(), U8Control::Vram{});
    for (std::uint32_t a = 0xF800; a < 0x10000; ++a) ASSERT_EQ(sim.Byte(a), 0) << a;
}

TEST_F(Services, KeyWaitShowsQrCodeFirstOnlyWhileTextHeld) {
    host.PushKey(1, 1);
    sim.Request(EMU_SVC_KEY_WAIT);
    // Without a text, neither the large nor the small code may be shown.
    EXPECT_EQ(sim.Count("Msg(0x8069,0x1,0xb)") + sim.Count("Msg(0x8069,0x1,0x3)"), 0);

    SetText(3, 'x');
    sim.Request(EMU_SVC_QR_TEXT_LARGE);
    host.PushKey(1, 1);
    sim.ClearLog();
    sim.Request(EMU_SVC_KEY_WAIT);
    // Kept in one variable because Log returns a new copy each time, and the two iterators can be
    // compared only within the same vector.
    Log log = sim.Log();
    auto qr = std::find(log.begin(), log.end(), "Msg(0x8069,0x1,0xb)");
    auto lcd = std::find(log.begin(), log.end(), kLcdUpdate);
    ASSERT_NE(qr, log.end());
    EXPECT_LT(qr, lcd);
}

TEST_F(Services, BusyPollAnswersAndTakesAtMostOneKey) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> queued;
        std::uint8_t answer;
        int left;
        bool busyAfter;
    };
    // A poll removes the first key whatever it is: {1, 1} is discarded with answer 0, and {2, 2}
    // stays. The break key answers 1 and also removes what is queued behind it.
    const Case cases[] = {
        {"empty queue", {}, 0, 0, true},
        {"other key is lost", {{1, 1}, {2, 2}}, 0, 1, true},
        {"break key empties queue",
         {{emu::host::fake::kBreakId0, emu::host::fake::kBreakId1}, {2, 2}},
         1,
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one host, so keys left over from the previous case must go first.
        host.EmptyQueue();
        for (auto [id0, id1] : c.queued) host.PushKey(id0, id1);
        bool busyDuringUpdate = false;
        sim.onMessage = [&](const platform::messages::Message&) {
            // Sampled on the receiver's thread while the update is handled, to show that the flag
            // is set before the display is refreshed and not just at the end.
            busyDuringUpdate = host.BusyFlag;
        };
        sim.ClearLog();
        sim.Request(EMU_SVC_BUSY_POLL);
        sim.onMessage = nullptr;
        EXPECT_TRUE(busyDuringUpdate);
        EXPECT_EQ(sim.Log(), (Log{"Read(0x48e00,0x1)", "Read(0xf800,0x800)", kLcdUpdate,
                                  "Write(0x48e00,0x1)", kRaiseTm0}));
        EXPECT_EQ(sim.Byte(0x48E00), c.answer);
        EXPECT_EQ(host.QueueCount(), c.left);
        EXPECT_EQ(host.BusyFlag, c.busyAfter);
    }
    // The last case leaves the flag false, so it is set again for the following check to mean
    // something.
    host.BusyFlag = true;
    sim.Raise(1);  // any next callback ends the busy display
    EXPECT_FALSE(host.BusyFlag);
}

TEST_F(Services, NoticeAndRepaint) {
    sim.Request(EMU_SVC_NOTICE);
    // A notice sends its message without reading the display memory, unlike the repaint below.
    EXPECT_EQ(sim.Log(), (Log{"Read(0x48e00,0x1)", "Msg(0x8067,0x0,0x0)", kRaiseTm0}));
    sim.ClearLog();
    sim.Fill(0xF800, 2048, 0x81);
    sim.Request(EMU_SVC_REPAINT);
    EXPECT_EQ(sim.Log(),
              (Log{"Read(0x48e00,0x1)", "Read(0xf800,0x800)", "Msg(0xf,0x0,0x0)", kRaiseTm0}));
    EXPECT_EQ(host.VramCopy()[0], 0x81);
}

TEST_F(Services, QrTextIsReadWholeWhateverItsLength) {
    // The lengths lie just below, on and just above 4096, with longer ones both on and off a
    // multiple of it, so a piecewise read would show bytes lost or repeated at a boundary.
    for (std::uint32_t length : {1u, 4095u, 4096u, 4097u, 8192u, 10000u}) {
        SCOPED_TRACE(length);
        // The letter depends on the length, 'b' for 1 and 'n' for 4095, so remains of the previous
        // text would be noticed.
        SetText(length, static_cast<char>('a' + length % 26));
        sim.ClearLog();
        sim.Request(EMU_SVC_QR_TEXT_SMALL);
        auto text = host.QrText();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(*text, std::string(length, static_cast<char>('a' + length % 26)));
        EXPECT_EQ(text->c_str()[length], '\0');
        EXPECT_EQ(sim.Log().back(), kRaiseTm0);
        EXPECT_EQ(sim.Count("Msg(0x8069,0x1,0x3)"), 0);  // shown at the next key wait
    }
}

TEST_F(Services, QrTextWithoutNulEndsAtTheEndOfDataMemory) {
    sim.Fill(0x4A800, 0x90000 - 0x4A800, 'z');
    sim.Request(EMU_SVC_QR_TEXT_LARGE);
    auto text = host.QrText();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->size(), 0x90000u - 0x4A800u);
}

TEST_F(Services, QrKindFollowsTheCodeAndEmptyTextKeepsTheOld) {
    SetText(4, 'k');
    sim.Request(EMU_SVC_QR_TEXT_LARGE);
    EXPECT_EQ(host.QrKind(), QR_KIND_LARGE);
    auto before = host.QrText();

    SetText(0, 0);
    sim.Request(EMU_SVC_QR_TEXT_SMALL);
    EXPECT_EQ(host.QrKind(), QR_KIND_SMALL);
    // Compares the pointers, not the characters: an empty text changes the kind but leaves the
    // very same text object in place.
    EXPECT_EQ(host.QrText(), before);
    sim.Request(EMU_SVC_QR_TEXT_LARGE);
    EXPECT_EQ(host.QrKind(), QR_KIND_LARGE);
}

TEST_F(Services, QrEndDropsTextAndEndsDisplayAlsoWithoutText) {
    SetText(4, 'k');
    sim.Request(EMU_SVC_QR_TEXT_LARGE);
    // The second round starts with no text held and must still send the end message and raise the
    // interrupt.
    for (int round = 0; round < 2; ++round) {
        sim.ClearLog();
        sim.Request(EMU_SVC_QR_END);
        EXPECT_EQ(sim.Log(), (Log{"Read(0x48e00,0x1)", kQrEnd, kRaiseTm0}));
        EXPECT_EQ(host.QrText(), nullptr);
    }
}

TEST_F(Services, ServiceToAClosedWindowStillEndsWithItsInterrupt) {
    platform::messages::HeadlessReceiver gone;
    gone.Close();
    U8Control other(sim.Bindings());
    other.SetUpSimulator(gone.Handle());
    sim.ClearLog();
    sim.Request(EMU_SVC_NOTICE);
    EXPECT_EQ(sim.Log(), (Log{"Read(0x48e00,0x1)", kRaiseTm0}));
    EXPECT_TRUE(gone.Received().empty());
}

}  // namespace

}  // namespace kv::emu::host
