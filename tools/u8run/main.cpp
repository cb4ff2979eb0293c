// u8run: loads a raw code image, runs it headless on the simulated chip and
// prints the registers and chosen data-memory ranges.
//
// Exit status: 0 stopped at BRK, 1 bad arguments or files, 2 undefined
// instruction or standby with nothing to wake the core, 3 step limit.
#include <cstdio>
#include <string>
#include <vector>

#include "simu8/Machine.h"
#include "tools/u8run/RunOptions.h"
#include "tools/u8run/Tracer.h"
#include "u8/ReadWholeFile.h"

namespace kv::tools::u8run {

namespace {

using simu8::Machine;
using simu8::RunResult;

// A failed read is passed on as nullopt. An empty vector is not a failure here: main refuses an
// empty image itself, but an empty data file simply writes nothing.
std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    const std::optional<std::string> bytes = u8::readWholeFile(path);
    if (!bytes) return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

void printRegisters(const simu8::CpuState& s) {
    for (int i = 0; i < 16; ++i) std::printf("R%-2d=%02X%s", i, s.r[i], i % 8 == 7 ? "\n" : " ");
    std::printf("PC=%X:%04X SP=%04X EA=%04X LR=%X:%04X DSR=%02X\n", s.csr, s.pc, s.sp, s.ea, s.lcsr,
                s.lr, s.dsr);
    std::printf("PSW=%02X [%c%c%c%c%c%c ELEVEL=%u]\n", s.psw, s.psw & simu8::kPswC ? 'C' : '-',
                s.psw & simu8::kPswZ ? 'Z' : '-', s.psw & simu8::kPswS ? 'S' : '-',
                s.psw & simu8::kPswOV ? 'V' : '-', s.psw & simu8::kPswMIE ? 'I' : '-',
                s.psw & simu8::kPswHC ? 'H' : '-', s.elevel());
}

void printDump(const Machine& m, const Range& r) {
    // The last row may be short: a length of 20 prints 16 bytes and then 4.
    for (uint32_t off = 0; off < r.length; off += 16) {
        std::printf("%05X:", r.address + off);
        for (uint32_t k = off; k < r.length && k < off + 16; ++k)
            std::printf(" %02X", m.chip.peek(r.address + k));
        std::printf("\n");
    }
}

// The instruction about to run, or, when the core takes an interrupt first,
// the first instruction of its handler.
void traceStep(Machine& m, RunResult& result, uint64_t& executed) {
    // Compared after the step, because a change in this counter is how an interrupt entry is
    // noticed.
    const uint64_t interrupts = m.core.interruptsTaken;
    // Formatted before the step, since running moves csr:pc on and may change what the line would
    // show.
    const std::string line = traceLine(m, m.core.s.csr, m.core.s.pc);
    result = m.run(1, executed);
    // Nothing ran, so no line is printed; `result` is already set for the caller.
    if (executed == 0) return;
    if (m.core.interruptsTaken != interrupts) {
        // The vector holds the handler's address as a little-endian word: bytes 35 12 give 1235H,
        // and clearing bit 0 below makes it 1234H. The handler is shown in segment 0.
        const uint16_t entry = static_cast<uint16_t>(m.chip.codeByte(m.core.lastVector) |
                                                     m.chip.codeByte(m.core.lastVector + 1u) << 8);
        std::printf("-- interrupt, vector %02XH\n%s\n", m.core.lastVector,
                    traceLine(m, 0, entry & 0xFFFE).c_str());
    } else {
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace

}  // namespace kv::tools::u8run

int main(int argc, char** argv) {
    std::string error;
    const auto options =
        kv::tools::u8run::parseRunOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "u8run: %s\n%s", error.c_str(), kv::tools::u8run::kUsage);
        return 1;
    }
    const auto image = kv::tools::u8run::readFile(options->image);
    // The empty check also protects the size() - 1 below from wrapping, and the upper limit keeps
    // the size within 32 bits.
    if (!image || image->empty() || image->size() > kv::simu8::kCodeSpace) {
        std::fprintf(stderr, "u8run: cannot use image %s (empty, unreadable or over 1 MiB)\n",
                     options->image.c_str());
        return 1;
    }

