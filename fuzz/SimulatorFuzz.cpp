// The simulated chip on any code image, memory map, interrupt table and
// memory model. Besides surviving every input, a run cut into one-instruction
// steps must end exactly where one long run ends: the core may not depend on
// where a budget stops it.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "simu8/InterruptController.h"
#include "simu8/Machine.h"
#include "tests/support/MachinePowerOn.h"

namespace kv::fuzz {

namespace {

using simu8::Machine;
using simu8::RunResult;

constexpr uint64_t kInstructions = 3000;
constexpr size_t kMostInput = 0x2000;
constexpr uint32_t kTimerRequest = 0xF014;  // answered services raise a request here

struct Setup {
    bool largeModel = true;
    bool checkSteps = false;
    std::optional<simu8::ChipConfig> config;                     // else the chip's own
    std::optional<std::vector<simu8::InterruptSource>> sources;  // else the standard ones
    std::optional<uint16_t> defaultCode;
    std::vector<std::pair<uint32_t, uint8_t>> pokes;
    uint32_t imageAt = 0;
    std::vector<uint8_t> image;
};

Setup readSetup(FuzzedDataProvider& in) {
    Setup s;
    s.largeModel = in.ConsumeBool();
    s.checkSteps = in.ConsumeIntegralInRange<int>(0, 3) == 0;
    if (in.ConsumeBool()) {  // a map of its own; configure() may refuse it
        simu8::ChipConfig c;
        c.codeFirst = in.ConsumeIntegral<uint32_t>() & 0xFFFFF;
        c.codeLast = in.ConsumeIntegral<uint32_t>() & 0xFFFFF;
        c.dataFirst = in.ConsumeIntegral<uint32_t>() & 0xFFFFF;
        c.dataLast = in.ConsumeIntegral<uint32_t>() & 0xFFFFF;
        c.romFirst = in.ConsumeIntegral<uint16_t>();
        c.romLast = in.ConsumeIntegral<uint16_t>();
        s.config = c;
    }
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            break;  // the standard sources
        case 1: {   // the host's record format
            const int count = in.ConsumeIntegralInRange<int>(0, 4);
            std::vector<uint8_t> records =
                in.ConsumeBytes<uint8_t>(static_cast<size_t>(count) * simu8::kInterruptRecordSize);
            records.resize(static_cast<size_t>(count) * simu8::kInterruptRecordSize);
            if (auto parsed = simu8::parseInterruptRecords(count, records.data()))
                s.sources = *parsed;
            break;
        }
        default:
            s.sources.emplace();  // no sources
    }
    // Filling all of code memory is the slowest step of a set-up: only some
    // runs do it.
    if (in.ConsumeIntegralInRange<int>(0, 3) == 0) s.defaultCode = in.ConsumeIntegral<uint16_t>();
    const int pokes = in.ConsumeIntegralInRange<int>(0, 8);
    for (int i = 0; i < pokes; ++i)
        s.pokes.emplace_back(in.ConsumeIntegral<uint32_t>() & 0xFFFFF,
                             in.ConsumeIntegral<uint8_t>());
    s.imageAt = in.ConsumeIntegralInRange<uint32_t>(0, 3) * 0x10000;
    s.image = in.ConsumeRemainingBytes<uint8_t>();
    return s;
}

// Images lie in the first kMostInput bytes of code segments 0 to 3, which
// the chip's own map holds.
constexpr uint32_t kImageWindows = 4;
constexpr uint32_t kWindowSize = kMostInput;

// The bytes of code memory where a default code `fill` stands.
std::vector<uint8_t> filled(uint16_t fill, size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i & 1) ? fill >> 8 : fill);
    return bytes;
}

// Writes `bytes` at the start of each image window (under the chip's own
// map).
void writeWindows(Machine& m, const std::vector<uint8_t>& bytes) {
    for (uint32_t w = 0; w < kImageWindows; ++w)
        m.chip.writeCode(uint64_t{w} * 0x10000, bytes.data(), bytes.size());
}

