// The C interface as the host uses it: a firmware-like program that asks for
// service through the doorbell and waits in standby for the answer, driven
// from other threads while the callback runs or blocks.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "simu8/InterruptController.h"
#include "simu8/include/SimU8.h"
#include "simu8/testing/ProgramBuilder.h"
#include "tests/support/CalculatorMemoryMap.h"

namespace kv::simu8 {

namespace {

using namespace std::chrono_literals;
using u8::Op;

// Counts starts in D004h, services in D000h and answered interrupts in D002h. The
// request is made with interrupts off, so the answer cannot come before the
// standby; EI then takes it.
ProgramBuilder serviceLoop() {
    ProgramBuilder p;
    p.op2(Op::LERDadr, 6, 0, 0xD004).op(Op::AddERI, 6, 1).op2(Op::StERDadr, 6, 0, 0xD004);
    p.op(Op::MovRI, 0, 0x20).op2(Op::StRDadr, 0, 0, 0xF010);  // enable TM0INT
    p.label("loop");
    p.op2(Op::LERDadr, 2, 0, 0xD000).op(Op::AddERI, 2, 1).op2(Op::StERDadr, 2, 0, 0xD000);
    p.op(Op::Di);
    p.op(Op::MovRI, 0, 3).word(0xE304).op2(Op::StRDadr, 0, 0, 0x8E00);  // service 3
    p.op(Op::MovRI, 0, 1).op2(Op::StRDadr, 0, 0, 0xF009);               // standby
    p.op(Op::Ei);
    p.branch(Op::Bal, "loop");
    return p;
}

ProgramBuilder tm0Handler() {
    ProgramBuilder p(0x300);
    p.op2(Op::LERDadr, 4, 0, 0xD002)
        .op(Op::AddERI, 4, 1)
        .op2(Op::StERDadr, 4, 0, 0xD002)
        .op(Op::Rti);
    return p;
}

std::vector<uint8_t> interruptRecords() {
    const auto sources = standardInterruptSources();
    std::vector<uint8_t> raw(sources.size() * kInterruptRecordSize, 0);
    for (size_t i = 0; i < sources.size(); ++i) {
        uint8_t* r = &raw[i * kInterruptRecordSize];
        const uint32_t words[] = {sources[i].vector, sources[i].enableAddress, 0,
                                  sources[i].requestAddress};
        std::memcpy(r, words, sizeof words);
        r[8] = sources[i].enableBit;
        r[16] = sources[i].requestBit;
        std::memcpy(r + 17, sources[i].name.data(), sources[i].name.size());
    }
    return raw;
}

void writeCode(const ProgramBuilder& p) {
    const auto bytes = p.bytes();
    ASSERT_EQ(WriteCodeMemory(p.origin(), static_cast<uint32_t>(bytes.size()), bytes.data()), 0);
}
void writeCodeWord(uint32_t address, uint16_t w) {
    const uint8_t b[2] = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)};
    ASSERT_EQ(WriteCodeMemory(address, 2, b), 0);
}

uint16_t readWord(uint32_t address) {
    uint8_t b[2] = {};
    ReadDataMemory(address, 2, b);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

// What the host's callback sees, and a gate that can hold it.
struct Host {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int32_t> reasons;
    std::vector<uint8_t> codes;
    bool holdNext = false;  // the next service blocks until released
    bool held = false;      // a callback is blocked right now
    bool release = false;
    bool gateTimedOut = false;
    int resetAt = -1;  // service number at which the callback resets the CPU
    int active = 0;    // callbacks running now

    size_t count(int32_t reason) {
        return static_cast<size_t>(std::count(reasons.begin(), reasons.end(), reason));
    }
    template <class Pred>
    bool waitFor(Pred pred) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, pred);
    }
};

void serve(Host& host, int32_t reason);

void onEvent(int32_t reason, void* user) {
    auto& host = *static_cast<Host*>(user);
    {
        std::lock_guard lock(host.mutex);
        ++host.active;
    }
    serve(host, reason);
    std::lock_guard lock(host.mutex);
    --host.active;
    host.changed.notify_all();
}

void serve(Host& host, int32_t reason) {
    std::unique_lock lock(host.mutex);
    host.reasons.push_back(reason);
    host.changed.notify_all();
    if (reason != kSimReasonService) return;
    uint8_t code = 0;
    ReadDataMemory(0x48E00, 1, &code);
    host.codes.push_back(code);
    if (host.holdNext) {
        host.holdNext = false;
        host.held = true;
        host.changed.notify_all();
        host.gateTimedOut = !host.changed.wait_for(lock, 10s, [&] { return host.release; });
        host.held = false;
        host.changed.notify_all();
    }
    if (static_cast<int>(host.codes.size()) == host.resetAt) {
        lock.unlock();
        SimReset();  // the reset key: no answer, the firmware starts again
        return;
    }
    lock.unlock();
    WriteBitDataMemory(0xF014, 5, 1);
}

class SimU8Api : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tests::support::SetUpCalculatorMemoryMap());
        const auto records = interruptRecords();
        ASSERT_EQ(SetInterruptTable(18, records.data()), 0);
        ASSERT_EQ(SetCallbackFunc(onEvent, &host), 0);
        writeCodeWord(0, 0xF000);
        writeCodeWord(2, 0x0100);
        writeCodeWord(0x12, 0x0300);
        writeCode(serviceLoop());
        writeCode(tm0Handler());
        const uint8_t zero[6] = {};
        WriteDataMemory(0xD000, 6, zero);
        SimReset();
    }
    // As the host does: stop, pause, and only then let the callback's data go.
    void TearDown() override {
        SimStop();
        {
            std::lock_guard lock(host.mutex);
            host.release = true;
        }
        host.changed.notify_all();
        std::this_thread::sleep_for(50ms);
        EXPECT_TRUE(host.waitFor([&] { return host.active == 0; }));
        SetCallbackFunc(nullptr, nullptr);
    }

    Host host;
};

