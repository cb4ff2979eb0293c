// u8bench: how many U8 instructions per second the core runs on
// compute-bound programs ("ips" counter). A data-segment prefix and the
// instruction it prefixes count as one instruction.
//
//   u8bench [benchmark options]     Google Benchmark run of every program
//   u8bench --run NAME COUNT        runs COUNT instructions of one program and
//                                   exits (for counting host instructions
//                                   per U8 instruction under callgrind)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "tools/u8bench/BenchPrograms.h"

namespace kv::tools::u8bench {

namespace {

constexpr uint64_t kChunk = 1'000'000;

void runProgram(benchmark::State& state, const BenchProgram& program) {
    auto m = std::make_unique<simu8::Machine>();
    loadProgram(*m, program);
    uint64_t total = 0;
    for (auto _ : state) {
        uint64_t executed = 0;
        const simu8::RunResult r = m->run(kChunk, executed);
        if (r != simu8::RunResult::Budget) {
            state.SkipWithError("the program stopped");
            break;
        }
        total += executed;
    }
    state.counters["ips"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}

int runFixedCount(const char* name, const char* count) {
    for (const BenchProgram& p : benchPrograms()) {
        if (p.name != name) continue;
        auto m = std::make_unique<simu8::Machine>();
        loadProgram(*m, p);
        const uint64_t n = std::strtoull(count, nullptr, 10);
        uint64_t done = 0;
        while (done < n) {
            uint64_t executed = 0;
            if (m->run(n - done, executed) != simu8::RunResult::Budget && done + executed < n)
                return 2;
            done += executed;
        }
        std::printf("%s: %llu instructions\n", name, static_cast<unsigned long long>(done));
        return 0;
    }
    std::fprintf(stderr, "u8bench: no program named %s\n", name);
    return 1;
}

}  // namespace

}  // namespace kv::tools::u8bench

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--run") == 0)
        return kv::tools::u8bench::runFixedCount(argv[2], argv[3]);
    for (const kv::tools::u8bench::BenchProgram& p : kv::tools::u8bench::benchPrograms())
        benchmark::RegisterBenchmark(
            p.name.c_str(), [p](benchmark::State& s) { kv::tools::u8bench::runProgram(s, p); });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