// `keptFill`: the machine is a KeptMachine that holds this default code
// already, in its windows too; the chip is not asked to fill again.
void setUp(Machine& m, const Setup& s, std::optional<uint16_t> keptFill = std::nullopt) {
    m.core.options.largeModel = s.largeModel;
    m.core.options.breakStops = true;
    if (s.config) m.chip.configure(*s.config);  // a refused map leaves the chip's own
    if (s.sources) m.chip.setInterruptSources(*s.sources);
    m.chip.writeCode(uint64_t{s.imageAt}, s.image.data(), s.image.size());
    if (s.defaultCode && s.defaultCode != keptFill) m.chip.setDefaultCode(*s.defaultCode);
    for (const auto& [address, value] : s.pokes) m.chip.poke(address, value);
    m.reset();
}

std::unique_ptr<Machine> build(const Setup& s) {
    auto m = std::make_unique<Machine>();
    setUp(*m, s);
    return m;
}

// A machine kept from one input to the next and put back to its new state
// before each: a new one takes megabytes of fresh memory, which costs more
// than the run.
//
// The chip remembers which code bytes were ever written, and a default code
// fills only the others. A kept chip has its image windows written from the
// start, so that what it remembers never depends on the inputs before; it
// puts the default code into them itself. Filling all of code memory costs
// more than most runs, so one machine takes the inputs without a default
// code (all code but the last image stays zero) and another those with one
// (refilled only for another default).
class KeptMachine {
  public:
    Machine& setUpFor(const Setup& s) {
        return s.defaultCode ? filled_.setUpFor(s, *s.defaultCode) : plain_.setUpFor(s, 0);
    }

  private:
    class One {
      public:
        One() { writeWindows(*machine_, filled(0, kWindowSize)); }

        Machine& setUpFor(const Setup& s, uint16_t fill) {
            Machine& m = *machine_;
            tests::support::clearDataMemory(m);  // under the last input's map
            tests::support::powerOnSettings(m);
            // Only the last image and the default code differ from what a
            // new machine would hold in the windows.
            if (fill != fill_) {
                window_ = filled(fill, kWindowSize);
                writeWindows(m, window_);
            } else if (lastImageSize_ > 0) {
                m.chip.writeCode(uint64_t{lastImageAt_}, window_.data(), lastImageSize_);
            }
            setUp(m, s, fill_ == fill ? std::optional<uint16_t>(fill) : std::nullopt);
            fill_ = fill;
            lastImageAt_ = s.imageAt;
            lastImageSize_ = s.image.size();
            return m;
        }

      private:
        std::unique_ptr<Machine> machine_ = std::make_unique<Machine>();
        uint16_t fill_ = 0;  // a new chip's code memory is zero
        std::vector<uint8_t> window_ = filled(0, kWindowSize);
        uint32_t lastImageAt_ = 0;
        size_t lastImageSize_ = 0;
    };

    One plain_, filled_;
};

// Runs up to kInstructions in runs of at most `step`, answering each service
// request with a timer request, as the host does. Returns the count executed.
uint64_t drive(Machine& m, uint64_t step) {
    uint64_t total = 0;
    while (total < kInstructions) {
        uint64_t executed = 0;
        const RunResult r = m.run(std::min(step, kInstructions - total), executed);
        if (executed > std::min(step, kInstructions - total)) {
            std::fprintf(stderr, "run() went past its budget\n");
            std::abort();
        }
        total += executed;
        if (r == RunResult::Service) {
            m.chip.takeServiceRequest();
            m.chip.poke(kTimerRequest, static_cast<uint8_t>(m.chip.peek(kTimerRequest) | 0x20));
        } else if (r == RunResult::Standby || r == RunResult::Halted) {
            break;
        }
    }
    return total;
}

