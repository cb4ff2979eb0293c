/*
 * Punches single-byte holes into lines that one non-fixed block covers from first byte to last.
 * Those lines are gathered per routine in ascending order, then the routine's mix of patterns from
 * holeMixes() is matched to them. Two tallies decide what still fits: the lines already used and
 * the writes each block has reached. Territory is changed in place, so the gaps must be filled
 * beforehand, and an exception leaves the earlier holes in it.
 */
#include "firmware/layout/HolePicker.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "firmware/layout/LayoutTargets.h"

namespace kv::firmware::layout {

namespace {

enum class Pattern { TwoInner, InnerAndEnd, EndOnly, Inner };

// Hole offsets inside one line, or nothing when the image does not allow them.
std::optional<std::vector<uint32_t>> offsetsFor(Pattern pattern, const uint8_t* line, int minPiece,
                                                int preferredInner) {
    auto zero = [&](int offset) { return line[offset] == 0; };
    // After the caller's preferred offset the list works outwards from the middle, so the two
    // pieces stay as even as the zero bytes permit.
    std::vector<int> inner{preferredInner, 7, 9, 5, 11, 3, 13, 1};
    switch (pattern) {
        case Pattern::EndOnly:
            if (zero(15)) return std::vector<uint32_t>{15};
            return std::nullopt;
        case Pattern::Inner:
            for (int h : inner) {
                if (h >= minPiece && 15 - h >= minPiece && zero(h))
                    return std::vector<uint32_t>{static_cast<uint32_t>(h)};
            }
            return std::nullopt;
        case Pattern::InnerAndEnd:
            if (!zero(15)) return std::nullopt;
            for (int h : inner) {
                // The end hole shortens the right-hand piece to offsets h + 1 to 14, hence 14 here
                // and 15 above: h = 7 leaves two pieces of 7 bytes.
                if (h >= minPiece && 14 - h >= minPiece && zero(h))
                    return std::vector<uint32_t>{static_cast<uint32_t>(h), 15};
            }
            return std::nullopt;
        case Pattern::TwoInner:
            // Takes the lowest odd pair that fits. With minPiece 2 and a line of zeros, a = 1
            // leaves a one-byte piece, and so does b = 5 after a = 3, so the result is 3 and 7
            // with pieces of 3, 3 and 8 bytes.
            for (int a = 1; a <= 13; a += 2) {
                for (int b = a + 2; b <= 13; b += 2) {
                    if (a >= minPiece && b - a - 1 >= minPiece && 15 - b >= minPiece && zero(a) &&
                        zero(b))
                        return std::vector<uint32_t>{static_cast<uint32_t>(a),
                                                     static_cast<uint32_t>(b)};
                }
            }
            return std::nullopt;
    }
    return std::nullopt;
}

// Writes added to a line that took one write before: an inner hole splits a piece, while a hole at
// offset 15 only shortens it.
int extraPieces(Pattern pattern) {
    switch (pattern) {
        case Pattern::TwoInner:
            return 2;
        case Pattern::InnerAndEnd:
        case Pattern::Inner:
            return 1;
        case Pattern::EndOnly:
            return 0;
    }
    return 0;
}

}  // namespace

void pickHoles(Territory& territory, const Image& image) {
    const auto& targets = routineTargets();
    const uint32_t firstLine = lineOf(kSingleHoleLow);
    const uint32_t lastLine = lineOf(kSingleHoleHigh);

    // Writes per block now, against the limit that keeps the largest runs largest.
    std::vector<int> writes(static_cast<size_t>(territory.blockCount()), 0);
    {
        const auto pieces = territory.piecesByBlock();
        for (size_t b = 0; b < pieces.size(); ++b) writes[b] = static_cast<int>(pieces[b].size());
    }
    auto limit = [&](int routine) {
        // Index 2 is the smallest of the three listed runs, so a block that gains holes must stay
        // below it: routine 1 lists 30 writes there, which gives a limit of 29. Routines without
        // listed runs are in effect unlimited.
        const auto& runs = targets[routine].largestRuns;
        return runs ? (*runs)[2].writes - 1 : 1 << 30;
    };

    std::array<std::vector<uint32_t>, kRoutineCount> candidates;
    for (uint32_t line = firstLine; line <= lastLine; ++line) {
        const uint32_t base = line * kLineSize;
        const int id = territory.blockAt(base);
        if (id < 0 || territory.block(id).kind == BlockKind::Fixed) continue;
        bool whole = true;
        for (uint32_t k = 1; k < kLineSize && whole; ++k)
            whole = territory.blockAt(base + k) == id && !territory.isCut(base + k);
        if (whole) candidates[territory.block(id).routine].push_back(line);
    }

    for (int r = 0; r < kRoutineCount; ++r) {
        const HoleMix& mix = holeMixes()[r];
        const int minPiece = targets[r].shortest.value_or(1) >= 2 ? 2 : 1;
        std::vector<Pattern> wanted;
        wanted.insert(wanted.end(), static_cast<size_t>(mix.twoInner), Pattern::TwoInner);
        wanted.insert(wanted.end(), static_cast<size_t>(mix.innerAndEnd), Pattern::InnerAndEnd);
        wanted.insert(wanted.end(), static_cast<size_t>(mix.endOnly), Pattern::EndOnly);
        wanted.insert(wanted.end(), static_cast<size_t>(mix.inner), Pattern::Inner);
        if (wanted.empty()) continue;
        const auto& lines = candidates[r];
        std::vector<bool> used(lines.size(), false);
        // Makes every check before the first clear, so a refused line is unchanged and can still
        // be tried for another pattern.
        auto take = [&](size_t index, Pattern pattern, int preferredInner) {
            const uint32_t base = lines[index] * kLineSize;
            const int id = territory.blockAt(base);
            if (used[index] || writes[static_cast<size_t>(id)] + extraPieces(pattern) > limit(r))
                return false;
            const auto offsets = offsetsFor(pattern, &image[base], minPiece, preferredInner);
            if (!offsets) return false;
            for (uint32_t offset : *offsets) {
                if (base + offset < kSingleHoleLow || base + offset > kSingleHoleHigh) return false;
            }
            for (uint32_t offset : *offsets) territory.clear(base + offset);
            writes[static_cast<size_t>(id)] += extraPieces(pattern);
            used[index] = true;
            return true;
        };
        // The range's ends take a hole when their line allows it.
        for (uint32_t edge : {kSingleHoleLow, kSingleHoleHigh}) {
            const auto at = std::find(lines.begin(), lines.end(), lineOf(edge));
            const auto inner = std::find(wanted.begin(), wanted.end(), Pattern::Inner);
            // Both edges sit at offset 3 of their line. On the last line a fallback to offset 7
            // would give 0x09307, which take refuses as out of range. take comes last in the
            // condition so that a line is used up only while an Inner is left to strike off.
            if (at != lines.end() && inner != wanted.end() &&
                take(static_cast<size_t>(at - lines.begin()), Pattern::Inner,
                     static_cast<int>(edge % kLineSize)))
                wanted.erase(inner);
        }
        // The rest spread evenly over the routine's lines, hardest patterns first.
        const size_t count = wanted.size();
        for (size_t k = 0; k < count; ++k) {
            // With 300 lines and 4 patterns the searches start at 0, 75, 150 and 225. Each walks
            // on and wraps round, so a pattern fails only after every line was tried.
            const size_t start = lines.empty() ? 0 : k * lines.size() / count;
            bool placed = false;
            for (size_t step = 0; step < lines.size() && !placed; ++step)
                placed = take((start + step) % lines.size(), wanted[k], 7);
            if (!placed)
                throw std::runtime_error(
                    "layout planner: the image has too few zero bytes at odd addresses between " +
                    hexAddress(kSingleHoleLow) + " and " + hexAddress(kSingleHoleHigh) +
                    " for the untouched bytes of LoadFirmwarePart" + std::to_string(r + 1) + " (" +
                    std::to_string(count - k) + " more lines needed)");
        }
    }
}

}  // namespace kv::firmware::layout
