// u8asm: assembles U8 source into a flat image, with an optional listing and symbol map.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "u8/Assembler.h"
#include "u8/AtomicFile.h"
#include "u8/SelfCheck.h"

namespace kv::tools::u8asm {

namespace {

constexpr const char* kUsage =
    "usage: u8asm -o out.bin [--size 0x40000] [--fill 0] [-l listing.lst] [--map symbols.map]\n"
    "             [-I includedir]... [-D NAME=VALUE]... main.s\n"
    "       u8asm --self-check\n";

// Returns 2 for misuse, which keeps it apart from the 1 of a failed assembly, self-check or write.
int usage(const std::string& problem) {
    std::cerr << "u8asm: " << problem << "\n" << kUsage;
    return 2;
}

// The prefix chooses the base: "0x40" is 64, "010" is 8 and "10" is ten. The number must fill the
// whole text, so "12k" fails. The copy is needed because strtoll wants a terminating zero, which a
// string_view does not promise.
bool parseInt(std::string_view s, long long& out) {
    if (s.empty()) return false;
    const std::string str(s);
    char* end = nullptr;
    out = std::strtoll(str.c_str(), &end, 0);
    return end && *end == '\0';
}

// An empty `listing` or `map` means that file was not asked for; `output` and `input` must be
// filled once the arguments are read.
struct CommandLine {
    u8::AssemblerOptions options;
    std::string output, listing, map, input;
};

// The command line, read into `line`. Returns -1 when
// the assembly is to go ahead, otherwise the exit status (help, self-check or
// a usage error).
int readCommandLine(int argc, char** argv, CommandLine& line) {
    u8::AssemblerOptions& options = line.options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not see it again. The value is taken as it is, even when it begins with '-'.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        // Runs as soon as it is met: later arguments are not read, and no source file is needed.
        if (arg == "--self-check") {
            const u8::SelfCheckResult r = u8::runSelfCheck();
            (r.ok ? std::cout : std::cerr) << r.report;
            return r.ok ? 0 : 1;
        } else if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "-o") {
            if (!value(line.output)) return usage("-o needs a file");
        } else if (arg == "-l") {
            if (!value(line.listing)) return usage("-l needs a file");
        } else if (arg == "--map") {
            if (!value(line.map)) return usage("--map needs a file");
        } else if (arg == "--size" || arg == "--fill") {
            long long n = 0;
            // The order matters: `v` is parsed only once it has been filled.
            if (!value(v) || !parseInt(v, n)) return usage(std::string(arg) + " needs a number");
            if (arg == "--size") {
                // Both ranges are checked on the wide number before it is narrowed; a fill of 256
                // would otherwise turn into 0.
                if (n <= 0 || n > 0x1000000) return usage("--size must be 1..0x1000000");
                options.imageSize = static_cast<uint32_t>(n);
            } else {
                if (n < 0 || n > 255) return usage("--fill must be 0..255");
                options.fill = static_cast<uint8_t>(n);
            }
        } else if (arg.starts_with("-I")) {
            // The value may be joined to the option or follow it: "-Iinc" and "-I inc" are the
            // same.
            if (arg.size() > 2)
                v = arg.substr(2);
            else if (!value(v))
                return usage("-I needs a folder");
            options.includeDirs.push_back(v);
        } else if (arg.starts_with("-D")) {
            if (arg.size() > 2)
                v = arg.substr(2);
            else if (!value(v))
                return usage("-D needs NAME=VALUE");
            // Without '=' the name gets the value 1. "-D X=0x10" defines X as 16, while "-D X=" is
            // refused because an empty number does not parse.
            const size_t eq = v.find('=');
            long long n = 1;
            if (eq != std::string::npos && !parseInt(std::string_view(v).substr(eq + 1), n))
                return usage("-D " + v + ": the value must be a number");
            options.defines.emplace_back(v.substr(0, eq), n);
        } else if (!arg.empty() && arg[0] == '-') {
            return usage("unknown option " + std::string(arg));
        } else if (line.input.empty()) {
            line.input = arg;
        } else {
            return usage("only one source file");
        }
    }
    if (line.input.empty()) return usage("no source file");
    if (line.output.empty()) return usage("no output file (-o)");
    return -1;
}

}  // namespace

int run(int argc, char** argv) {
    CommandLine line;
    // Help and a passed self-check return 0 and must end the run too, so only a negative status
    // goes on.
    if (const int status = readCommandLine(argc, argv, line); status >= 0) return status;
    const std::string &output = line.output, &listing = line.listing, &map = line.map;
    u8::AssemblerOptions& options = line.options;

    // Has to be set before assembling, since the listing comes out of the same result as the
    // image.
    options.makeListing = !listing.empty();
    const u8::AssemblyResult result = u8::assembleFile(line.input, options);
    if (!result.ok) {
        std::cerr << result.errorText();
        return 1;
    }
    std::string err;
    // A view of the bytes inside `result`, not a copy, so `result` must stay alive until the image
    // is written.
    const std::string_view image(reinterpret_cast<const char*>(result.image.data()),
                                 result.image.size());
    // The image goes first, then the listing and the map if wanted. The first failure stops the
    // chain, and files already written stay in place.
    if (!u8::writeFileAtomically(output, image, err) ||
        (!listing.empty() && !u8::writeFileAtomically(listing, result.listing, err)) ||
        (!map.empty() && !u8::writeFileAtomically(map, result.symbolMap(), err))) {
        std::cerr << "u8asm: " << err << "\n";
        return 1;
    }
    return 0;
}

}  // namespace kv::tools::u8asm

int main(int argc, char** argv) { return kv::tools::u8asm::run(argc, argv); }
