/*
 * Reads a drawn QR symbol back into its codewords and works out what those codewords, the format
 * and version bits and the mask penalty ought to be. LayoutOf supplies the measures that the other
 * steps rely on, and the modules passed in must have that layout's size, which is not checked.
 * Read collects the format and version bits, takes the mask off the data modules and packs them
 * into codewords, which Deinterleave then sorts into blocks. ByteModeData and ReedSolomon compute
 * data and error correction from the text alone, while WithMask redraws Read's unmasked modules so
 * that Penalty can score another mask. The functions share no changing state.
 */
#include "tests/firmware_calc/QrReference.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace kv::firmware::qr_reference {
namespace {

using Position = std::pair<int, int>;  // (x, y)

// Where format bit i lies: beside the top-left finder, and split beside the
// other two.
Position FormatPlace1(int i) {
    // The index is the bit number, bit 0 being the lowest. The steps from (8, 5) to (8, 7) and
    // from (7, 8) to (5, 8) jump over the timing row and column 6.
    static const std::array<Position, 15> places = {{{8, 0},
                                                     {8, 1},
                                                     {8, 2},
                                                     {8, 3},
                                                     {8, 4},
                                                     {8, 5},
                                                     {8, 7},
                                                     {8, 8},
                                                     {7, 8},
                                                     {5, 8},
                                                     {4, 8},
                                                     {3, 8},
                                                     {2, 8},
                                                     {1, 8},
                                                     {0, 8}}};
    return places[static_cast<std::size_t>(i)];
}

Position FormatPlace2(int i, int size) {
    // At size 29, bits 0-7 run leftwards from (28, 8) to (21, 8), and bits 8-14 run down from (8,
    // 22) to (8, 28), just below the dark module at (8, 21).
    return i < 8 ? Position{size - 1 - i, 8} : Position{8, size - 15 + i};
}

// Version bit i: a 6 x 3 block above the bottom-left finder, and its mirror.
Position VersionPlace1(int i, int size) { return {i / 3, size - 11 + i % 3}; }
// At size 61, bit 0 lies at (50, 0) and bit 17 at (52, 5); the first copy has them at (0, 50) and
// (5, 52).
Position VersionPlace2(int i, int size) { return {size - 11 + i % 3, i / 3}; }

// The remainder of `value` (its top bit at `valueBits` - 1) divided by the
// generator `poly` of degree `degree`, by long division over GF(2).
std::uint32_t Gf2Remainder(std::uint32_t value, int valueBits, std::uint32_t poly, int degree) {
    // Each step clears the highest bit still set, so what is left has fewer than `degree` + 1
    // bits. The top bit of `poly` must be bit `degree`, or the shifted generator would miss the
    // bit it has to clear.
    for (int bit = valueBits - 1; bit >= degree; --bit) {
        if (value & (1u << bit)) value ^= poly << (bit - degree);
    }
    return value;
}

// True marks a module that carries no data. Patterns may overlap, as timing lines and alignment
// patterns do in version 11, because marking twice changes nothing. A module missed here would
// shift every later bit in DataOrder.
std::vector<std::vector<bool>> FunctionModules(const Layout& layout) {
    const int n = layout.size;
    std::vector<std::vector<bool>> f(static_cast<std::size_t>(n),
                                     std::vector<bool>(static_cast<std::size_t>(n), false));
    auto mark = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < n && y < n)
            f[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = true;
    };
    // Finders with separators, 8 x 8 at three corners.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            mark(x, y);
            mark(n - 1 - x, y);
            mark(x, n - 1 - y);
        }
    }
    for (int i = 0; i < n; ++i) {
        mark(6, i);
        mark(i, 6);
    }
    const auto& a = layout.alignment;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < a.size(); ++j) {
            // Three of the centre pairs fall on finders and get no alignment pattern. Version 3
            // keeps only (22, 22), and version 11 keeps six of its nine pairs.
            const bool finder = (i == 0 && j == 0) || (i == 0 && j + 1 == a.size()) ||
                                (i + 1 == a.size() && j == 0);
            if (finder) continue;
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) mark(a[j] + dx, a[i] + dy);
            }
        }
    }
    for (int i = 0; i < 15; ++i) {
        auto [x1, y1] = FormatPlace1(i);
        auto [x2, y2] = FormatPlace2(i, n);
        mark(x1, y1);
        mark(x2, y2);
    }
    mark(8, n - 8);  // the dark module
    if (layout.version >= 7) {
        for (int i = 0; i < 18; ++i) {
            auto [x1, y1] = VersionPlace1(i, n);
            auto [x2, y2] = VersionPlace2(i, n);
            mark(x1, y1);
            mark(x2, y2);
        }
    }
    return f;
}

