// Reading an input file in one piece.
#pragma once

#include <optional>
#include <string>

namespace u8 {

// The file's bytes; nullopt when it cannot be opened or read (a folder, a
// read error), so a failure is never mistaken for an empty file.
std::optional<std::string> readWholeFile(const std::string& path);

}  // namespace u8
