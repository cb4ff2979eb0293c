// The disassembler on any bytes at any address: its text must assemble back
// to exactly those bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "u8/Assembler.h"
#include "u8/Disassembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Two bytes of start address (in units of 16 bytes, so that code reaches
    // segment 3 and crosses segment boundaries), then the bytes.
    if (size < 2 || size > 1024 + 2) return -1;
    const uint32_t base = static_cast<uint32_t>(data[0] | data[1] << 8) % 0x4000 * 16;
    const std::span<const uint8_t> bytes(data + 2, size - 2);

    const std::string text = kv::u8::renderDisassembly(kv::u8::disassemble(bytes, base));
    kv::u8::AssemblerOptions options;
    options.imageSize = base + static_cast<uint32_t>(bytes.size());
    const kv::u8::AssemblyResult r = kv::u8::assembleText(text, "dis.s", options);
    if (!r.ok) {
        std::fprintf(stderr, "the disassembly does not assemble:\n%s\n%s", r.errorText().c_str(),
                     text.c_str());
        std::abort();
    }
    if (!std::equal(bytes.begin(), bytes.end(), r.image.begin() + base)) {
        std::fprintf(stderr, "the disassembly assembles to other bytes:\n%s", text.c_str());
        std::abort();
    }
    return 0;
}
