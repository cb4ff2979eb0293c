// The chip around the core: memory map, service doorbell, standby, the
// interrupt controller and reset.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "simu8/Machine.h"
#include "simu8/testing/ProgramBuilder.h"

namespace kv::simu8 {
namespace {

using u8::Op;

constexpr uint16_t seg(uint8_t s) { return static_cast<uint16_t>(0xE300 | s); }

class Chip : public ::testing::Test {
  protected:
    void SetUp() override {
        code16(0, 0xF000);  // SP: top of the RAM in segment 0
        code16(2, 0x0100);
        code16(0x12, 0x0300);  // TM0INT
        code16(0x08, 0x0380);  // WDTINT (non-maskable)
    }
    void code16(uint32_t a, uint16_t w) {
        m.chip.writeCode(a, static_cast<uint8_t>(w));
        m.chip.writeCode(a + 1, static_cast<uint8_t>(w >> 8));
    }
    void load(const ProgramBuilder& p) {
        const auto bytes = p.bytes();
        for (size_t i = 0; i < bytes.size(); ++i)
            m.chip.writeCode(p.origin() + static_cast<uint32_t>(i), bytes[i]);
    }
    RunResult run(uint64_t budget = 1000) {
        uint64_t executed = 0;
        return m.run(budget, executed);
    }