bool sameState(const simu8::CpuState& a, const simu8::CpuState& b) {
    return a.r == b.r && a.pc == b.pc && a.sp == b.sp && a.ea == b.ea && a.lr == b.lr &&
           a.csr == b.csr && a.lcsr == b.lcsr && a.psw == b.psw && a.dsr == b.dsr &&
           a.elr == b.elr && a.ecsr == b.ecsr && a.epsw == b.epsw;
}

// Two machines that ran `a` and `b` instructions ended alike: counts, core
// state, stop cause and the first 8 KiB of RAM.
bool sameEnd(const Machine& x, uint64_t a, const Machine& y, uint64_t b) {
    bool same = a == b && sameState(x.core.s, y.core.s) && x.core.stopCause == y.core.stopCause;
    const uint32_t ram = x.chip.config().dataFirst;
    for (uint32_t i = 0; same && i < 0x2000; ++i)
        same = x.chip.peek(ram + i) == y.chip.peek(ram + i);
    return same;
}

// Every code byte, and every data byte the map gives storage to: whole
// pages where the bus has them (after a run, its page table is the map's).
bool sameMemory(Machine& x, Machine& y) {
    const simu8::Bus& bx = x.chip.bus();
    const simu8::Bus& by = y.chip.bus();
    if (!std::equal(bx.code, bx.code + simu8::kCodeSpace, by.code)) return false;
    auto sameData = [&](uint32_t first, uint32_t last) {
        for (uint32_t page = first >> simu8::kPageBits; page <= last >> simu8::kPageBits; ++page) {
            const uint8_t* px = bx.readPage[page];
            const uint8_t* py = by.readPage[page];
            const uint32_t start = page << simu8::kPageBits;
            if (px && py) {
                if (!std::equal(px, px + simu8::kPageSize, py)) return false;
                continue;
            }
            for (uint32_t a = start; a < start + simu8::kPageSize; ++a)
                if (x.chip.peek(a) != y.chip.peek(a)) return false;
        }
        return true;
    };
    const simu8::ChipConfig& c = x.chip.config();
    return sameData(0, 0xFFFF) && (c.dataFirst > c.dataLast || sameData(c.dataFirst, c.dataLast));
}

[[noreturn]] void fail(const char* what, uint64_t a, uint64_t b) {
    std::fprintf(stderr, "%s: %llu vs %llu instructions\n", what,
                 static_cast<unsigned long long>(a), static_cast<unsigned long long>(b));
    std::abort();
}

}  // namespace

}  // namespace kv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kv::fuzz::kMostInput) return -1;
    FuzzedDataProvider in(data, size);
    const kv::fuzz::Setup setup = kv::fuzz::readSetup(in);

    static kv::fuzz::KeptMachine keptWhole, keptStepped;
    kv::fuzz::Machine& whole = keptWhole.setUpFor(setup);
    // Now and then a new machine takes the input too: a kept one must end
    // exactly as it does, memory and all, or what the fuzzer finds would
    // depend on the inputs before.
    static uint64_t inputs = 0;
    std::unique_ptr<kv::fuzz::Machine> fresh =
        ++inputs % 64 == 0 ? kv::fuzz::build(setup) : nullptr;
    const uint64_t a = kv::fuzz::drive(whole, kv::fuzz::kInstructions);
    if (fresh) {
        const uint64_t c = kv::fuzz::drive(*fresh, kv::fuzz::kInstructions);
        if (!kv::fuzz::sameEnd(whole, a, *fresh, c) || !kv::fuzz::sameMemory(whole, *fresh))
            kv::fuzz::fail("a kept machine and a new one disagree", a, c);
    }

    // One input in four also runs a second chip in single steps.
    if (!setup.checkSteps) return 0;
    kv::fuzz::Machine& stepped = keptStepped.setUpFor(setup);
    const uint64_t b = kv::fuzz::drive(stepped, 1);
    if (!kv::fuzz::sameEnd(whole, a, stepped, b))
        kv::fuzz::fail("one run and single steps disagree", a, b);
    return 0;
}
