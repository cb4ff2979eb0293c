// The listing (re-assemblable: code and data in canonical form, the source as
// comments) and the symbol list.
#include <algorithm>

#include "u8/Disassembler.h"
#include "u8/src/Assembly.h"
#include "u8/src/Text.h"

namespace kv::u8::as {

namespace {

// Both columns are minimum widths: longer text pushes what follows to the right and is not cut.
constexpr size_t kTextColumn = 40;
constexpr size_t kSourceColumn = 64;

// Builds one listing line. Code is indented by 8, so up to 32 characters fit before the comment
// column; everything after the semicolon is skipped when the listing is assembled.
std::string line(std::string_view code, std::string_view comment, std::string_view source) {
    std::string r = code.empty() ? std::string() : "        " + std::string(code);
    if (r.size() < kTextColumn) r.resize(kTextColumn, ' ');
    r += " ; ";
    r += comment;
    if (!source.empty()) {
        if (r.size() < kSourceColumn) r.resize(kSourceColumn, ' ');
        r += "| ";
        r += source;
    }
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r + "\n";
}

}  // namespace

void Assembly::listOrg(uint32_t address) {
    listing_ += "        .org " + hex(address, 5) + "\n";
    listNext_ = address;
}

// Lists one emitted statement. The source text appears beside its first line only, however many
// lines the bytes need.
void Assembly::listStatement(const Statement& st, const std::vector<uint8_t>& bytes, bool isCode) {
    std::string_view source = st.text;
    while (!source.empty() && (source.back() == '\r' || source.back() == ' '))
        source.remove_suffix(1);
    // listNext_ stays as it is, so an .org or a .ds without fill shows up as a gap, and the next
    // statement with bytes gets its own .org.
    if (bytes.empty()) {
        listing_ += line("", "", source);
        return;
    }
    if (st.address != listNext_) listOrg(st.address);
    std::vector<DisassemblyLine> items;
    if (isCode) {
        items = disassemble(bytes, st.address);
    } else {
        const bool words = st.kind == StatementKind::Data && st.width == 2;
        // Sizes in bytes: eight words or eight bytes to a line. A .dw of 20 bytes is listed as 16
        // and then 4.
        const size_t chunk = words ? 16 : 8;
        for (size_t i = 0; i < bytes.size(); i += chunk) {
            const std::span<const uint8_t> part(bytes.data() + i,
                                                std::min(chunk, bytes.size() - i));
            items.push_back({static_cast<uint32_t>(st.address + i),
                             std::vector<uint8_t>(part.begin(), part.end()),
                             dataDirective(part, words)});
        }
    }
    for (size_t i = 0; i < items.size(); ++i)
        listing_ += line(items[i].text, addressAndWords(items[i].address, items[i].bytes),
                         i == 0 ? source : "");
    listNext_ = st.address + static_cast<uint32_t>(bytes.size());
}

// symbols_ also holds names that were merely mentioned, and claimed_ may be shorter than it, hence
// the bound check before claimed_ is read.
void Assembly::collectSymbols(AssemblyResult& result) const {
    for (size_t i = 0; i < symbols_.size(); ++i) {
        const Symbol& s = symbols_[static_cast<uint32_t>(i)];
        if (i < claimed_.size() && claimed_[i] && s.defined)
            result.symbols.push_back({s.name, s.value});
    }
    std::sort(result.symbols.begin(), result.symbols.end(),
              [](const SymbolValue& a, const SymbolValue& b) { return a.name < b.name; });
}

}  // namespace kv::u8::as