// The data modules in reading order: column pairs from the right, up and
// down by turns, the timing column skipped.
std::vector<Position> DataOrder(const Layout& layout) {
    const auto function = FunctionModules(layout);
    const int n = layout.size;
    std::vector<Position> order;
    bool upward = true;
    // For size 29 `right` takes 28, 26, ... 8, then 5, 3 and 1: at 6 it moves to 5, so that the
    // timing column belongs to no pair and the last pair is columns 1 and 0. The direction turns
    // after each pair, whether or not it held function modules.
    for (int right = n - 1; right > 0; right -= 2) {
        if (right == 6) right = 5;
        for (int step = 0; step < n; ++step) {
            const int y = upward ? n - 1 - step : step;
            for (int x : {right, right - 1}) {
                if (!function[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
                    order.emplace_back(x, y);
            }
        }
        upward = !upward;
    }
    return order;
}

// Positions are (x, y) but modules are stored by row, so the two parts change places here.
bool At(const Modules& m, Position p) {
    return m[static_cast<std::size_t>(p.second)][static_cast<std::size_t>(p.first)];
}

int RunPenalty(const std::vector<bool>& line) {
    int penalty = 0;
    std::size_t start = 0;
    // The loop goes one past the end to close the last run; the end test comes first so that
    // line[i] is not read there. A run of 5 costs 3 and each further module 1, so a run of 7 costs
    // 5.
    for (std::size_t i = 1; i <= line.size(); ++i) {
        if (i == line.size() || line[i] != line[start]) {
            const int run = static_cast<int>(i - start);
            if (run >= 5) penalty += 3 + run - 5;
            start = i;
        }
    }
    return penalty;
}

int FinderLikePenalty(const std::vector<bool>& line) {
    static const bool core[7] = {true, false, true, true, true, false, true};
    const int n = static_cast<int>(line.size());
    auto dark = [&](int i) { return i >= 0 && i < n && line[static_cast<std::size_t>(i)]; };
    auto lightRun = [&](int from) {
        for (int i = from; i < from + 4; ++i) {
            if (dark(i)) return false;
        }
        return true;
    };
    int penalty = 0;
    for (int i = 0; i + 7 <= n; ++i) {
        bool match = true;
        for (int k = 0; k < 7 && match; ++k) match = dark(i + k) == core[k];
        // Four light modules on either side are enough, and a pattern with both sides light still
        // counts 40 once. Positions outside the line are light, so a finder at the very edge
        // counts too.
        if (match && (lightRun(i - 4) || lightRun(i + 7))) penalty += 40;
    }
    return penalty;
}

}  // namespace

Layout LayoutOf(int version) {
    // Any version other than 3 gets the layout of version 11. The sizes give the byte limits: 55 *
    // 8 - 4 - 8 = 428 bits hold 53 bytes in version 3, and 4 * 81 * 8 - 4 - 16 = 2572 bits hold
    // 321 in version 11.
    if (version == 3) return {3, 29, {6, 22}, 1, 55, 15, 8};
    return {11, 61, {6, 30, 54}, 4, 81, 20, 16};
}

std::uint8_t GfMultiply(std::uint8_t a, std::uint8_t b) {
    // `x` is wider than a byte so that the bit shifted out is still there to trigger the reduction
    // by 0x11D. For 0x80 times 2, x becomes 0x100, then 0x1D, which is the product.
    unsigned product = 0, x = a;
    for (unsigned y = b; y != 0; y >>= 1) {
        if (y & 1) product ^= x;
        x <<= 1;
        if (x & 0x100) x ^= 0x11D;
    }
    return static_cast<std::uint8_t>(product);
}

std::vector<std::uint8_t> ReedSolomon(const std::vector<std::uint8_t>& data, int n) {
    // The generator, highest coefficient first: (x + 1)(x + a)...(x + a^(n-1)).
    std::vector<std::uint8_t> generator = {1};
    std::uint8_t root = 1;
    for (int i = 0; i < n; ++i) {
        // Multiplying by (x + root) adds the old coefficients, unshifted in place, to the same
        // ones times root one place lower. {1} becomes {1, 1} with root 1, then {1, 3, 2} with
        // root 2.
        std::vector<std::uint8_t> next(generator.size() + 1, 0);
        for (std::size_t k = 0; k < generator.size(); ++k) {
            next[k] ^= generator[k];
            next[k + 1] ^= GfMultiply(generator[k], root);
        }
        generator = next;
        root = GfMultiply(root, 2);
    }
    // data x^n divided by the generator.
    std::vector<std::uint8_t> work(data);
    work.resize(data.size() + static_cast<std::size_t>(n), 0);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The generator's leading coefficient is 1, so subtracting `factor` times it clears
        // work[i], and the last n bytes end up as the remainder. With n = 2, data {1} gives {3,
        // 2}.
        const std::uint8_t factor = work[i];
        if (factor == 0) continue;
        for (std::size_t k = 0; k < generator.size(); ++k)
            work[i + k] ^= GfMultiply(generator[k], factor);
    }
    return std::vector<std::uint8_t>(work.end() - n, work.end());
}

