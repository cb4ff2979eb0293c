// Reading an input file in one piece.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kv::u8 {

// Inputs of the tools are images of at most 1 MiB and sources far smaller;
// a larger file, or a device that never ends, is refused rather than read
// until the memory runs out.
inline constexpr size_t kMaxInputFile = 64u << 20;

// The file's bytes; nullopt when it cannot be opened or read (a folder, a
// read error) or holds more than maxBytes, so a failure is never mistaken
// for an empty file.
std::optional<std::string> readWholeFile(const std::string& path, size_t maxBytes = kMaxInputFile);

}  // namespace kv::u8
