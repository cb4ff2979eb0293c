/*
 * Entry points of the assembler and the text forms of its results. A source, read through the
 * caller's callback or from disk, goes to a fresh Assembly whose run() reads, lays out and emits
 * in that order, entering layout and emission only while no error is recorded. Symbols can be
 * written as a map and parsed back from it.
 */
#include "u8/Assembler.h"

#include <cstdio>
#include <sstream>

#include "u8/ReadWholeFile.h"
#include "u8/src/Assembly.h"
#include "u8/src/Text.h"

namespace kv::u8 {

std::string Diagnostic::text() const {
    if (line == 0) return file + ": " + message;
    return file + ":" + std::to_string(line) + ": " + message;
}

std::string AssemblyResult::errorText() const {
    std::string r;
    for (const auto& e : errors) r += e.text() + "\n";
    return r;
}

std::string AssemblyResult::symbolMap() const {
    std::string r;
    char buf[32];
    for (const auto& s : symbols) {
        // Negating as unsigned keeps the most negative value defined; -16 gives magnitude 16 and
        // prints as -0x00010.
        const uint64_t magnitude =
            s.value < 0 ? 0 - static_cast<uint64_t>(s.value) : static_cast<uint64_t>(s.value);
        std::snprintf(buf, sizeof buf, "%s0x%05llX", s.value < 0 ? "-" : "",
                      static_cast<unsigned long long>(magnitude));
        r += s.name + " " + buf + "\n";
    }
    return r;
}

std::optional<std::vector<SymbolValue>> parseSymbolMap(std::string_view textIn) {
    std::vector<SymbolValue> out;
    std::istringstream in{std::string(textIn)};
    std::string name, value;
    std::string lineText;
    while (std::getline(in, lineText)) {
        std::istringstream ls(lineText);
        if (!(ls >> name >> value)) continue;
        const bool negative = !value.empty() && value[0] == '-';
        std::string_view digits = value;
        if (negative) digits.remove_prefix(1);
        // A value counts only when 0x and at least one more character follow the optional minus;
        // other lines are skipped without failing the parse.
        if (digits.size() < 3 || digits[0] != '0' || (digits[1] != 'x' && digits[1] != 'X'))
            continue;
        auto v = parseNumber(digits);
        if (!v) continue;
        out.push_back({name, negative ? -*v : *v});
    }
    // No usable line gives nullopt, so a map written from zero symbols does not parse back to an
    // empty list.
    if (out.empty()) return std::nullopt;
    return out;
}

namespace as {

AssemblyResult Assembly::run(std::string_view mainSource, const std::string& mainName) {
    AssemblyResult result;
    defineCommandLineSymbols();
    const uint32_t mainFile = addFile(mainName);
    readSource(mainSource, mainFile, 0);
    // After a stop the open blocks are only where reading broke off.
    if (!stopped()) {
        if (block_)
            error(block_->where, block_->isMacro ? ".macro without .endm" : ".rept without .endr");
        for (const auto& c : conditions_) error(c.where, ".if without .endif");
    }
    if (errors_.empty()) {
        layout();
        if (errors_.empty()) emit(result);
    }
    // Must be read before the move below, which leaves errors_ unspecified.
    result.ok = errors_.empty();
    result.errors = std::move(errors_);
    if (result.ok) {
        collectSymbols(result);
        if (options_.makeListing) result.listing = std::move(listing_);
    } else {
        // emit() may have placed bytes before it met an error; a failed run returns none of them.
        result.image.clear();
    }
    return result;
}

}  // namespace as

AssemblyResult assembleText(std::string_view source, const std::string& name,
                            const AssemblerOptions& options) {
    u8::as::Assembly assembly(options);
    return assembly.run(source, name);
}

AssemblyResult assembleFile(const std::string& path, const AssemblerOptions& options) {
    const std::optional<std::string> content =
        options.readFile ? options.readFile(path) : readWholeFile(path);
    if (!content) {
        AssemblyResult r;
        r.errors.push_back({path, 0, "cannot read the file"});
        return r;
    }
    return assembleText(*content, path, options);
}

}  // namespace kv::u8