std::uint16_t FormatInformation(int mask) {
    // `mask` must be 0-7, since a larger value would run into the level bits. For mask 0 the data
    // is 8, the remainder of 0x2000 is 0x3D6, and 0x23D6 XOR 0x5412 gives 0x77C4.
    const std::uint32_t data = (0b01u << 3) | static_cast<std::uint32_t>(mask);
    const std::uint32_t code = Gf2Remainder(data << 10, 15, 0x537, 10);
    return static_cast<std::uint16_t>(((data << 10) | code) ^ 0x5412);
}

std::uint32_t VersionInformation(int version) {
    const std::uint32_t data = static_cast<std::uint32_t>(version);
    // Version 11 gives 0xB000 with remainder 0xBF6, so 0xBBF6.
    return (data << 12) | Gf2Remainder(data << 12, 18, 0x1F25, 12);
}

std::vector<std::pair<int, int>> VersionPlaces(int copy, int size) {
    std::vector<std::pair<int, int>> places;
    for (int i = 0; i < 18; ++i)
        places.push_back(copy == 1 ? VersionPlace1(i, size) : VersionPlace2(i, size));
    return places;
}

bool MaskCondition(int mask, int x, int y) {
    switch (mask) {
        case 0:
            return (y + x) % 2 == 0;
        case 1:
            return y % 2 == 0;
        case 2:
            return x % 3 == 0;
        case 3:
            return (y + x) % 3 == 0;
        case 4:
            return (y / 2 + x / 3) % 2 == 0;
        case 5:
            // The sum is zero only when both remainders are, that is, when x * y is a multiple of
            // 6.
            return (y * x) % 2 + (y * x) % 3 == 0;
        case 6:
            return ((y * x) % 2 + (y * x) % 3) % 2 == 0;
        default:
            return ((y * x) % 3 + (y + x) % 2) % 2 == 0;
    }
}

