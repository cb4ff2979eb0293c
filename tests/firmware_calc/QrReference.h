// A QR reader and checker written for the tests, independent of the
// firmware's tables and routines: GF(256) by shifts and XORs, the
// Reed-Solomon remainder by long division, the BCH codes of the format and
// version information, the symbol's function modules, its codewords read back
// in their zigzag, and the penalty of a mask. Only level L and the two
// versions the calculator draws are described.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kv::firmware::qr_reference {

// Modules as rows of columns: m[y][x], true = dark.
using Modules = std::vector<std::vector<bool>>;

struct Layout {
    int version = 0;
    int size = 0;
    std::vector<int> alignment;  // centre positions
    int blocks = 0;
    int dataPerBlock = 0;
    int eccPerBlock = 0;
    int countBits = 0;  // of the byte-mode count
};

// Version 3 or 11 at level L.
Layout LayoutOf(int version);

std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b);
// The n error-correction codewords of `data`.
std::vector<std::uint8_t> ReedSolomon(const std::vector<std::uint8_t>& data, int n);
// 15 bits: level L (01), the mask, the BCH code, XOR 5412H.
std::uint16_t FormatInformation(int mask);
// 18 bits: the version and its BCH code.
std::uint32_t VersionInformation(int version);

// Where bits 0-17 of the version information lie, as (x, y): copy 1 above
// the bottom-left finder, copy 2 left of the top-right one.
std::vector<std::pair<int, int>> VersionPlaces(int copy, int size);

// The standard's eight mask conditions; x the column, y the row.
bool MaskCondition(int mask, int x, int y);

struct Symbol {
    std::uint16_t format1 = 0;            // beside the top-left finder
    std::uint16_t format2 = 0;            // beside the other two
    std::uint32_t version1 = 0;           // above the bottom-left finder (version 7 and up)
    std::uint32_t version2 = 0;           // left of the top-right finder
    int mask = -1;                        // from format1
    Modules unmasked;                     // the modules with the mask taken off the data
    std::vector<std::uint8_t> codewords;  // in the symbol's order
};

// Reads a symbol of the layout's size.
Symbol Read(const Modules& modules, const Layout& layout);

// The symbol as it would be drawn with `mask`: data modules of `unmasked`
// flipped by the mask, the format information that mask's.
Modules WithMask(const Modules& unmasked, const Layout& layout, int mask);

// The standard's penalty: runs, 2x2 blocks, finder-like patterns (light
// beyond the edge), dark share.
int Penalty(const Modules& modules);

struct Blocks {
    std::vector<std::vector<std::uint8_t>> data;
    std::vector<std::vector<std::uint8_t>> ecc;
};
// The codewords de-interleaved into their blocks.
Blocks Deinterleave(const std::vector<std::uint8_t>& codewords, const Layout& layout);

// The data codewords a byte-mode `text` becomes: mode, count, bytes,
// terminator, pad codewords.
std::vector<std::uint8_t> ByteModeData(const std::string& text, const Layout& layout);

}  // namespace kv::firmware::qr_reference