    kv::tools::u8run::Machine m;
    kv::simu8::ChipConfig config = m.chip.config();
    // codeLast is the last address, not a size, hence the - 1. It is only ever raised: a
    // 0x50000-byte image needs at least 0x4FFFF, while a small one keeps the chip's default.
    config.codeLast = std::max<uint32_t>(config.codeLast, static_cast<uint32_t>(image->size() - 1));
    m.chip.configure(config);
    for (uint32_t i = 0; i < image->size(); ++i) m.chip.writeCode(i, (*image)[i]);
    for (const auto& d : options->data) {
        const auto bytes = kv::tools::u8run::readFile(d.path);
        if (!bytes) {
            std::fprintf(stderr, "u8run: cannot read %s\n", d.path.c_str());
            return 1;
        }
        // A refused byte ends the program at once with its exact address, before anything has run.
        for (uint32_t i = 0; i < bytes->size(); ++i)
            if (!m.chip.poke(d.address + i, (*bytes)[i])) {
                std::fprintf(stderr, "u8run: %s does not fit writable data memory at %05X\n",
                             d.path.c_str(), d.address + i);
                return 1;
            }
    }
    m.core.options.largeModel = !options->smallModel;
    m.core.options.breakStops = true;
    // Reset comes after the image, the data files and the core options are in place.
    m.reset();

    uint64_t steps = 0;
    // Stays 3 unless a stop below changes it, so after the loop 3 means that the step budget ran
    // out.
    int status = 3;
    while (steps < options->maxSteps) {
        kv::tools::u8run::RunResult result;
        uint64_t executed = 0;
        // Tracing goes one step at a time to print each line. Otherwise the core runs in batches
        // capped by the remaining budget: a limit of 2,500,000 asks for 1,000,000, 1,000,000 and
        // then 500,000. A batch that ends with none of the results handled below just continues
        // the loop.
        if (options->trace)
            kv::tools::u8run::traceStep(m, result, executed);
        else
            result = m.run(std::min<uint64_t>(options->maxSteps - steps, 1'000'000), executed);
        steps += executed;
        // A service request does not end the run. It is taken, reported with the doorbell byte,
        // and answered so that the program can go on.
        if (result == kv::tools::u8run::RunResult::Service) {
            m.chip.takeServiceRequest();
            std::printf("service %u at step %llu\n", m.chip.peek(kv::simu8::kDoorbell),
                        static_cast<unsigned long long>(steps));
            // Read, OR and write back, so that other bits already set in this byte are kept.
            m.chip.poke(0xF014, static_cast<uint8_t>(m.chip.peek(0xF014) | 0x20));  // TM0INT
        } else if (result == kv::tools::u8run::RunResult::Standby) {
            std::printf("standby with no request pending at step %llu\n",
                        static_cast<unsigned long long>(steps));
            status = 2;
            break;
        } else if (result == kv::tools::u8run::RunResult::Halted) {
            // Halted covers both a BRK and an undefined instruction; stopCause tells them apart
            // and decides between status 0 and 2.
            const bool brk = m.core.stopCause == kv::simu8::StopCause::Break;
            std::printf("%s at %X:%04X after %llu steps\n", brk ? "BRK" : "undefined instruction",
                        m.core.s.csr, m.core.stopPc, static_cast<unsigned long long>(steps));
            status = brk ? 0 : 2;
            break;
        }
    }
    if (status == 3)
        std::printf("step limit %llu reached\n", static_cast<unsigned long long>(steps));
    // Reached after every kind of stop, including the step limit, so registers and dumps are
    // printed even when the status is not 0.
    kv::tools::u8run::printRegisters(m.core.s);
    for (const auto& r : options->dumps) kv::tools::u8run::printDump(m, r);
    return status;
}
