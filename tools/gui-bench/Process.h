// The program under measurement: started as a child, its CPU time read from
// the kernel's per-thread scheduler counters (nanoseconds, every thread),
// its end waited for.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::tools::gui_bench {

class Process {
  public:
    // Starts argv[0] with the arguments; pid() is 0 when it could not start.
    explicit Process(const std::vector<std::string>& argv);
    // Kills the program if it is still running.
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }

    // CPU time of all its threads so far, and the context switches (each a
    // sleep or a preemption of one of its threads).
    struct Usage {
        std::uint64_t cpuNanoseconds = 0;
        std::uint64_t switches = 0;
    };
    Usage ReadUsage() const;
    // Its resident memory (VmRSS) now, in KiB; 0 when unknown.
    std::uint64_t ReadResidentKb() const;

    // False once the program has ended.
    bool Running();
    // Waits for the program to end; the moment it did, or nothing when the
    // deadline came first.
    std::optional<std::chrono::steady_clock::time_point> WaitForEnd(
        std::chrono::steady_clock::time_point deadline);

  private:
    pid_t pid_ = 0;
    std::optional<std::chrono::steady_clock::time_point> endedAt_;
};

}  // namespace kv::tools::gui_bench
