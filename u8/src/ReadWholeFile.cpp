#include "u8/ReadWholeFile.h"

#include <fstream>

namespace kv::u8 {

std::optional<std::string> readWholeFile(const std::string& path, size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data;
    char chunk[65536];
    // istream::read turns a failing read (EISDIR, EIO) into badbit instead of
    // letting the stream buffer's exception escape.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        data.append(chunk, static_cast<size_t>(in.gcount()));
        if (data.size() > maxBytes) return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    return data;
}

}  // namespace kv::u8
