// Set-up, resets, stop and the ROM identification, against the stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "emu/host/U8Control.h"
#include "tests/emu/host/FakeSimulator.h"

namespace kv::emu::host {

namespace {

using emu::host::fake::FakeSimulator;
using Log = std::vector<std::string>;

TEST(U8Control, ConstructionTouchesNothing) {
    emu::host::fake::FakeSimulator sim;
    {
        U8Control host(sim.Bindings());
        EXPECT_EQ(sim.Log(), Log{});
        EXPECT_EQ(host.QrText(), nullptr);
        EXPECT_EQ(host.QrKind(), QR_KIND_SMALL);
        EXPECT_FALSE(host.MainWindow());
    }
}

TEST(U8Control, SetUpRunsInOrderWithLoadersBeforeFirstResetAndStartLast) {
    emu::host::fake::FakeSimulator sim;
    // Both ranges hold nonzero bytes beforehand, so the zero checks at the end prove that the
    // set-up cleared them.
    sim.Fill(0x48DFF, 256, 0xEE);
    sim.Fill(0xF800, 2048, 0xEE);
    U8Control host(sim.Bindings());
    host.SetUpSimulator(sim.Window());

    // The log is compared as a whole, so an extra, missing or moved call fails the test. The clear
    // at 0x48DFF comes before the ten loaders and so cannot wipe anything they write. The callback
    // is registered and the display memory cleared before SimReset and SimStart.
    EXPECT_EQ(sim.Log(), (Log{"SetMemoryModel(0x1)",
                              "SetCodeMemorySize(0x0,0x3ffff)",
                              "SetDataMemorySize(0xd000,0x8ffff)",
                              "SetRomWindowSize(0x0,0xcfff)",
                              "SetCodeMemoryDefaultCode(0x0)",
                              "SetInterruptTable(0x12)",
                              "SetWait(0x0)",
                              "Write(0x48dff,0x100)",
                              "Load1",
                              "Load2",
                              "Load3",
                              "Load4",
                              "Load5",
                              "Load6",
                              "Load7",
                              "Load8",
                              "Load9",
                              "Load10",
                              "SetCallbackFunc",
                              "Write(0xf050,0x1)",
                              "Write(0x48e01,0x1)",
                              "Write(0x48e02,0x1)",
                              "Write(0xf800,0x800)",
                              "SimReset",
                              "SimStart"}));
    EXPECT_EQ(host.MainWindow(), sim.Window());
    // ASSERT stops at the first wrong byte, so a failed clear gives one message with its address
    // instead of hundreds.
    for (std::uint32_t a = 0x48DFF; a < 0x48DFF + 256; ++a) ASSERT_EQ(sim.Byte(a), 0) << a;
    for (std::uint32_t a = 0xF800; a < 0x10000; ++a) ASSERT_EQ(sim.Byte(a), 0) << a;
}

// The preparation runs ahead on another thread while the window is built:
// it must neither register the host nor touch the CPU, and the set-up after
// it must not load the image a second time.
TEST(U8Control, PreparedSetUpLoadsOnceAndLeavesTheCpuToTheSetUp) {
    FakeSimulator sim;
    U8Control::PrepareSimulator(sim.Bindings());
    // A copy is kept because the fake's own log is cleared below, before the second half of the
    // test.
    const Log prepared = sim.Log();
    for (const char* touch : {"SetCallbackFunc", "SimReset", "SimStart", "Write(0xf050,0x1)"})
        EXPECT_EQ(std::count(prepared.begin(), prepared.end(), touch), 0) << touch;
    EXPECT_EQ(std::count(prepared.begin(), prepared.end(), "Load10"), 1);
    sim.ClearLog();

    // The host gets new bindings, but from the same fake, so it meets the simulator as the
    // preparation left it.
    U8Control host(sim.Bindings());
    host.SetUpSimulator(sim.Window(), /*prepared=*/true);

    // These are the last 7 of the 25 entries that a full set-up logs. The 18 before them, from
    // SetMemoryModel to Load10, must not be repeated.
    EXPECT_EQ(sim.Log(),
              (Log{"SetCallbackFunc", "Write(0xf050,0x1)", "Write(0x48e01,0x1)",
                   "Write(0x48e02,0x1)", "Write(0xf800,0x800)", "SimReset", "SimStart"}));
    EXPECT_EQ(host.MainWindow(), sim.Window());
}

TEST(U8Control, ResetAllEndsQrDisplayEmptiesQueueAndBlanksDisplay) {
    emu::host::fake::FakeSimulator sim;
    U8Control host(sim.Bindings());
    host.SetUpSimulator(sim.Window());
    // A QR text, a full display, key bytes and queued keys before the reset.
    sim.Fill(0x4A800, 3, 'q');
    sim.Request(EMU_SVC_QR_TEXT_LARGE);
    ASSERT_NE(host.QrText(), nullptr);
    sim.Fill(0xF800, 2048, 0xFF);
    // Fill changes only the simulator's memory. Without this refresh the host's copy might never
    // have held 0xFF, and the check for a blank copy after the reset would prove nothing.
    host.RefreshVramCopy();
    sim.SetByte(0x48E01, 4);
    sim.SetByte(0x48E02, 8);
    host.PushKey(1, 2);
    host.PushKey(3, 4);
    // Drops the entries of the set-up and the QR request, so that the log compared below is the
    // reset's alone.
    sim.ClearLog();

    host.ResetAll();

    // The window message goes out before memory is touched. Unlike the set-up, a reset registers
    // no callback, does not write 0xF050 and does not call SimStart.
    EXPECT_EQ(sim.Log(), (Log{"Msg(0x8069,0x0,0x0)", "Write(0x48e01,0x1)", "Write(0x48e02,0x1)",
                              "Write(0xf800,0x800)", "SimReset"}));
    EXPECT_EQ(host.QueueCount(), 0);
    EXPECT_EQ(host.QrText(), nullptr);
    EXPECT_EQ(sim.Byte(0x48E01), 0);
    EXPECT_EQ(sim.Byte(0x48E02), 0);
    EXPECT_EQ(host.VramCopy(), U8Control::Vram{});
    for (std::uint32_t a = 0xF800; a < 0x10000; ++a) ASSERT_EQ(sim.Byte(a), 0) << a;
}

// No fixed pause follows a stop: no callback starts after SimStop, and a stop
// waits for the one in progress (the threads test shows it).
TEST(U8Control, StopsTwiceAtExitWithoutPausing) {
    emu::host::fake::FakeSimulator sim;
    {
        // The inner scope makes the destructor run before the log is read. The second SimStop is
        // the destructor's, which stops again even after an explicit stop.
        U8Control host(sim.Bindings());
        host.SetUpSimulator(sim.Window());
        sim.ClearLog();
        host.StopSimulator();  // as the main window's OnDestroy does
    }                          // then the destructor
    EXPECT_EQ(sim.Log(), (Log{"SimStop", "SimStop"}));
}

TEST(U8Control, RomVersionPartsFromDataMemory) {
    emu::host::fake::FakeSimulator sim;
    U8Control host(sim.Bindings());
    const char part1[] = "KV77\xe9X";  // one byte of the upper half of the code page
    // X is not a hex digit, so the escape ends at e9 and the part is six bytes long. The loop
    // leaves out the literal's terminator, and the next part starts directly behind at 0x3FFF4, so
    // reading one byte too many would append its V.
    for (int i = 0; i < 6; ++i) sim.SetByte(0x3FFEE + i, static_cast<std::uint8_t>(part1[i]));
    sim.SetByte(0x3FFF4, 'V');
    sim.SetByte(0x3FFF5, 0);  // a zero byte ends the part early
    sim.SetByte(0x3FFF6, 0x12);
    sim.SetByte(0x3FFF7, 0xAB);
    // Each buffer has room for its part and a terminator: 6 + 1, 2 + 1, and 4 + 1 for two bytes
    // written as two hex digits each.
    char16_t a[7], b[3], c[5];
    host.ReadRomVersion(a, b, c);
    // The byte 0xE9 must widen to U+00E9; sign extension on the way to char16_t would give U+FFE9.
    EXPECT_EQ(std::u16string(a), u"KV77\u00e9X");
    EXPECT_EQ(std::u16string(b), u"V");
    EXPECT_EQ(std::u16string(c), u"12ab");
}

TEST(U8Control, CopyAnsiToWideFitsTheBuffer) {
    struct Case {
        const char* text;
        std::int32_t size;
        std::u16string expected;
        std::int32_t result;
    };
    // The result counts the units written, terminator included: abcdef in a buffer of 4 gives abc
    // plus the terminator, so 4. The bytes 0x80 and 0x9F must map to U+20AC and U+0178, as in
    // Windows-1252, so widening each byte unchanged is not enough.
    const Case cases[] = {
        {"abc", 8, u"abc", 4},    {"abc", 4, u"abc", 4},
        {"abcdef", 4, u"abc", 4},  // cut and terminated, never overrun
        {"", 3, u"", 1},          {"\x80\x9f", 3, u"\u20ac\u0178", 3},
        {"abc", 1, u"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The largest size in the table is 8, so nine units keep out[c.size] inside the array for
        // every case.
        char16_t out[9];
        std::fill(std::begin(out), std::end(out), u'#');
        EXPECT_EQ(U8Control::CopyAnsiToWide(c.text, out, c.size), c.result);
        EXPECT_EQ(std::u16string(out), c.expected);
        EXPECT_EQ(out[c.size], u'#');  // nothing written past the buffer
    }
    // With size 0 there is no room even for a terminator, so nothing is written and the result is
    // 0.
    char16_t untouched = u'#';
    EXPECT_EQ(U8Control::CopyAnsiToWide("abc", &untouched, 0), 0);
    EXPECT_EQ(untouched, u'#');
}

TEST(U8Control, CalcRamGoesThroughDataMemoryAtD000) {
    emu::host::fake::FakeSimulator sim;
    U8Control host(sim.Bindings());
    std::vector<std::uint8_t> ram(8192);
    // The cast keeps the low byte: index 100 gives 700, stored as 188.
    for (std::size_t i = 0; i < ram.size(); ++i) ram[i] = static_cast<std::uint8_t>(i * 7);
    EXPECT_TRUE(host.WriteCalcRam(ram.data()));
    EXPECT_EQ(sim.Byte(0xD000 + 100), ram[100]);
    EXPECT_EQ(sim.Byte(0xEFFF), ram[8191]);
    // The 8192 bytes fill 0xD000 to 0xEFFF, so 0xF000 is the first address behind them and must
    // stay untouched.
    EXPECT_EQ(sim.Byte(0xF000), 0);
    std::vector<std::uint8_t> back(8192);
    EXPECT_TRUE(host.ReadCalcRam(back.data()));
    EXPECT_EQ(back, ram);
}

}  // namespace

}  // namespace kv::emu::host
