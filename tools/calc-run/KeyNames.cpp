/*
 * Turns typed key words into the symbolic names and id pairs a run presses. ParseKeys cuts the
 * text at white space and takes off the busy prefix, then FindKey tries the word as a symbolic
 * name, as a main label and last as an alias. The key table is only read and no state is kept
 * between calls. Words that match nothing go back to the caller, who decides what to do about
 * them.
 */
#include "tools/calc-run/KeyNames.h"

#include <cctype>

#include "calcrest_t2/layout/KeyLayout.h"

namespace kv::tools::calc_run {
namespace {

using calcrest::layout::KeyInfo;
using calcrest::layout::kKeys;

// Plain-keyboard stand-ins for labels that are not ASCII.
struct Alias {
    std::string_view word;
    std::string_view name;
};
constexpr Alias kAliases[] = {{"-", "SUB"}, {"*", "MUL"}, {"/", "DIV"}, {"x", "MUL"}};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // toupper accepts no negative values other than EOF, so bytes above 127 in a typed word
        // are cast first.
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

NamedKey Named(const KeyInfo& key) {
    return {key.name, calcrest::layout::Id0(key), calcrest::layout::Id1(key)};
}

const KeyInfo* ByName(std::string_view word) {
    for (const KeyInfo& key : kKeys) {
        if (SameIgnoringCase(word, key.name)) return &key;
    }
    return nullptr;
}

// A main label counts only when no other key carries the same one.
const KeyInfo* ByLabel(std::string_view word) {
    const KeyInfo* found = nullptr;
    for (const KeyInfo& key : kKeys) {
        if (word != key.main) continue;
        if (found != nullptr) return nullptr;
        found = &key;
    }
    return found;
}

}  // namespace

std::optional<NamedKey> FindKey(std::string_view word) {
    if (word.empty()) return std::nullopt;
    if (const KeyInfo* key = ByName(word)) return Named(*key);
    if (const KeyInfo* key = ByLabel(word)) return Named(*key);
    // Tried last, so a real name or a unique label wins over an alias. "*" becomes MUL here and
    // goes through ByName like a typed name.
    for (const Alias& alias : kAliases) {
        if (word == alias.word) {
            if (const KeyInfo* key = ByName(alias.name)) return Named(*key);
        }
    }
    return std::nullopt;
}

std::vector<NamedKey> ParseKeys(std::string_view text, std::vector<std::string>& unknown) {
    std::vector<NamedKey> keys;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (start == i) break;
        std::string_view word = text.substr(start, i - start);
        // "busy:AC" loses its first five characters and AC is looked up. A bare "busy:" fails the
        // size test and stays an ordinary word.
        bool atBusy =
            word.size() > kBusyPrefix.size() && word.substr(0, kBusyPrefix.size()) == kBusyPrefix;
        if (auto key = FindKey(atBusy ? word.substr(kBusyPrefix.size()) : word)) {
            key->atBusy = atBusy;
            keys.push_back(*key);
        } else {
            unknown.emplace_back(word);
        }
    }
    return keys;
}

}  // namespace kv::tools::calc_run
