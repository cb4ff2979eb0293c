// Symbols of one assembly: labels, constants and command-line definitions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv::u8::as {

// Where a statement came from: file index and 1-based line.
struct Location {
    uint32_t file = 0;
    uint32_t line = 0;
};

struct Symbol {
    std::string name;  // local labels are qualified: "scope.local"
    int64_t value = 0;
    bool defined = false;
    bool isLabel = false;
    Location where;
};

class SymbolTable {
  public:
    // Index of the symbol, creating an undefined entry on first use.
    uint32_t intern(std::string_view name);
    std::optional<uint32_t> find(std::string_view name) const;
    Symbol& operator[](uint32_t i) { return symbols_[i]; }
    const Symbol& operator[](uint32_t i) const { return symbols_[i]; }
    size_t size() const { return symbols_.size(); }

  private:
    std::vector<Symbol> symbols_;
    std::unordered_map<std::string, uint32_t> index_;
};

// Full name of a label or symbol reference: ".x" belongs to the last global label.
std::string qualify(std::string_view name, std::string_view scope);

// True for names the assembler reserves (registers, operators).
bool isReservedName(std::string_view name);

}  // namespace kv::u8::as
