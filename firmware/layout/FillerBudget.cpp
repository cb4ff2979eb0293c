#include "FillerBudget.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "LayoutTargets.h"

namespace fwlayout {

const std::array<HoleMix, kRoutineCount>& holeMixes() {
    // 489 holes in 402 lines: 13 lines end in a hole alone, 40 have one hole
    // inside and one at the end, 302 one hole inside, 47 two holes inside.
    static const std::array<HoleMix, kRoutineCount> mixes{{
        {1, 10, 2, 2},
        {2, 60, 8, 10},
        {2, 14, 2, 2},
        {2, 16, 2, 3},
        {2, 80, 8, 12},
        {1, 30, 5, 5},
        {1, 40, 6, 6},
        {0, 0, 0, 0},
        {1, 26, 4, 4},
        {1, 26, 3, 3},
    }};
    return mixes;
}

namespace {

// Self-cut lines the whole layout has: lines of one routine cut in two or three.
constexpr int kTwoCutLines = 56;
constexpr int kThreeCutLines = 224;
// Runs of the routines whose run count is free.
constexpr std::array<int, kRoutineCount> kFreeRoutineRuns{0, 0, 0, 0, 0, 95, 95, 95, 95, 94};

struct Tally {
    int pieces = 0;
    int bytes = 0;
    int whole = 0;
    int lines = 0;
    int blocks = 0;
    std::array<int, kSegmentCount> segmentBytes{};
};

struct Needs {
    int pieces = 0;
    int whole = 0;
    int bytes = 0;
    int lines = 0;  // routines with a fixed line count only
    int blocks = 0;
    std::array<int, 3> segmentBytes{};
    int twoCuts = 0;
    int threeCuts = 0;
    int fragments = 0;
    int fragmentBytes = 0;
};

int minFragment(int routine) { return routineTargets()[routine].shortest.value_or(1) >= 2 ? 2 : 1; }

// Splits `total` over parts in proportion to `weights`, largest remainder first.
std::array<int, 3> split(int total, const std::array<int, 3>& weights) {
    std::array<int, 3> parts{};
    const long sum = std::max(1L, static_cast<long>(weights[0]) + weights[1] + weights[2]);
    std::array<double, 3> rest{};
    int given = 0;
    for (int g = 0; g < 3; ++g) {
        const double exact = static_cast<double>(total) * weights[g] / static_cast<double>(sum);
        parts[g] = static_cast<int>(std::floor(exact));
        rest[g] = exact - parts[g];
        given += parts[g];
    }
    while (given < total) {
        const int g = static_cast<int>(std::max_element(rest.begin(), rest.end()) - rest.begin());
        ++parts[g];
        rest[g] = -1;
        ++given;
    }
    return parts;
}

void fail(const std::string& what) { throw std::runtime_error("layout planner: " + what); }

}  // namespace

FillerBudget computeFillerBudget(const Territory& territory,
                                 const std::array<int, kSegmentCount>& freeLines) {
    const auto& targets = routineTargets();
    const auto& mixes = holeMixes();

    // What the fixed part already writes.
    std::array<Tally, kRoutineCount> done{};
    int fixedTwo = 0;
    int fixedThree = 0;
    {
        const auto pieces = territory.piecesByBlock();
        std::vector<std::vector<Piece>> perLine(kLineCount);
        for (size_t b = 0; b < pieces.size(); ++b) {
            if (pieces[b].empty()) continue;
            Tally& t = done[territory.block(static_cast<int>(b)).routine];
            ++t.blocks;
            for (const Piece& piece : pieces[b]) {
                ++t.pieces;
                t.bytes += static_cast<int>(piece.length);
                t.segmentBytes[segmentOf(piece.address)] += static_cast<int>(piece.length);
                if (piece.length == kLineSize) ++t.whole;
                perLine[lineOf(piece.address)].push_back(piece);
            }
        }
        for (uint32_t line = 0; line < kLineCount; ++line) {
            const auto& list = perLine[line];
            if (list.empty()) continue;
            std::vector<bool> seen(kRoutineCount, false);
            uint32_t bytes = 0;
            bool oneRoutine = true;
            for (const Piece& piece : list) {
                if (!seen[piece.routine]) ++done[piece.routine].lines;
                seen[piece.routine] = true;
                bytes += piece.length;
                oneRoutine = oneRoutine && piece.routine == list[0].routine;
            }
            if (oneRoutine && bytes == kLineSize && line != 0x1 && line != lineOf(0x3FFF0)) {
                if (list.size() == 2) ++fixedTwo;
                if (list.size() == 3) ++fixedThree;
            }
        }
    }

    std::array<Needs, kRoutineCount> need{};
    int freeBytes[3];
    for (int g = 0; g < 3; ++g) freeBytes[g] = freeLines[g] * static_cast<int>(kLineSize);
    for (int r = 0; r < kRoutineCount; ++r) {
        const RoutineTarget& target = targets[r];
        const HoleMix& mix = mixes[r];
        Needs& n = need[r];
        n.pieces = target.pieces - mix.extraPieces() - done[r].pieces;
        n.whole = target.wholeLinePieces + mix.lines() - done[r].whole;
        n.bytes = target.bytes + mix.holes() - done[r].bytes;
        if (target.linesTouched) n.lines = *target.linesTouched - done[r].lines;
        n.blocks = target.runs.value_or(kFreeRoutineRuns[r]) - done[r].blocks;
        if (target.segmentBytes) {
            const auto& seg = *target.segmentBytes;
            if (seg[3] != done[r].segmentBytes[3])
                fail("segment 3 of routine " + std::to_string(r + 1) + " is off");
            for (int g = 0; g < 3; ++g) {
                n.segmentBytes[g] = seg[g] + (g == 0 ? mix.holes() : 0) - done[r].segmentBytes[g];
                freeBytes[g] -= n.segmentBytes[g];
            }
        }
    }
    // The routines without segment figures share what is left, in proportion.
    {
        int totalLeft = freeBytes[0] + freeBytes[1] + freeBytes[2];
        int freeSum = 0;
        for (int r = 5; r < kRoutineCount; ++r) freeSum += need[r].bytes;
        if (freeSum != totalLeft)
            fail("free bytes do not add up: " + std::to_string(freeSum) + " vs " +
                 std::to_string(totalLeft));
        std::array<int, 3> column{freeBytes[0], freeBytes[1], freeBytes[2]};
        for (int r = 5; r < kRoutineCount; ++r) {
            Needs& n = need[r];
            if (r == kRoutineCount - 1) {
                for (int g = 0; g < 3; ++g) n.segmentBytes[g] = column[g];
            } else {
                std::array<int, 3> weights = {freeBytes[0], freeBytes[1], freeBytes[2]};
                if (r == 7) weights[0] /= 3;  // the eighth routine starts high in segment 0
                n.segmentBytes = split(n.bytes, weights);
                for (int g = 0; g < 3; ++g) column[g] -= n.segmentBytes[g];
            }
        }
    }

    // Cut lines and shared-line pieces per routine.
    int twoLeft = kTwoCutLines - fixedTwo;
    int threeLeft = kThreeCutLines - fixedThree;
    for (int r = 0; r < 5; ++r) {
        Needs& n = need[r];
        const int q = n.lines - n.whole;   // partial lines to come
        const int d = n.pieces - n.lines;  // pieces beyond one per line
        const int nb = n.bytes - 16 * n.whole;
        int best = -1;
        double bestScore = 1e18;
        for (int u = std::max(0, d - q); 2 * u <= d; ++u) {
            const int t = d - 2 * u;
            const int m = q - d + u;
            const int fb = nb - 16 * (t + u);
            if (m < 0 || m > 2 * n.blocks || fb < m || fb > 15 * m) continue;
            const double score = std::fabs(fb - 8.0 * m);
            if (score < bestScore) {
                bestScore = score;
                best = u;
            }
        }
        if (best < 0)
            fail("no shape for routine " + std::to_string(r + 1) + " (partial lines " +
                 std::to_string(q) + ", extra pieces " + std::to_string(d) + ", partial bytes " +
                 std::to_string(nb) + ", blocks " + std::to_string(n.blocks) + ", pieces " +
                 std::to_string(n.pieces) + ", whole " + std::to_string(n.whole) + ")");
        n.threeCuts = best;
        n.twoCuts = d - 2 * best;
        n.fragments = q - d + best;
        n.fragmentBytes = nb - 16 * (n.twoCuts + n.threeCuts);
        twoLeft -= n.twoCuts;
        threeLeft -= n.threeCuts;
    }
    {
        // The other five take the rest of the cut lines; lines cut in three
        // go where shared-line pieces would otherwise be too short.
        std::array<double, kRoutineCount> wantThree{};
        double wantSum = 0;
        int freeNonWhole = 0;
        for (int r = 5; r < kRoutineCount; ++r) {
            const Needs& n = need[r];
            const int nw = n.pieces - n.whole;
            const int nb = n.bytes - 16 * n.whole;
            wantThree[r] = std::max(0.5, nw - nb / 8.0);
            wantSum += wantThree[r];
            freeNonWhole += nw;
        }
        int threeGiven = 0;
        int twoGiven = 0;
        for (int r = 5; r < kRoutineCount; ++r) {
            Needs& n = need[r];
            const bool lastOne = r == kRoutineCount - 1;
            const int nw = n.pieces - n.whole;
            n.threeCuts = lastOne
                              ? threeLeft - threeGiven
                              : static_cast<int>(std::lround(threeLeft * wantThree[r] / wantSum));
            n.twoCuts = lastOne ? twoLeft - twoGiven
                                : static_cast<int>(std::lround(static_cast<double>(twoLeft) * nw /
                                                               freeNonWhole));
            threeGiven += n.threeCuts;
            twoGiven += n.twoCuts;
            n.fragments = nw - 2 * n.twoCuts - 3 * n.threeCuts;
            n.fragmentBytes = n.bytes - 16 * n.whole - 16 * (n.twoCuts + n.threeCuts);
            const int lo = minFragment(r);
            if (n.fragments < 0 || n.fragmentBytes < lo * n.fragments ||
                n.fragmentBytes > (16 - lo) * n.fragments || n.fragments > 2 * n.blocks)
                fail("no shape for routine " + std::to_string(r + 1));
        }
    }

    FillerBudget budget;
    int fragmentSum[3] = {0, 0, 0};
    for (int r = 0; r < kRoutineCount; ++r) {
        Needs& n = need[r];
        const std::array<int, 3>& weights = n.segmentBytes;
        const auto blocks = split(n.blocks, weights);
        const auto fragments = split(n.fragments, weights);
        const auto twos = split(n.twoCuts, weights);
        const auto threes = split(n.threeCuts, weights);
        // Shared-line bytes per segment: near the routine's average, and with
        // the residue that leaves whole lines for the rest.
        std::array<int, 3> fb{};
        int fbSum = 0;
        for (int g = 0; g < 3; ++g) {
            const double ideal = fragments[g] == 0 ? 0.0
                                                   : static_cast<double>(n.fragmentBytes) *
                                                         fragments[g] / std::max(1, n.fragments);
            int value = static_cast<int>(std::lround(ideal));
            const int residue = ((n.segmentBytes[g] % 16) + 16) % 16;
            while (((value % 16) + 16) % 16 != residue) ++value;
            fb[g] = value;
            fbSum += value;
        }
        const int lo = minFragment(r);
        for (int guard = 0; fbSum != n.fragmentBytes && guard < 10000; ++guard) {
            const int step = fbSum > n.fragmentBytes ? -16 : 16;
            int chosen = -1;
            for (int g = 0; g < 3; ++g) {
                const int v = fb[g] + step;
                if (v >= lo * fragments[g] && v <= (16 - lo) * fragments[g]) {
                    if (chosen < 0 ||
                        (step > 0 ? fb[g] - 8 * fragments[g] < fb[chosen] - 8 * fragments[chosen]
                                  : fb[g] - 8 * fragments[g] > fb[chosen] - 8 * fragments[chosen]))
                        chosen = g;
                }
            }
            if (chosen < 0)
                fail("cannot share out the shared-line bytes of routine " + std::to_string(r + 1));
            fb[chosen] += step;
            fbSum += step;
        }
        for (int g = 0; g < 3; ++g) {
            SegmentShare& s = budget.routines[r].segments[g];
            s.blocks = blocks[g];
            s.fragments = fragments[g];
            s.fragmentBytes = fb[g];
            s.twoCuts = twos[g];
            s.threeCuts = threes[g];
            s.bytes = n.segmentBytes[g];
            const int full = (n.segmentBytes[g] - fb[g]) / 16;
            s.wholeLines = full - twos[g] - threes[g];
            if (s.fragments > 2 * s.blocks || s.wholeLines < 0 ||
                s.fragmentBytes < lo * s.fragments || s.fragmentBytes > (16 - lo) * s.fragments)
                fail("segment " + std::to_string(g) + " of routine " + std::to_string(r + 1) +
                     " has no shape");
            fragmentSum[g] += s.fragments;
        }
    }
    // Shared lines pair two routines: every segment needs an even number of
    // shared-line pieces, and 16 bytes for each pair.
    auto fits = [&](int r, int g, int fragments, int bytes) {
        const int lo = minFragment(r);
        return fragments <= 2 * budget.routines[r].segments[g].blocks && bytes >= lo * fragments &&
               bytes <= (16 - lo) * fragments;
    };
    for (int g = 0; g < 3; ++g) {
        if (fragmentSum[g] % 2 == 0) continue;
        bool fixed = false;
        for (int h = g + 1; h < 3 && !fixed; ++h) {
            if (fragmentSum[h] % 2 == 0) continue;
            for (int r = 0; r < kRoutineCount && !fixed; ++r) {
                SegmentShare& a = budget.routines[r].segments[g];
                SegmentShare& b = budget.routines[r].segments[h];
                if (a.fragments > 0 && fits(r, g, a.fragments - 1, a.fragmentBytes) &&
                    fits(r, h, b.fragments + 1, b.fragmentBytes)) {
                    --a.fragments;
                    ++b.fragments;
                    --fragmentSum[g];
                    ++fragmentSum[h];
                    fixed = true;
                }
            }
        }
        if (!fixed) fail("shared lines of segment " + std::to_string(g) + " cannot be paired");
    }
    for (int guard = 0; guard < 100000; ++guard) {
        std::array<int, 3> excess{};
        for (int g = 0; g < 3; ++g) {
            excess[g] = -8 * fragmentSum[g];
            for (int r = 0; r < kRoutineCount; ++r)
                excess[g] += budget.routines[r].segments[g].fragmentBytes;
        }
        int from = -1, to = -1;
        for (int g = 0; g < 3; ++g) {
            if (excess[g] > 0 && (from < 0 || excess[g] > excess[from])) from = g;
            if (excess[g] < 0 && (to < 0 || excess[g] < excess[to])) to = g;
        }
        if (from < 0) break;
        if (to < 0) fail("shared-line bytes do not add up");
        bool moved = false;
        for (int r = 0; r < kRoutineCount && !moved; ++r) {
            SegmentShare& a = budget.routines[r].segments[from];
            SegmentShare& b = budget.routines[r].segments[to];
            if (fits(r, from, a.fragments, a.fragmentBytes - 16) &&
                fits(r, to, b.fragments, b.fragmentBytes + 16)) {
                a.fragmentBytes -= 16;
                b.fragmentBytes += 16;
                ++a.wholeLines;
                --b.wholeLines;
                moved = b.wholeLines >= 0 || (a.fragmentBytes += 16, b.fragmentBytes -= 16,
                                              --a.wholeLines, ++b.wholeLines, false);
            }
        }
        if (!moved) fail("shared-line bytes cannot be balanced between segments");
    }
    return budget;
}

}  // namespace fwlayout
