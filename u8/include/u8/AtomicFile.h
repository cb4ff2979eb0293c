// Writing an output file so that readers never see a half-written one.
#pragma once

#include <string>
#include <string_view>

namespace kv::u8 {

// Writes `data` to a temporary file beside `path`, flushes it and renames it
// over `path`. On failure the old file is untouched, no temporary is left,
// and `error` says why.
bool writeFileAtomically(const std::string& path, std::string_view data, std::string& error);

}  // namespace kv::u8