    Machine m;
};

TEST_F(Chip, MemoryMapSeenByTheHost) {
    code16(0x3FFEE, 0x4B56);  // "VK" in the ROM identification area
    code16(0x0C00, 0x1234);
    EXPECT_EQ(m.chip.peek(0x3FFEE), 0x56);  // data segment 3 reads code memory
    EXPECT_EQ(m.chip.peek(0x3FFEF), 0x4B);
    EXPECT_EQ(m.chip.peek(0x0C00), 0x34);  // the ROM window reads code segment 0
    EXPECT_FALSE(m.chip.poke(0x0C00, 0));  // and is read-only
    EXPECT_FALSE(m.chip.poke(0x3FFEE, 0));
    EXPECT_EQ(m.chip.peek(0x0C00), 0x34);

    struct {
        uint32_t address;
        bool writable;
    } cases[] = {
        {0xD000, true},   {0xEFFF, true},    {0xF014, true},     {0xF800, true},
        {0xFFFF, true},   {0x40000, true},   {0x48E00, true},    {0x8FFFF, true},
        {0x90000, false}, {0xFFFFFF, false}, {0x1000000, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m.chip.poke(c.address, 0xA5), c.writable) << std::hex << c.address;
        EXPECT_EQ(m.chip.peek(c.address), c.writable ? 0xA5 : 0x00) << std::hex << c.address;
    }
}

TEST_F(Chip, EdgesInsideAPageStillHold) {
    ChipConfig c = m.chip.config();
    c.dataFirst = 0xD080;
    c.romLast = 0xD07F;
    ASSERT_TRUE(m.chip.configure(c));
    code16(0xD07E, 0xBEEF);
    EXPECT_EQ(m.chip.peek(0xD07F), 0xBE);
    EXPECT_FALSE(m.chip.poke(0xD07F, 1));
    EXPECT_TRUE(m.chip.poke(0xD080, 1));

    // The CPU sees the same edge through the slow path.
    ProgramBuilder p;
    p.op(Op::MovRI, 0, 0x11).op2(Op::StERDadr, 0, 0, 0xD07E).op2(Op::LERDadr, 2, 0, 0xD07E);
    p.op2(Op::StRDadr, 0, 0, 0xD080).op(Op::Brk);
    load(p);
    m.core.options.breakStops = true;
    m.reset();
    EXPECT_EQ(run(), RunResult::Halted);
    EXPECT_EQ(m.core.s.er(2), 0xBEEF);
    EXPECT_EQ(m.chip.peek(0xD080), 0x11);

    c.codeLast = 0x100000;  // beyond the code space
    EXPECT_FALSE(m.chip.configure(c));
}

TEST_F(Chip, ANewMapDropsThePagesOfTheOldOne) {
    ProgramBuilder p;
    p.op(Op::MovRI, 0, 0x5A);
    p.word(seg(8)).op2(Op::StRDadr, 0, 0, 0x1234);
    p.word(seg(8)).op2(Op::LRDadr, 1, 0, 0x1234);
    p.op(Op::Brk);
    load(p);
    m.core.options.breakStops = true;
    m.reset();
    ASSERT_EQ(run(), RunResult::Halted);  // builds the page table with segment 8 as RAM
    EXPECT_EQ(m.core.s.r[1], 0x5A);

    ChipConfig c = m.chip.config();
    c.dataLast = 0x7FFFF;
    ASSERT_TRUE(m.chip.configure(c));
    m.reset();
    m.core.s.r[1] = 0x33;
    EXPECT_EQ(run(), RunResult::Halted);
    EXPECT_EQ(m.core.s.r[1], 0x00);  // segment 8 is gone: reads 0, the store was dropped
    EXPECT_EQ(m.chip.peek(0x81234), 0x00);
    c.dataLast = 0x8FFFF;
    ASSERT_TRUE(m.chip.configure(c));
    EXPECT_EQ(m.chip.peek(0x81234), 0x5A);  // the RAM itself kept its byte
}

// Resident bytes of [first, first + bytes), in whole pages.
size_t residentBytes(const void* first, size_t bytes) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = reinterpret_cast<uintptr_t>(first) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(first) + bytes;
    std::vector<unsigned char> in((end - start + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(start), end - start, in.data()) != 0) return SIZE_MAX;
    size_t resident = 0;
    for (const unsigned char v : in) resident += (v & 1) * page;
    return resident;
}

TEST_F(Chip, PageTablesAndUnwrittenRamTakeNoMemory) {
    load(ProgramBuilder().op(Op::Brk));
    m.core.options.breakStops = true;
    m.reset();
    ASSERT_EQ(run(), RunResult::Halted);
    // The tables hold pointers only for segment 0 and the code and data
    // ranges (segments 0-8), a few KB of each 512 KB table.
    const Bus& bus = m.chip.bus();
    EXPECT_LE(residentBytes(bus.readPage.data(), sizeof(bus.readPage)), 64u * 1024);
    EXPECT_LE(residentBytes(bus.writePage.data(), sizeof(bus.writePage)), 64u * 1024);
    // Nor does RAM that was never written (segments 4-8 here).
    ASSERT_NE(bus.readPage[0x40000 >> kPageBits], nullptr);
    EXPECT_LE(residentBytes(bus.readPage[0x40000 >> kPageBits], 0x50000), 8u * 1024);
}

TEST_F(Chip, CpuCannotWriteCodeOrUnmappedMemory) {
    ProgramBuilder p;
    p.op(Op::MovRI, 0, 0x99);
    p.op2(Op::StRDadr, 0, 0, 0x0C00);               // ROM window
    p.word(seg(2)).op2(Op::StRDadr, 0, 0, 0x0C00);  // code mirror
    p.word(seg(9)).op2(Op::StRDadr, 0, 0, 0x0C00);  // nothing there
    p.word(seg(9)).op2(Op::LRDadr, 1, 0, 0x0C00);
    p.word(seg(4)).op2(Op::StRDadr, 0, 0, 0x0C00);  // RAM
    p.word(seg(4)).op2(Op::LRDadr, 2, 0, 0x0C00);
    p.op(Op::Brk);
    load(p);
    m.core.options.breakStops = true;
    m.reset();
    m.core.s.r[1] = 0x55;
    EXPECT_EQ(run(), RunResult::Halted);
    EXPECT_EQ(m.core.stopCause, StopCause::Break);
    EXPECT_EQ(m.chip.codeByte(0x0C00), 0x00);
    EXPECT_EQ(m.chip.codeByte(0x20C00), 0x00);
    EXPECT_EQ(m.core.s.r[1], 0x00);
    EXPECT_EQ(m.core.s.r[2], 0x99);
}

TEST_F(Chip, DoorbellStopsRightAfterTheStore) {
    ProgramBuilder p;
    p.op(Op::MovRI, 0, 7)
        .word(seg(4))
        .op2(Op::StRDadr, 0, 0, 0x8E00)
        .op(Op::MovRI, 1, 1)
        .op(Op::Brk);
    load(p);
    m.reset();
    uint64_t executed = 0;
    EXPECT_EQ(m.run(1000, executed), RunResult::Service);
    EXPECT_EQ(executed, 2u);
    EXPECT_EQ(m.core.s.r[1], 0);  // the next instruction has not run
    EXPECT_EQ(m.chip.peek(0x48E00), 7);
    EXPECT_TRUE(m.chip.takeServiceRequest());
    EXPECT_FALSE(m.chip.takeServiceRequest());
    m.core.options.breakStops = true;
    EXPECT_EQ(run(), RunResult::Halted);
    EXPECT_EQ(m.core.s.r[1], 1);

    // The host's own writes there ring nothing.
    EXPECT_TRUE(m.chip.poke(0x48E00, 1));
    EXPECT_FALSE(m.chip.serviceRequested());
}

// Enable TM0INT, EI, standby; the handler counts in R8 and the program
// stops at BRK after waking.
ProgramBuilder standbyProgram() {
    ProgramBuilder p;
    p.op(Op::MovRI, 0, 0x20).op2(Op::StRDadr, 0, 0, 0xF010);  // enable TM0INT
    p.op(Op::Ei);
    p.op(Op::MovRI, 0, 1).op2(Op::StRDadr, 0, 0, 0xF009);  // standby
    p.op(Op::Brk);
    return p;
}

TEST_F(Chip, StandbyWaitsForAnEnabledRequest) {
    load(standbyProgram());
    load(ProgramBuilder(0x300).op(Op::AddRI, 8, 1).op(Op::Rti));
    m.core.options.breakStops = true;
    m.reset();
    EXPECT_EQ(run(), RunResult::Standby);
    EXPECT_EQ(run(), RunResult::Standby);
    EXPECT_EQ(m.chip.peek(0xF009), 0);  // bit 0 reads back 0

    m.chip.poke(0xF014, 0x04);  // a request that is not enabled does not wake it
    EXPECT_EQ(run(), RunResult::Standby);
    m.chip.poke(0xF014, 0x24);  // TM0INT
    EXPECT_EQ(run(), RunResult::Halted);
    EXPECT_EQ(m.core.s.r[8], 1);
    EXPECT_EQ(m.chip.peek(0xF014), 0x04);  // accepting cleared only its own bit
}

TEST_F(Chip, StandbyWithARequestAlreadyPendingGoesOn) {
    // With MIE 0 the firmware polls: standby returns at once and the request stays.
    ProgramBuilder p;
    p.op(Op::MovRI, 0, 1).op2(Op::StRDadr, 0, 0, 0xF009).op(Op::Brk);
    load(p);
    m.core.options.breakStops = true;
    m.reset();
    m.chip.poke(0xF010, 0x20);
    m.chip.poke(0xF014, 0x20);
    EXPECT_EQ(run(), RunResult::Halted);
    EXPECT_EQ(m.core.stopCause, StopCause::Break);
    EXPECT_EQ(m.chip.peek(0xF014), 0x20);
}

TEST_F(Chip, FirmwareRequestsAndNonMaskableSource) {
    ProgramBuilder p;
    p.op(Op::MovRI, 0, 0x20).op2(Op::StRDadr, 0, 0, 0xF010).op(Op::Ei);
    p.op2(Op::StRDadr, 0, 0, 0xF014);  // the firmware requests TM0INT itself
    p.op(Op::Di).op(Op::MovRI, 0, 0x01).op2(Op::StRDadr, 0, 0, 0xF014);  // WDTINT needs no MIE
    p.op(Op::Brk);
    load(p);
    load(ProgramBuilder(0x300).op(Op::AddRI, 8, 1).op(Op::Rti));
    load(ProgramBuilder(0x380).op(Op::AddRI, 9, 1).op(Op::Rti));
    m.core.options.breakStops = true;
    m.reset();
    EXPECT_EQ(run(), RunResult::Halted);
    EXPECT_EQ(m.core.s.r[8], 1);
    EXPECT_EQ(m.core.s.r[9], 1);
    EXPECT_EQ(m.chip.peek(0xF014), 0);
}

TEST_F(Chip, ResetClearsInterruptRegistersButKeepsMemory) {
    const std::pair<uint32_t, uint8_t> writes[] = {{0xF010, 0x22}, {0xF014, 0x20}, {0xF016, 3},
                                                   {0xF050, 0x5A}, {0xD123, 0x77}, {0x48E01, 9}};
    for (auto [a, v] : writes) m.chip.poke(a, v);
    m.reset();
    for (auto [a, v] : writes) {
        const bool interruptRegister = a >= 0xF010 && a <= 0xF016;
        EXPECT_EQ(m.chip.peek(a), interruptRegister ? 0 : v) << std::hex << a;
    }
    EXPECT_EQ(m.core.s.sp, 0xF000);
    EXPECT_EQ(m.core.s.pc, 0x0100);
}

TEST(InterruptRecords, ParsedFromTheHostLayout) {
    const auto standard = standardInterruptSources();
    std::vector<uint8_t> raw(standard.size() * kInterruptRecordSize,
                             0xCC);  // reserved bytes: any value
    for (size_t i = 0; i < standard.size(); ++i) {
        uint8_t* r = &raw[i * kInterruptRecordSize];
        const InterruptSource& s = standard[i];
        auto le32 = [](uint8_t* p, uint32_t v) {
            for (int k = 0; k < 4; ++k) p[k] = static_cast<uint8_t>(v >> 8 * k);
        };
        le32(r, s.vector);
        le32(r + 4, s.enableAddress);
        r[8] = s.enableBit;
        le32(r + 12, s.requestAddress);
        r[16] = s.requestBit;
        std::memset(r + 17, 0, 20);
        std::memcpy(r + 17, s.name.data(), s.name.size());
    }
    const auto parsed = parseInterruptRecords(static_cast<int32_t>(standard.size()), raw.data());
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->size(), 18u);
    EXPECT_EQ((*parsed)[0].name, "WDTINT");
    EXPECT_TRUE((*parsed)[0].nonMaskable());
    EXPECT_EQ((*parsed)[5].name, "TM0INT");
    EXPECT_EQ((*parsed)[5].vector, 0x12);
    EXPECT_EQ((*parsed)[17].enableAddress, 0xF012u);

    raw[16] = 8;  // request bit out of range
    EXPECT_FALSE(parseInterruptRecords(18, raw.data()));
    EXPECT_FALSE(parseInterruptRecords(-1, raw.data()));
    EXPECT_FALSE(parseInterruptRecords(1, nullptr));
}

TEST(DefaultCode, FillsOnlyBytesNeverWritten) {
    Machine m;
    m.chip.writeCode(0x101, 0x12);
    m.chip.setDefaultCode(0xFE8F);
    EXPECT_EQ(m.chip.codeByte(0x100), 0x8F);
    EXPECT_EQ(m.chip.codeByte(0x101), 0x12);
    EXPECT_EQ(m.chip.codeByte(0x3FFFF), 0xFE);
    EXPECT_FALSE(m.chip.writeCode(0x40000, 1));  // outside the configured code memory
}

}  // namespace
}  // namespace kv::simu8
