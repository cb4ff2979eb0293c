/*
 * Builds a PNG in memory from raw grey pixels. GreyPng puts a filter byte before each row,
 * StoredZlib wraps the rows in an uncompressed zlib stream, and PutChunk frames each part with its
 * length and CRC. Two checksums are at work: Adler-32 over the raw rows inside the stream, and
 * CRC-32 over each chunk's type and data.
 */
#include "tools/calc-run/PngWriter.h"

#include <algorithm>
#include <array>

namespace kv::tools::calc_run {
namespace {

// The length field of a stored block has 16 bits.
constexpr std::size_t kStoredBlockMax = 65535;

// PNG and the zlib trailer want the highest byte first: 296 becomes 00 00 01 28.
void PutBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Covers the bytes from `from` to the end, so PutChunk can leave out the length field in front of
// the type. The table is built once, on the first call.
std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        crc = table[(crc ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::string& bytes) {
    std::uint32_t a = 1, b = 0;
    for (char c : bytes) {
        // Reducing at each byte keeps both sums below 65521, so they fit the two 16-bit halves.
        // The single byte 97 gives a = 98 and b = 98, that is 0x00620062.
        a = (a + static_cast<std::uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// One chunk: length, type, data, CRC of type and data.
void PutChunk(std::string& out, const char* type, const std::string& data) {
    PutBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out += type;
    out += data;
    PutBig32(out, Crc32(out, typeAt));
}

// A zlib stream of stored deflate blocks.
std::string StoredZlib(const std::string& raw) {
    std::string z = "\x78\x01";
    std::size_t at = 0;
    // Runs at least once, so empty input still gets its final block. 70000 bytes make two blocks,
    // 65535 and 4465, and only the second has the last flag.
    do {
        const std::size_t n = std::min(kStoredBlockMax, raw.size() - at);
        const bool last = at + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        // A stored block repeats its length with all bits inverted, low byte first like the length
        // itself.
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    PutBig32(z, Adler32(raw));
    return z;
}

}  // namespace

std::string GreyPng(int width, int height, const std::vector<std::uint8_t>& pixels) {
    std::string raw;
    raw.reserve(static_cast<std::size_t>(height) * (static_cast<std::size_t>(width) + 1));
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // filter: none
        const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
        raw.append(row, row + width);
    }
    std::string header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    // The explicit length keeps the zero bytes, at which a plain literal would end.
    header +=
        std::string("\x08\x00\x00\x00\x00", 5);  // 8 bits, grey, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", "");
    return png;
}

}  // namespace kv::tools::calc_run