Symbol Read(const Modules& modules, const Layout& layout) {
    Symbol s;
    const int n = layout.size;
    for (int i = 0; i < 15; ++i) {
        s.format1 |= static_cast<std::uint16_t>(At(modules, FormatPlace1(i)) << i);
        s.format2 |= static_cast<std::uint16_t>(At(modules, FormatPlace2(i, n)) << i);
    }
    if (layout.version >= 7) {
        for (int i = 0; i < 18; ++i) {
            s.version1 |= static_cast<std::uint32_t>(At(modules, VersionPlace1(i, n))) << i;
            s.version2 |= static_cast<std::uint32_t>(At(modules, VersionPlace2(i, n))) << i;
        }
    }
    // With the XOR undone, bits 10-12 hold the mask and the level bits above them are cut off:
    // 0x77C4 becomes 0x23D6, which gives mask 0. Only the first copy is used and no bit errors are
    // corrected, so a wrong bit there can unmask the data wrongly.
    s.mask = ((s.format1 ^ 0x5412) >> 10) & 7;
    s.unmasked = modules;
    const auto order = DataOrder(layout);
    for (auto [x, y] : order) {
        if (MaskCondition(s.mask, x, y))
            s.unmasked[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                !At(modules, {x, y});
    }
    // Version 3 has 567 data modules but 70 codewords, so the last 7 modules are left unread. In
    // version 11 the 404 codewords use all 3232.
    const std::size_t total =
        static_cast<std::size_t>(layout.blocks * (layout.dataPerBlock + layout.eccPerBlock));
    for (std::size_t i = 0; i < total; ++i) {
        std::uint8_t byte = 0;
        for (std::size_t b = 0; b < 8; ++b)
            byte = static_cast<std::uint8_t>(byte << 1 | At(s.unmasked, order[8 * i + b]));
        s.codewords.push_back(byte);
    }
    return s;
}

Modules WithMask(const Modules& unmasked, const Layout& layout, int mask) {
    Modules m = unmasked;
    for (auto [x, y] : DataOrder(layout)) {
        if (MaskCondition(mask, x, y))
            m[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = !At(unmasked, {x, y});
    }
    // Format modules are not in DataOrder, so the loop above leaves them alone. They must be
    // rewritten for the new mask because Penalty counts them like any other module.
    const std::uint16_t format = FormatInformation(mask);
    for (int i = 0; i < 15; ++i) {
        const bool bit = (format >> i) & 1;
        for (auto [x, y] : {FormatPlace1(i), FormatPlace2(i, layout.size)})
            m[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = bit;
    }
    return m;
}

int Penalty(const Modules& modules) {
    const std::size_t n = modules.size();
    int penalty = 0;
    int dark = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<bool> row = modules[i];
        std::vector<bool> column;
        for (std::size_t k = 0; k < n; ++k) column.push_back(modules[k][i]);
        penalty += RunPenalty(row) + RunPenalty(column);
        penalty += FinderLikePenalty(row) + FinderLikePenalty(column);
        // Dark modules are counted in the rows only; counting the columns as well would count each
        // twice.
        dark += static_cast<int>(std::count(row.begin(), row.end(), true));
    }
    // The squares overlap: a 3 x 3 area of one colour holds four of them and costs 12.
    for (std::size_t y = 0; y + 1 < n; ++y) {
        for (std::size_t x = 0; x + 1 < n; ++x) {
            const bool c = modules[y][x];
            if (modules[y][x + 1] == c && modules[y + 1][x] == c && modules[y + 1][x + 1] == c)
                penalty += 3;
        }
    }
    const int total = static_cast<int>(n * n);
    // Each full 5 % away from half dark costs 10, and the integer division drops the rest. With
    // 500 dark modules of 841, 1590 / 841 gives 1, so 10 points.
    penalty += 10 * (std::abs(20 * dark - 10 * total) / total);
    return penalty;
}

Blocks Deinterleave(const std::vector<std::uint8_t>& codewords, const Layout& layout) {
    Blocks b;
    const std::size_t blocks = static_cast<std::size_t>(layout.blocks);
    b.data.resize(blocks);
    b.ecc.resize(blocks);
    const std::size_t dataTotal = blocks * static_cast<std::size_t>(layout.dataPerBlock);
    // Codewords are dealt out in turn, which works because all blocks of a layout are equally
    // long. In version 11 codeword 5 is the second of block 1, and codeword 324 is the first
    // error-correction byte of block 0.
    for (std::size_t i = 0; i < codewords.size(); ++i) {
        if (i < dataTotal) {
            b.data[i % blocks].push_back(codewords[i]);
        } else {
            b.ecc[(i - dataTotal) % blocks].push_back(codewords[i]);
        }
    }
    return b;
}

std::vector<std::uint8_t> ByteModeData(const std::string& text, const Layout& layout) {
    std::vector<bool> bits;
    auto put = [&](unsigned value, int count) {
        for (int b = count - 1; b >= 0; --b) bits.push_back((value >> b) & 1);
    };
    const std::size_t capacity = static_cast<std::size_t>(layout.blocks * layout.dataPerBlock) * 8;
    // "A" in version 3 becomes 0100, 00000001, 01000001 and 0000, that is 0x40 0x14 0x10, followed
    // by 52 pad bytes. The text must fit the layout, since nothing here shortens it.
    put(0b0100, 4);
    put(static_cast<unsigned>(text.size()), layout.countBits);
    for (unsigned char c : text) put(c, 8);
    // The terminator stops at the capacity, and a text of the greatest length, 53 or 321 bytes,
    // leaves exactly its four bits.
    for (int i = 0; i < 4 && bits.size() < capacity; ++i) bits.push_back(false);
    while (bits.size() % 8 != 0) bits.push_back(false);
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < bits.size(); i += 8) {
        std::uint8_t byte = 0;
        for (std::size_t b = 0; b < 8; ++b)
            byte = static_cast<std::uint8_t>(byte << 1 | bits[i + b]);
        bytes.push_back(byte);
    }
    // Padding starts with 0xEC whatever the number of bytes before it, then alternates with 0x11.
    for (bool ec = true; bytes.size() * 8 < capacity; ec = !ec) bytes.push_back(ec ? 0xEC : 0x11);
    return bytes;
}

}  // namespace kv::firmware::qr_reference
