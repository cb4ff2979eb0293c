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

int usage(const std::string& problem) {
    std::cerr << "u8asm: " << problem << "\n" << kUsage;
    return 2;
}

bool parseInt(std::string_view s, long long& out) {
    if (s.empty()) return false;
    const std::string str(s);
    char* end = nullptr;
    out = std::strtoll(str.c_str(), &end, 0);
    return end && *end == '\0';
}

}  // namespace

}  // namespace kv::tools::u8asm

int main(int argc, char** argv) {
    kv::u8::AssemblerOptions options;
    std::string output, listing, map, input;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--self-check") {
            const kv::u8::SelfCheckResult r = kv::u8::runSelfCheck();
            (r.ok ? std::cout : std::cerr) << r.report;
            return r.ok ? 0 : 1;
        } else if (arg == "-h" || arg == "--help") {
            std::cout << kv::tools::u8asm::kUsage;
            return 0;
        } else if (arg == "-o") {
            if (!value(output)) return kv::tools::u8asm::usage("-o needs a file");
        } else if (arg == "-l") {
            if (!value(listing)) return kv::tools::u8asm::usage("-l needs a file");
        } else if (arg == "--map") {
            if (!value(map)) return kv::tools::u8asm::usage("--map needs a file");
        } else if (arg == "--size" || arg == "--fill") {
            long long n = 0;
            if (!value(v) || !kv::tools::u8asm::parseInt(v, n))
                return kv::tools::u8asm::usage(std::string(arg) + " needs a number");
            if (arg == "--size") {
                if (n <= 0 || n > 0x1000000)
                    return kv::tools::u8asm::usage("--size must be 1..0x1000000");
                options.imageSize = static_cast<uint32_t>(n);
            } else {
                if (n < 0 || n > 255) return kv::tools::u8asm::usage("--fill must be 0..255");
                options.fill = static_cast<uint8_t>(n);
            }
        } else if (arg.starts_with("-I")) {
            if (arg.size() > 2)
                v = arg.substr(2);
            else if (!value(v))
                return kv::tools::u8asm::usage("-I needs a folder");
            options.includeDirs.push_back(v);
        } else if (arg.starts_with("-D")) {
            if (arg.size() > 2)
                v = arg.substr(2);
            else if (!value(v))
                return kv::tools::u8asm::usage("-D needs NAME=VALUE");
            const size_t eq = v.find('=');
            long long n = 1;
            if (eq != std::string::npos &&
                !kv::tools::u8asm::parseInt(std::string_view(v).substr(eq + 1), n))
                return kv::tools::u8asm::usage("-D " + v + ": the value must be a number");
            options.defines.emplace_back(v.substr(0, eq), n);
        } else if (!arg.empty() && arg[0] == '-') {
            return kv::tools::u8asm::usage("unknown option " + std::string(arg));
        } else if (input.empty()) {
            input = arg;
        } else {
            return kv::tools::u8asm::usage("only one source file");
        }
    }
    if (input.empty()) return kv::tools::u8asm::usage("no source file");
    if (output.empty()) return kv::tools::u8asm::usage("no output file (-o)");

    options.makeListing = !listing.empty();
    const kv::u8::AssemblyResult result = kv::u8::assembleFile(input, options);
    if (!result.ok) {
        std::cerr << result.errorText();
        return 1;
    }
    std::string err;
    const std::string_view image(reinterpret_cast<const char*>(result.image.data()),
                                 result.image.size());
    if (!kv::u8::writeFileAtomically(output, image, err) ||
        (!listing.empty() && !kv::u8::writeFileAtomically(listing, result.listing, err)) ||
        (!map.empty() && !kv::u8::writeFileAtomically(map, result.symbolMap(), err))) {
        std::cerr << "u8asm: " << err << "\n";
        return 1;
    }
    return 0;
}
