/*
 * Stores symbols in a vector and maps each full name to its position, so other code can hold a
 * small index instead of a name. Names are qualified before lookup, as the table itself knows
 * nothing of scopes.
 */
#include "u8/src/SymbolTable.h"

#include "u8/src/Registers.h"
#include "u8/src/Text.h"

namespace kv::u8::as {

uint32_t SymbolTable::intern(std::string_view name) {
    auto it = index_.find(std::string(name));
    if (it != index_.end()) return it->second;
    // Entries are only appended, so indices stay valid, but growth can invalidate references
    // obtained from operator[].
    const auto i = static_cast<uint32_t>(symbols_.size());
    symbols_.push_back(Symbol{std::string(name), 0, false, false, {}});
    index_.emplace(std::string(name), i);
    return i;
}

std::optional<uint32_t> SymbolTable::find(std::string_view name) const {
    auto it = index_.find(std::string(name));
    if (it == index_.end()) return std::nullopt;
    return it->second;
}

std::string qualify(std::string_view name, std::string_view scope) {
    if (name.empty() || name[0] != '.') return std::string(name);
    return std::string(scope) + std::string(name);
}

bool isReservedName(std::string_view name) {
    if (parseRegister(name)) return true;
    for (const char* op : {"LOW", "HIGH", "SEG", "SEGMENT", "OFFSET"})
        if (equalsNoCase(name, op)) return true;
    return false;
}

}  // namespace kv::u8::as
