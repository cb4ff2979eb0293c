// The U8 assembler: source text in, a flat image, a listing and symbols out.
// Syntax and directives are described in u8/README.md.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::u8 {

struct Diagnostic {
    std::string file;
    uint32_t line = 0;
    std::string message;
    // "file:line: message"
    std::string text() const;
};

struct AssemblerOptions {
    uint32_t imageSize = 0x40000;
    uint8_t fill = 0;
    std::vector<std::string> includeDirs;
    std::vector<std::pair<std::string, int64_t>> defines;  // -D NAME=VALUE
    bool makeListing = false;
    // What macros and .rept blocks may produce in all, before the assembly
    // stops with an error: far above any real program (a 256 KB image holds
    // at most 128 K instructions), low enough that a runaway expansion ends
    // in about a second instead of eating the memory.
    uint64_t maxExpandedLines = 500'000;
    uint64_t maxExpandedBytes = 32ull << 20;  // text of the expanded lines
    // Reads a source or binary file; nullopt when it cannot. Defaults to the
    // file system; tests hand in memory files.
    std::function<std::optional<std::string>(const std::string& path)> readFile;
};

struct SymbolValue {
    std::string name;
    int64_t value = 0;
};

struct AssemblyResult {
    bool ok = false;
    std::vector<Diagnostic> errors;
    std::vector<uint8_t> image;        // imageSize bytes; empty when !ok
    std::string listing;               // when makeListing; re-assemblable
    std::vector<SymbolValue> symbols;  // labels and constants, sorted by name

    // "NAME 0xVALUE" lines sorted by name, values with at least 5 hex digits.
    std::string symbolMap() const;
    // All errors, one "file:line: message" per line.
    std::string errorText() const;
};

AssemblyResult assembleFile(const std::string& path, const AssemblerOptions& options);
// `name` stands for the file in messages; includes are resolved from its folder.
AssemblyResult assembleText(std::string_view source, const std::string& name,
                            const AssemblerOptions& options);

// Parses a symbol map as written by symbolMap(). Lines that do not parse are
// skipped; nullopt when the text holds no symbol at all.
std::optional<std::vector<SymbolValue>> parseSymbolMap(std::string_view text);

}  // namespace kv::u8
