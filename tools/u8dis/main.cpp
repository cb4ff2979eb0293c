// u8dis: disassembles a flat U8 image into source that assembles to the same bytes.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "u8/Disassembler.h"
#include "u8/ReadWholeFile.h"

namespace kv::tools::u8dis {

namespace {

constexpr const char* kUsage =
    "usage: u8dis [--base ADDR] [--start A --end B] image.bin\n"
    "  ADDR: address of the image's first byte (default 0)\n"
    "  A, B: addresses to show, B exclusive (default: the whole image)\n";

int usage(const std::string& problem) {
    std::cerr << "u8dis: " << problem << "\n" << kUsage;
    return 2;
}

// Takes decimal, 0x hexadecimal or 0 octal, and the whole text must be the number. Values outside
// 0..0xFFFFFF fail.
bool parseAddress(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(s.c_str(), &end, 0);
    return end && *end == '\0' && out >= 0 && out <= 0xFFFFFF;
}

}  // namespace

}  // namespace kv::tools::u8dis

int main(int argc, char** argv) {
    // -1 marks `start` and `end` as not given; it cannot clash with a parsed address, which is
    // never negative.
    long long base = 0, start = -1, end = -1;
    std::string input;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The bounds test comes first, so argv is not read past its end. Taking the value also
        // moves `i` past it.
        auto number = [&](long long& into) {
            return i + 1 < argc && kv::tools::u8dis::parseAddress(argv[++i], into);
        };
        if (arg == "-h" || arg == "--help") {
            std::cout << kv::tools::u8dis::kUsage;
            return 0;
        } else if (arg == "--base") {
            if (!number(base)) return kv::tools::u8dis::usage("--base needs an address");
        } else if (arg == "--start") {
            if (!number(start)) return kv::tools::u8dis::usage("--start needs an address");
        } else if (arg == "--end") {
            if (!number(end)) return kv::tools::u8dis::usage("--end needs an address");
        } else if (!arg.empty() && arg[0] == '-') {
            return kv::tools::u8dis::usage("unknown option " + std::string(arg));
        } else if (input.empty()) {
            input = arg;
        } else {
            return kv::tools::u8dis::usage("only one image");
        }
    }
    if (input.empty()) return kv::tools::u8dis::usage("no image file");
    const std::optional<std::string> file = kv::u8::readWholeFile(input);
    if (!file) {
        std::cerr << "u8dis: cannot read " << input << "\n";
        return 1;
    }
    const std::vector<uint8_t> image(file->begin(), file->end());
    // One past the last byte: 0x100 bytes at base 0x8000 end at 0x8100.
    const long long imageEnd = base + static_cast<long long>(image.size());
    // The defaults depend on the base and the file's size, so they are filled in only now; this
    // lets the options come in any order.
    if (start < 0) start = base;
    if (end < 0) end = imageEnd;
    // Keeps the pointer and length below inside the image. An equal start and end pass and select
    // nothing.
    if (start < base || end > imageEnd || start > end)
        return kv::tools::u8dis::usage("the range must lie within the image (" +
                                       std::to_string(base) + ".." + std::to_string(imageEnd) +
                                       ")");
    // Addresses become offsets by taking off the base: with base 0x8000, the range 0x8010 to
    // 0x8020 is 16 bytes from offset 16.
    const std::span<const uint8_t> part(image.data() + (start - base),
                                        static_cast<size_t>(end - start));
    // The part is passed on with its own start address, not the image's base, so addresses count
    // from its first byte.
    std::cout << kv::u8::renderDisassembly(kv::u8::disassemble(part, static_cast<uint32_t>(start)));
    return 0;
}
