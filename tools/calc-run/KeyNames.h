// Calculator keys by the names of the key table (D1, ADD, EQ, SHIFT, ...) or
// by their main labels where these name one key ("1", "+", "=").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::tools::calc_run {

struct NamedKey {
    std::string name;  // the key table's symbolic name
    int id0;
    int id1;
    bool atBusy = false;  // pressed while the firmware shows its busy display
};

/// Prefix of a key word that presses the key at the firmware's next busy
/// display ("busy:AC" breaks a long computation) instead of at a key wait.
inline constexpr std::string_view kBusyPrefix = "busy:";

/// The key a word names, or nothing. Names ignore case; labels don't.
std::optional<NamedKey> FindKey(std::string_view word);

/// Splits `text` at white space and looks up every word, with or without
/// kBusyPrefix. Unknown words are listed in `unknown` and left out.
std::vector<NamedKey> ParseKeys(std::string_view text, std::vector<std::string>& unknown);

}  // namespace kv::tools::calc_run
