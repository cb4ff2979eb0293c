// Helpers for the assembler tests: assemble a snippet, read bytes back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "u8/Assembler.h"

namespace kv::u8 {

inline AssemblyResult assemble(const std::string& source, AssemblerOptions options = {}) {
    return assembleText(source, "t.s", options);
}

// Words emitted at `address` (little-endian pairs), `count` of them.
inline std::vector<uint16_t> wordsAt(const AssemblyResult& r, uint32_t address, size_t count) {
    std::vector<uint16_t> w;
    for (size_t i = 0; i < count; ++i)
        w.push_back(
            static_cast<uint16_t>(r.image[address + 2 * i] | r.image[address + 2 * i + 1] << 8));
    return w;
}

// Assembles one instruction line at 100h and returns the words it produced
// (up to the next label `end`).
inline std::vector<uint16_t> encodeLine(const std::string& line, std::string* errors = nullptr) {
    const auto r = assemble("        .org 100h\n        " + line + "\nend:\n");
    if (!r.ok) {
        if (errors) *errors = r.errorText();
        return {};
    }
    int64_t end = 0;
    for (const auto& s : r.symbols)
        if (s.name == "end") end = s.value;
    return wordsAt(r, 0x100, static_cast<size_t>(end - 0x100) / 2);
}

}  // namespace kv::u8
