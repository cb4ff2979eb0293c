// Command line of u8run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::tools::u8run {

// parseRunOptions keeps the address below 1 << 24 and the length at or below it, so their sum fits
// in 32 bits. A length of 0 prints nothing.
struct Range {
    uint32_t address = 0;
    uint32_t length = 0;
};

struct DataFile {
    uint32_t address = 0;
    std::string path;
};

struct RunOptions {
    std::string image;
    // Loaded in command-line order, so where two files overlap the later one wins.
    std::vector<DataFile> data;
    std::vector<Range> dumps;
    // 0 is accepted and runs nothing, which ends as a reached step limit.
    uint64_t maxSteps = 10'000'000;
    bool trace = false;
    bool smallModel = false;
};

inline constexpr const char* kUsage =
    "usage: u8run IMAGE [--max-steps N] [--dump ADDR:LEN]... [--data ADDR:FILE]...\n"
    "             [--trace] [--small]\n"
    "Runs a raw code image (loaded at code address 0) until BRK, an undefined\n"
    "instruction, standby with nothing to wake it, or N instructions, then prints\n"
    "the registers and the requested data-memory ranges. Service requests are\n"
    "printed and answered with TM0INT.\n";

// Nothing, with `error` set, when the arguments do not make sense.
std::optional<RunOptions> parseRunOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace kv::tools::u8run
