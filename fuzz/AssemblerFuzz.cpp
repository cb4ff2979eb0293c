// The assembler on any source text. Whatever it accepts, its listing must
// assemble again to the same image: the listing is meant to be re-assembled.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "u8/Assembler.h"

namespace kv::fuzz {

namespace {

// The files an .include or .incbin of the fuzzed source can reach: a
// small include with a macro, and a few bytes. Nothing of the real disk.
std::optional<std::string> memoryFile(const std::string& path) {
    if (path.ends_with("inc.s")) return ".macro PAIR a, b\n  .db \\a, \\b\n.endm\n";
    if (path.ends_with("data.bin")) return std::string("\x01\x02\x03\xFF", 4);
    return std::nullopt;
}

u8::AssemblerOptions fuzzOptions() {
    u8::AssemblerOptions options;
    options.imageSize = 0x20000;  // two segments: room for segment crossings
    options.fill = 0xFF;
    options.makeListing = true;
    options.readFile = memoryFile;
    // Keeps one run short; the default limits have their own tests.
    options.maxExpandedLines = 20'000;
    options.maxExpandedBytes = 1 << 20;
    return options;
}

[[noreturn]] void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

}  // namespace kv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return -1;  // longer sources only repeat what short ones reach
    static const kv::u8::AssemblerOptions options = kv::fuzz::fuzzOptions();
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const kv::u8::AssemblyResult first = kv::u8::assembleText(source, "fuzz.s", options);
    if (!first.ok) {
        if (first.errors.empty())
            kv::fuzz::fail("a failed assembly gave no error", std::string(source));
        return 0;
    }
    if (first.image.size() != options.imageSize)
        kv::fuzz::fail("image of the wrong size", first.listing);
    const kv::u8::AssemblyResult again = kv::u8::assembleText(first.listing, "listing.s", options);
    if (!again.ok)
        kv::fuzz::fail("the listing does not assemble", again.errorText() + first.listing);
    if (again.image != first.image)
        kv::fuzz::fail("the listing assembles to other bytes", first.listing);
    return 0;
}