TEST_F(SimU8Api, ServicesAreAnsweredWhileTheHostReadsMemory) {
    SimStart();
    std::vector<uint8_t> vram(2048);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(ReadDataMemory(0xF800, 2048, vram.data()), 0);
    ASSERT_TRUE(host.waitFor([&] { return host.codes.size() >= 300; }));
    SimStop();
    std::this_thread::sleep_for(50ms);
    const uint16_t services = readWord(0xD000), answered = readWord(0xD002);
    EXPECT_GE(services, 300);
    EXPECT_LE(services - answered, 1);
    std::lock_guard lock(host.mutex);
    EXPECT_EQ(host.codes.size(), host.count(kSimReasonService));
    EXPECT_TRUE(
        std::all_of(host.codes.begin(), host.codes.end(), [](uint8_t c) { return c == 3; }));
}

TEST_F(SimU8Api, StopAndResetDoNotWaitForABlockedCallback) {
    {
        std::lock_guard lock(host.mutex);
        host.holdNext = true;
    }
    SimStart();
    ASSERT_TRUE(host.waitFor([&] { return host.held; }));
    // The callback waits for this thread: neither call may wait for it.
    SimStop();
    SimReset();
    SimStop();  // harmless a second time
    size_t callbacks = 0;
    {
        std::lock_guard lock(host.mutex);
        EXPECT_TRUE(host.held);
        host.release = true;
        callbacks = host.reasons.size();
    }
    host.changed.notify_all();
    ASSERT_TRUE(host.waitFor([&] { return !host.held; }));
    EXPECT_FALSE(host.gateTimedOut);
    std::this_thread::sleep_for(100ms);
    {
        std::lock_guard lock(host.mutex);
        EXPECT_EQ(host.reasons.size(), callbacks);  // stopped: nothing new started
    }

    // Started again, the firmware runs from its reset vector on the RAM it had.
    const uint16_t before = readWord(0xD000);
    SimStart();
    ASSERT_TRUE(host.waitFor([&] { return host.count(kSimReasonService) >= 5; }));
    SimStop();
    EXPECT_EQ(readWord(0xD004), 2);
    EXPECT_GT(readWord(0xD000), before);
}

TEST_F(SimU8Api, ResetFromInsideTheCallbackRestartsTheFirmware) {
    host.resetAt = 3;
    SimStart();
    ASSERT_TRUE(host.waitFor([&] { return host.codes.size() >= 6; }));
    SimStop();
    std::lock_guard lock(host.mutex);
    EXPECT_EQ(host.count(kSimReasonReset), 1u);
    // Service 3 got no answer; the restarted firmware went on counting.
    EXPECT_EQ(readWord(0xD004), 2);
    EXPECT_GE(readWord(0xD000), 6);
}

TEST_F(SimU8Api, UndefinedInstructionHaltsAndSaysSo) {
    writeCodeWord(0x100, 0xFE6F);
    SimReset();
    SimStart();
    ASSERT_TRUE(host.waitFor([&] { return host.count(kSimReasonHalted) == 1; }));
    std::this_thread::sleep_for(20ms);
    std::lock_guard lock(host.mutex);
    EXPECT_EQ(host.count(kSimReasonHalted), 1u);
    EXPECT_EQ(host.count(kSimReasonService), 0u);
}

TEST_F(SimU8Api, MemoryFunctionsReportWhatTheyCouldNotDo) {
    const uint8_t id[6] = {'K', 'V', '7', '7', '0', 0};
    ASSERT_EQ(WriteCodeMemory(0x3FFEE, 6, id), 0);
    uint8_t out[8] = {};
    EXPECT_EQ(ReadDataMemory(0x3FFEE, 6, out), 0);  // segment 3 shows code memory
    EXPECT_EQ(std::memcmp(out, id, 6), 0);
    EXPECT_EQ(WriteDataMemory(0x3FFEE, 1, id), -1);  // read-only

    std::memset(out, 0xAA, sizeof out);
    EXPECT_EQ(ReadDataMemory(0xFFFFFC, 8, out), -1);  // runs off the end: zeros there
    EXPECT_EQ(out[7], 0);
    EXPECT_EQ(WriteCodeMemory(0x3FFFF, 2, id), -1);  // second byte is outside
    EXPECT_EQ(WriteBitDataMemory(0xF014, 8, 1), -1);
    EXPECT_EQ(ReadDataMemory(0xD000, 4, nullptr), -1);
    EXPECT_EQ(SetMemoryModel(2), -1);
    EXPECT_EQ(SetCodeMemorySize(0x10, 0x0F), -1);
    EXPECT_EQ(SetInterruptTable(-3, nullptr), -1);

    EXPECT_EQ(WriteBitDataMemory(0xF015, 3, 1), 0);
    EXPECT_EQ(WriteBitDataMemory(0xF015, 0, 1), 0);
    EXPECT_EQ(WriteBitDataMemory(0xF015, 3, 0), 0);
    EXPECT_EQ(ReadDataMemory(0xF015, 1, out), 0);
    EXPECT_EQ(out[0], 0x01);
}

}  // namespace

}  // namespace kv::simu8
