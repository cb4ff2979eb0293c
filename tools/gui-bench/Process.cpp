/*
 * Starts a program as a child process and samples its CPU time, context switches and resident
 * memory from /proc. The constructor sets pid_, which the other methods work from. Running reaps
 * the child once it has ended and fills endedAt_; WaitForEnd polls it, and the destructor looks at
 * endedAt_ to learn whether there is still a child to kill.
 */
#include "tools/gui-bench/Process.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace kv::tools::gui_bench {

Process::Process(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn takes args[0] as a path and does not search PATH; args ends in a null pointer
    // because the call finds the end of the list by it.
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0) pid_ = pid;
}

Process::~Process() {
    // A reaped child's pid may already belong to another process, so it must not be signalled.
    if (pid_ == 0 || endedAt_) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

Process::Usage Process::ReadUsage() const {
    Usage usage;
    const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return usage;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = tasks + "/" + entry->d_name;
        std::ifstream schedstat(task + "/schedstat");
        std::uint64_t onCpu = 0;
        if (schedstat >> onCpu) usage.cpuNanoseconds += onCpu;
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);) {
            // Matches both the voluntary and the nonvoluntary line, so 12 of one and 3 of the
            // other add 15.
            if (line.find("ctxt_switches:") == std::string::npos) continue;
            std::istringstream value(line.substr(line.find(':') + 1));
            std::uint64_t n = 0;
            if (value >> n) usage.switches += n;
        }
    }
    closedir(dir);
    return usage;
}

std::uint64_t Process::ReadResidentKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::istringstream value(line.substr(6));
        std::uint64_t kb = 0;
        if (value >> kb) return kb;
    }
    return 0;
}

bool Process::Running() {
    // WNOHANG makes waitpid return 0 while the child runs. The end is timed when it is noticed
    // here, hence the short polling step in WaitForEnd.
    if (!endedAt_ && waitpid(pid_, nullptr, WNOHANG) == pid_) {
        endedAt_ = std::chrono::steady_clock::now();
    }
    return !endedAt_;
}

std::optional<std::chrono::steady_clock::time_point> Process::WaitForEnd(
    std::chrono::steady_clock::time_point deadline) {
    // Polled every 200 microseconds: fine enough for an exit measured in
    // milliseconds, and no signal handling to share with Xlib.
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return endedAt_;
}

}  // namespace kv::tools::gui_bench
