#pragma once

#include <string>
#include <string_view>

namespace kv::keylog::export_ {

/// Appends the UTF-8 form of a UTF-16 text; an unpaired surrogate becomes
/// U+FFFD, so every input gives well-formed UTF-8.
void AppendUtf8(std::string& out, std::u16string_view text);

}  // namespace kv::keylog::export_
