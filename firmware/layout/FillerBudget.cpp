#include "firmware/layout/FillerBudget.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "firmware/layout/LayoutTargets.h"

namespace kv::firmware::layout {

const std::array<HoleMix, kRoutineCount>& holeMixes() {
    // The 489 single unwritten bytes lie in segment 0 between 0x00033 and
    // 0x09303, one or two to a line, in 402 lines: 13 lines end in their one
    // hole, 302 have one hole inside, 40 one inside and one at the end, 47
    // two inside. How they are shared out over the routines is ours; the
    // eighth writes nothing below 0x0A990, above the last hole, and gets none.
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

constexpr int kLine = static_cast<int>(kLineSize);
constexpr int kHalfLine = kLine / 2;
// The planner hands out filler in segments 0 to 2; segment 3 is all fixed.
constexpr int kPlannedSegments = 3;
using PerSegment = std::array<int, kPlannedSegments>;

// Loaders 1 to 5 have their lines touched, runs and bytes per segment fixed;
// loaders 6 to 10 only their totals.
constexpr int kRoutinesWithSegmentFigures = 5;
// LoadFirmwarePart8 writes nothing below 0x0A990: of segment 0 only the top
// third, (0x10000 - 0x0A990) / 0x10000, is open to it.
constexpr int kRoutineStartingHigh = 7;
constexpr int kSegmentZeroShareStartingHigh = 3;  // divides its segment 0 weight

// Lines cut into pieces of one routine with no gap ("self-cut"), which the
// budget hands out. Of the 1,333 lines written in more than one piece, 661
// are shared between routines, 389 are cut by single holes (the 402 hole
// lines less the 13 whose one hole ends them) and 3 are cut by fixed facts:
// the vector line 0x00010-0x0001F (eight 2-byte vector words), the ROM
// identification line 0x3FFF0 (6 bytes, then 2 at 0x3FFF6, then the rest) and
// 0x3FFE0 (broken by the unwritten 0x3FFE8-0x3FFED). That leaves 280.
// How they split into lines of two and of three pieces is open: with 56 and
// 224 every routine's piece total can be met and the shared lines keep about
// two pieces each.
constexpr int kTwoCutLines = 56;
constexpr int kThreeCutLines = 224;
constexpr uint32_t kVectorLine = lineOf(0x00010);
constexpr uint32_t kRomIdLine = lineOf(0x3FFF0);

// The loader facts fix no run count for loaders 6 to 10. 474 in all, spread
// evenly, with the 980 runs of loaders 1 to 5 are the blocks from which the
// sequencer builds the 1,449 stretches of the whole sequence (the report
// checks that figure).
constexpr std::array<int, kRoutineCount> kFreeRoutineRuns{0, 0, 0, 0, 0, 95, 95, 95, 95, 94};

// What the fixed part of the layout already writes for one routine.
struct Tally {
    int pieces = 0;
    int bytes = 0;
    int whole = 0;
    int lines = 0;
    int blocks = 0;
    std::array<int, kSegmentCount> segmentBytes{};
};

struct FixedPart {
    std::array<Tally, kRoutineCount> routines{};
    int twoCuts = 0;  // self-cut lines the fixed part already has
    int threeCuts = 0;
};

// What is left for the filler of one routine.
struct Needs {
    int pieces = 0;
    int whole = 0;
    int bytes = 0;
    int lines = 0;  // routines with a fixed line count only
    int blocks = 0;
    PerSegment segmentBytes{};
    int twoCuts = 0;
    int threeCuts = 0;
    int fragments = 0;
    int fragmentBytes = 0;
};
using AllNeeds = std::array<Needs, kRoutineCount>;

void fail(const std::string& what) { throw std::runtime_error("layout planner: " + what); }

std::string routineName(int routine) { return std::to_string(routine + 1); }

// A routine's shortest piece: 2 bytes when its figures say so, else 1.
int shortestFragment(int routine) {
    return routineTargets()[routine].shortest.value_or(1) >= 2 ? 2 : 1;
}

bool fragmentsFit(int routine, int fragments, int bytes, int blocks) {
    const int shortest = shortestFragment(routine);
    return fragments <= 2 * blocks && bytes >= shortest * fragments &&
           bytes <= (kLine - shortest) * fragments;
}

// Splits `total` over the segments in proportion to `weights`, largest
// remainder first.
PerSegment split(int total, const PerSegment& weights) {
    PerSegment parts{};
    const long sum = std::max(1L, static_cast<long>(weights[0]) + weights[1] + weights[2]);
    std::array<double, kPlannedSegments> rest{};
    int given = 0;
    for (int g = 0; g < kPlannedSegments; ++g) {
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

FixedPart tallyFixedPart(const Territory& territory) {
    FixedPart fixed;
    const auto pieces = territory.piecesByBlock();
    std::vector<std::vector<Piece>> perLine(kLineCount);
    for (size_t b = 0; b < pieces.size(); ++b) {
        if (pieces[b].empty()) continue;
        Tally& tally = fixed.routines[territory.block(static_cast<int>(b)).routine];
        ++tally.blocks;
        for (const Piece& piece : pieces[b]) {
            ++tally.pieces;
            tally.bytes += static_cast<int>(piece.length);
            tally.segmentBytes[segmentOf(piece.address)] += static_cast<int>(piece.length);
            if (piece.length == kLineSize) ++tally.whole;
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
            if (!seen[piece.routine]) ++fixed.routines[piece.routine].lines;
            seen[piece.routine] = true;
            bytes += piece.length;
            oneRoutine = oneRoutine && piece.routine == list[0].routine;
        }
        const bool cutByFacts = line == kVectorLine || line == kRomIdLine;
        if (oneRoutine && bytes == kLineSize && !cutByFacts) {
            if (list.size() == 2) ++fixed.twoCuts;
            if (list.size() == 3) ++fixed.threeCuts;
        }
    }
    return fixed;
}

// Each routine's targets less its holes and the fixed part; routines with
// segment figures take their bytes per segment out of the free lines.
AllNeeds needsBeyondFixedPart(const FixedPart& fixed, PerSegment& freeBytes) {
    const auto& targets = routineTargets();
    const auto& mixes = holeMixes();
    AllNeeds need{};
    for (int r = 0; r < kRoutineCount; ++r) {
        const RoutineTarget& target = targets[r];
        const HoleMix& mix = mixes[r];
        const Tally& done = fixed.routines[r];
        Needs& n = need[r];
        n.pieces = target.pieces - mix.extraPieces() - done.pieces;
        n.whole = target.wholeLinePieces + mix.lines() - done.whole;
        n.bytes = target.bytes + mix.holes() - done.bytes;
        if (target.linesTouched) n.lines = *target.linesTouched - done.lines;
        n.blocks = target.runs.value_or(kFreeRoutineRuns[r]) - done.blocks;
        if (!target.segmentBytes) continue;
        const auto& segmentTarget = *target.segmentBytes;
        if (segmentTarget[3] != done.segmentBytes[3])
            fail("segment 3 of routine " + routineName(r) + " is off");
        for (int g = 0; g < kPlannedSegments; ++g) {
            // Every hole is in segment 0.
            const int holes = g == 0 ? mix.holes() : 0;
            n.segmentBytes[g] = segmentTarget[g] + holes - done.segmentBytes[g];
            freeBytes[g] -= n.segmentBytes[g];
        }
    }
    return need;
}

// The routines without segment figures share the bytes left in each segment,
// in proportion; the last one takes what remains.
void shareOutFreeSegments(AllNeeds& need, const PerSegment& freeBytes) {
    const int totalLeft = freeBytes[0] + freeBytes[1] + freeBytes[2];
    int freeSum = 0;
    for (int r = kRoutinesWithSegmentFigures; r < kRoutineCount; ++r) freeSum += need[r].bytes;
    if (freeSum != totalLeft)
        fail("free bytes do not add up: " + std::to_string(freeSum) + " vs " +
             std::to_string(totalLeft));
    PerSegment column = freeBytes;
    for (int r = kRoutinesWithSegmentFigures; r < kRoutineCount; ++r) {
        Needs& n = need[r];
        if (r == kRoutineCount - 1) {
            n.segmentBytes = column;
            continue;
        }
        PerSegment weights = freeBytes;
        if (r == kRoutineStartingHigh) weights[0] /= kSegmentZeroShareStartingHigh;
        n.segmentBytes = split(n.bytes, weights);
        for (int g = 0; g < kPlannedSegments; ++g) column[g] -= n.segmentBytes[g];
    }
}

// Loaders 1 to 5 have a fixed line count, so their shape follows from it:
// every partial line is cut in two or three, or shares the line with another
// routine. Picks the mix whose shared-line pieces are closest to half a line.
void shapeRoutinesWithLineCounts(AllNeeds& need, int& twoLeft, int& threeLeft) {
    for (int r = 0; r < kRoutinesWithSegmentFigures; ++r) {
        Needs& n = need[r];
        const int partialLines = n.lines - n.whole;
        const int extraPieces = n.pieces - n.lines;  // beyond one per line
        const int partialBytes = n.bytes - kLine * n.whole;
        int bestThreeCuts = -1;
        double bestScore = 1e18;
        for (int threeCuts = std::max(0, extraPieces - partialLines); 2 * threeCuts <= extraPieces;
             ++threeCuts) {
            const int twoCuts = extraPieces - 2 * threeCuts;
            const int fragments = partialLines - extraPieces + threeCuts;
            const int fragmentBytes = partialBytes - kLine * (twoCuts + threeCuts);
            if (fragments < 0 || fragments > 2 * n.blocks || fragmentBytes < fragments ||
                fragmentBytes > (kLine - 1) * fragments)
                continue;
            const double score =
                std::fabs(fragmentBytes - static_cast<double>(kHalfLine) * fragments);
            if (score < bestScore) {
                bestScore = score;
                bestThreeCuts = threeCuts;
            }
        }
        if (bestThreeCuts < 0)
            fail("no shape for routine " + routineName(r) + " (partial lines " +
                 std::to_string(partialLines) + ", extra pieces " + std::to_string(extraPieces) +
                 ", partial bytes " + std::to_string(partialBytes) + ", blocks " +
                 std::to_string(n.blocks) + ", pieces " + std::to_string(n.pieces) + ", whole " +
                 std::to_string(n.whole) + ")");
        n.threeCuts = bestThreeCuts;
        n.twoCuts = extraPieces - 2 * bestThreeCuts;
        n.fragments = partialLines - extraPieces + bestThreeCuts;
        n.fragmentBytes = partialBytes - kLine * (n.twoCuts + n.threeCuts);
        twoLeft -= n.twoCuts;
        threeLeft -= n.threeCuts;
    }
}

// Loaders 6 to 10 take the rest of the cut lines: lines cut in two by their
// share of partial pieces, lines cut in three where shared-line pieces would
// otherwise be too short.
void shapeRoutinesWithoutLineCounts(AllNeeds& need, int twoLeft, int threeLeft) {
    std::array<double, kRoutineCount> wantThree{};
    double wantSum = 0;
    int freePartialPieces = 0;
    for (int r = kRoutinesWithSegmentFigures; r < kRoutineCount; ++r) {
        const Needs& n = need[r];
        const int partialPieces = n.pieces - n.whole;
        const int partialBytes = n.bytes - kLine * n.whole;
        wantThree[r] = std::max(0.5, partialPieces - partialBytes / static_cast<double>(kHalfLine));
        wantSum += wantThree[r];
        freePartialPieces += partialPieces;
    }
    int threeGiven = 0;
    int twoGiven = 0;
    for (int r = kRoutinesWithSegmentFigures; r < kRoutineCount; ++r) {
        Needs& n = need[r];
        const bool lastOne = r == kRoutineCount - 1;
        const int partialPieces = n.pieces - n.whole;
        n.threeCuts = lastOne ? threeLeft - threeGiven
                              : static_cast<int>(std::lround(threeLeft * wantThree[r] / wantSum));
        n.twoCuts = lastOne ? twoLeft - twoGiven
                            : static_cast<int>(std::lround(static_cast<double>(twoLeft) *
                                                           partialPieces / freePartialPieces));
        threeGiven += n.threeCuts;
        twoGiven += n.twoCuts;
        n.fragments = partialPieces - 2 * n.twoCuts - 3 * n.threeCuts;
        n.fragmentBytes = n.bytes - kLine * n.whole - kLine * (n.twoCuts + n.threeCuts);
        if (n.fragments < 0 || !fragmentsFit(r, n.fragments, n.fragmentBytes, n.blocks))
            fail("no shape for routine " + routineName(r));
    }
}

// Shared-line bytes per segment: near the routine's average, with the
// residue modulo a line that leaves whole lines for the rest of its bytes.
PerSegment fragmentBytesPerSegment(int r, const Needs& n, const PerSegment& fragments) {
    PerSegment bytes{};
    int sum = 0;
    for (int g = 0; g < kPlannedSegments; ++g) {
        const double ideal = fragments[g] == 0 ? 0.0
                                               : static_cast<double>(n.fragmentBytes) *
                                                     fragments[g] / std::max(1, n.fragments);
        int value = static_cast<int>(std::lround(ideal));
        const int residue = ((n.segmentBytes[g] % kLine) + kLine) % kLine;
        while (((value % kLine) + kLine) % kLine != residue) ++value;
        bytes[g] = value;
        sum += value;
    }
    // Then whole lines move between segments until the total is right,
    // taking from the segment furthest above half a line per piece.
    const int shortest = shortestFragment(r);
    for (int guard = 0; sum != n.fragmentBytes && guard < 10000; ++guard) {
        const int step = sum > n.fragmentBytes ? -kLine : kLine;
        int chosen = -1;
        for (int g = 0; g < kPlannedSegments; ++g) {
            const int value = bytes[g] + step;
            if (value < shortest * fragments[g] || value > (kLine - shortest) * fragments[g])
                continue;
            const int overHalf = bytes[g] - kHalfLine * fragments[g];
            if (chosen < 0) {
                chosen = g;
                continue;
            }
            const int chosenOverHalf = bytes[chosen] - kHalfLine * fragments[chosen];
            if (step > 0 ? overHalf < chosenOverHalf : overHalf > chosenOverHalf) chosen = g;
        }
        if (chosen < 0) fail("cannot share out the shared-line bytes of routine " + routineName(r));
        bytes[chosen] += step;
        sum += step;
    }
    return bytes;
}

// Every figure of each routine split over segments 0 to 2 by its bytes there.
FillerBudget splitOverSegments(const AllNeeds& need, PerSegment& fragmentSum) {
    FillerBudget budget;
    for (int r = 0; r < kRoutineCount; ++r) {
        const Needs& n = need[r];
        const PerSegment& weights = n.segmentBytes;
        const auto blocks = split(n.blocks, weights);
        const auto fragments = split(n.fragments, weights);
        const auto twoCuts = split(n.twoCuts, weights);
        const auto threeCuts = split(n.threeCuts, weights);
        const PerSegment fragmentBytes = fragmentBytesPerSegment(r, n, fragments);
        for (int g = 0; g < kPlannedSegments; ++g) {
            SegmentShare& s = budget.routines[r].segments[g];
            s.blocks = blocks[g];
            s.fragments = fragments[g];
            s.fragmentBytes = fragmentBytes[g];
            s.twoCuts = twoCuts[g];
            s.threeCuts = threeCuts[g];
            s.bytes = n.segmentBytes[g];
            const int fullLines = (n.segmentBytes[g] - fragmentBytes[g]) / kLine;
            s.wholeLines = fullLines - twoCuts[g] - threeCuts[g];
            if (s.wholeLines < 0 || !fragmentsFit(r, s.fragments, s.fragmentBytes, s.blocks))
                fail("segment " + std::to_string(g) + " of routine " + routineName(r) +
                     " has no shape");
            fragmentSum[g] += s.fragments;
        }
    }
    return budget;
}

bool shareFits(const FillerBudget& budget, int r, int g, int fragments, int bytes) {
    return fragmentsFit(r, fragments, bytes, budget.routines[r].segments[g].blocks);
}

// A shared line holds pieces of two routines: every segment needs an even
// number of shared-line pieces. An odd segment hands one piece of some
// routine to a later odd segment.
void pairSharedLines(FillerBudget& budget, PerSegment& fragmentSum) {
    for (int g = 0; g < kPlannedSegments; ++g) {
        if (fragmentSum[g] % 2 == 0) continue;
        bool fixed = false;
        for (int h = g + 1; h < kPlannedSegments && !fixed; ++h) {
            if (fragmentSum[h] % 2 == 0) continue;
            for (int r = 0; r < kRoutineCount && !fixed; ++r) {
                SegmentShare& from = budget.routines[r].segments[g];
                SegmentShare& to = budget.routines[r].segments[h];
                if (from.fragments > 0 &&
                    shareFits(budget, r, g, from.fragments - 1, from.fragmentBytes) &&
                    shareFits(budget, r, h, to.fragments + 1, to.fragmentBytes)) {
                    --from.fragments;
                    ++to.fragments;
                    --fragmentSum[g];
                    ++fragmentSum[h];
                    fixed = true;
                }
            }
        }
        if (!fixed) fail("shared lines of segment " + std::to_string(g) + " cannot be paired");
    }
}

// Each pair of shared-line pieces fills one line: a segment needs half a line
// of shared-line bytes per piece. Whole lines of some routine move from the
// segment with the most bytes over that to the one with the most under it.
void balanceSharedLineBytes(FillerBudget& budget, const PerSegment& fragmentSum) {
    for (int guard = 0; guard < 100000; ++guard) {
        PerSegment excess{};
        for (int g = 0; g < kPlannedSegments; ++g) {
            excess[g] = -kHalfLine * fragmentSum[g];
            for (int r = 0; r < kRoutineCount; ++r)
                excess[g] += budget.routines[r].segments[g].fragmentBytes;
        }
        int over = -1, under = -1;
        for (int g = 0; g < kPlannedSegments; ++g) {
            if (excess[g] > 0 && (over < 0 || excess[g] > excess[over])) over = g;
            if (excess[g] < 0 && (under < 0 || excess[g] < excess[under])) under = g;
        }
        if (over < 0) return;
        if (under < 0) fail("shared-line bytes do not add up");
        bool moved = false;
        for (int r = 0; r < kRoutineCount && !moved; ++r) {
            SegmentShare& from = budget.routines[r].segments[over];
            SegmentShare& to = budget.routines[r].segments[under];
            // The line moves as shared-line bytes out of one segment and into
            // the other, where it costs a whole line the routine must have.
            if (!shareFits(budget, r, over, from.fragments, from.fragmentBytes - kLine) ||
                !shareFits(budget, r, under, to.fragments, to.fragmentBytes + kLine) ||
                to.wholeLines < 1)
                continue;
            from.fragmentBytes -= kLine;
            to.fragmentBytes += kLine;
            ++from.wholeLines;
            --to.wholeLines;
            moved = true;
        }
        if (!moved) fail("shared-line bytes cannot be balanced between segments");
    }
}

}  // namespace

FillerBudget computeFillerBudget(const Territory& territory,
                                 const std::array<int, kSegmentCount>& freeLines) {
    const FixedPart fixed = tallyFixedPart(territory);

    PerSegment freeBytes{};
    for (int g = 0; g < kPlannedSegments; ++g) freeBytes[g] = freeLines[g] * kLine;
    AllNeeds need = needsBeyondFixedPart(fixed, freeBytes);
    shareOutFreeSegments(need, freeBytes);

    int twoLeft = kTwoCutLines - fixed.twoCuts;
    int threeLeft = kThreeCutLines - fixed.threeCuts;
    shapeRoutinesWithLineCounts(need, twoLeft, threeLeft);
    shapeRoutinesWithoutLineCounts(need, twoLeft, threeLeft);

    PerSegment fragmentSum{};
    FillerBudget budget = splitOverSegments(need, fragmentSum);
    pairSharedLines(budget, fragmentSum);
    balanceSharedLineBytes(budget, fragmentSum);
    return budget;
}

}  // namespace kv::firmware::layout
