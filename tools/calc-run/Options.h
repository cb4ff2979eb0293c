// Command line of calc-run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kv::tools::calc_run {

struct Options {
    std::string keys;        // key words, space separated, of --keys and --keys-file in order
    bool fast = false;       // no real pauses
    bool text = false;       // print the decoded text instead of the dots
    int timeoutMs = 20000;   // wall-clock limit of the whole run
    bool busyCount = false;  // also print how many busy displays the run showed
    std::string qrPng;       // where to write the QR code's picture; empty: nowhere
    bool help = false;
};

/// Nothing, with a message in `error`, when the command line is wrong or a
/// key file cannot be read. In a key file '#' starts a comment.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

}  // namespace kv::tools::calc_run
