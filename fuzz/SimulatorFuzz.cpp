// The simulated chip on any code image, memory map, interrupt table and
// memory model. Besides surviving every input, a run cut into one-instruction
// steps must end exactly where one long run ends: the core may not depend on
// where a budget stops it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "simu8/InterruptController.h"
#include "simu8/Machine.h"

namespace {

using simu8::Machine;
using simu8::RunResult;

constexpr uint64_t kInstructions = 3000;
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

std::unique_ptr<Machine> build(const Setup& s) {
    auto m = std::make_unique<Machine>();
    m->core.options.largeModel = s.largeModel;
    m->core.options.breakStops = true;
    if (s.config) m->chip.configure(*s.config);  // a refused map leaves the chip's own
    if (s.sources) m->chip.setInterruptSources(*s.sources);
    for (size_t i = 0; i < s.image.size(); ++i)
        m->chip.writeCode(s.imageAt + static_cast<uint32_t>(i), s.image[i]);
    if (s.defaultCode) m->chip.setDefaultCode(*s.defaultCode);
    for (const auto& [address, value] : s.pokes) m->chip.poke(address, value);
    m->reset();
    return m;
}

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x2000) return -1;
    FuzzedDataProvider in(data, size);
    const Setup setup = readSetup(in);

    // Setting up a chip costs more than running it: one input in four also
    // runs a second chip in single steps.
    const bool compareSteps = setup.checkSteps;
    auto whole = build(setup);
    const uint64_t a = drive(*whole, kInstructions);
    if (!compareSteps) return 0;
    auto stepped = build(setup);
    const uint64_t b = drive(*stepped, 1);
    bool same = a == b && sameState(whole->core.s, stepped->core.s) &&
                whole->core.stopCause == stepped->core.stopCause;
    const uint32_t ram = whole->chip.config().dataFirst;
    for (uint32_t i = 0; same && i < 0x2000; ++i)
        same = whole->chip.peek(ram + i) == stepped->chip.peek(ram + i);
    if (!same) {
        std::fprintf(stderr, "one run and single steps disagree: %llu vs %llu instructions\n",
                     static_cast<unsigned long long>(a), static_cast<unsigned long long>(b));
        std::abort();
    }
    return 0;
}
