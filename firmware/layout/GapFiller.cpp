/*
 * Fills the free whole lines of segments 0 to 2 so that each routine's budget of blocks, cut lines
 * and shared bytes is met exactly. For one segment at a time it finds the gaps, turns the budget
 * into blocks, chains blocks that share lines into units and spreads the units over the gaps. Two
 * maximum flows then hand out the remaining whole lines, and a byte-by-byte exchange settles the
 * shared ones. The steps pass indices into common lists of gaps, blocks and units, so their order
 * matters, and the territory is painted only in the last step. Figures that do not add up end in
 * an exception.
 */
#include "firmware/layout/GapFiller.h"

#include <algorithm>
#include <deque>
#include <map>
#include <numeric>
#include <stdexcept>

#include "firmware/layout/LayoutTargets.h"
#include "firmware/layout/MaxFlow.h"

namespace kv::firmware::layout {

namespace {

// Never returns. Callers rely on this: several use an index right after the check that would still
// be -1 if this came back.
void fail(const std::string& what) { throw std::runtime_error("layout planner: " + what); }

constexpr int kLine = static_cast<int>(kLineSize);
constexpr int kHalfLine = kLine / 2;  // a shared line starts split evenly
constexpr uint32_t kLinesPerSegment = 0x10000 / kLineSize;
// The filler plans segments 0 to 2; segment 3 is all fixed.
constexpr int kFilledSegments = 3;
// Room of a block that has no limit on its writes, in the flows of whole lines.
constexpr long kUnlimitedRoom = 1L << 24;
// Lines kept for the routines whose lines take single unwritten bytes: those
// bytes lie below 0x09303, so the lines must be there too. Four whole lines
// per such line, and a few more, leave the hole picker a choice.
constexpr long kHoleLinesChoice = 4;
constexpr long kHoleLinesSpare = 8;

// Least number of bytes the routine may hold in a shared line. A routine without a stated shortest
// piece may go down to 1, and one whose shortest is 2 or more stays at 2.
int shortestPiece(int routine) {
    return routineTargets()[routine].shortest.value_or(1) >= 2 ? 2 : 1;
}

// A line is left out only when a single untouched range covers all 16 bytes. A line that such a
// range covers in part still counts as written.
bool lineWritten(uint32_t line) {
    const uint32_t a = line * kLineSize;
    for (const Range& r : kUntouchedRanges) {
        if (a >= r.first && a + kLineSize - 1 <= r.last) return false;
    }
    return true;
}

// A run of free lines inside one segment, with the end line excluded. The room is fractional
// because it is reduced by estimated unit sizes while units are being placed; the exact count
// comes later.
struct Gap {
    uint32_t firstLine = 0;
    uint32_t endLine = 0;
    int headBlock = -1;  // index into the filler's blocks, extendable
    int tailBlock = -1;
    int headRoutine = -1;  // the first unit must not begin with it
    int tailRoutine = -1;
    std::vector<int> units;
    double room = 0;
    int capacity() const { return static_cast<int>(endLine - firstLine); }
};

// Counts for one run of a routine, kept apart from the territory until painting. With 5 whole
// lines, one line cut in two, one cut in three and 2 fragments it has 7 full lines and 5 + 2 + 3 +
// 2 = 12 writes. Fragments add writes but no full line, since their lines are counted as joints of
// the unit.
struct FillBlock {
    int id = -1;  // territory block
    int routine = 0;
    int fragments = 0;
    int twos = 0;
    int threes = 0;
    int whole = 0;    // whole lines it gets, minimum first
    int written = 0;  // pieces already painted (extendable blocks)
    int cap = 0;      // most writes, 0: no limit
    bool extendable = false;
    int entryShare = 0;  // bytes of the line before it (chain member)
    int exitShare = 0;
    int fullLines() const { return whole + twos + threes; }
    int writes() const { return written + whole + 2 * twos + 3 * threes + fragments; }
};

// Blocks that must be painted next to each other in this order. Neighbours have one line in
// common, so a unit of n blocks needs n - 1 lines besides the blocks' own.
struct Unit {
    std::vector<int> blocks;  // joined by shared lines
};

class SegmentFiller {
  public:
    SegmentFiller(Territory& t, const FixedLayout& fixed, const FillerBudget& budget, int segment)
        : t_(t), fixed_(fixed), budget_(budget), segment_(segment) {}

    // Each step builds on the ones before it. Nothing is painted until the last call, so a failure
    // in an earlier step leaves this segment as it was found.
    void run() {
        findGaps();
        makeBlocks();
        makeUnits();
        assignUnits();
        shareLines();
        shareBytes();
        paint();
    }

  private:
    Territory& t_;
    const FixedLayout& fixed_;
    const FillerBudget& budget_;
    int segment_;
    std::vector<Gap> gaps_;
    std::vector<FillBlock> blocks_;
    std::vector<Unit> units_;

    const SegmentShare& share(int r) const { return budget_.routines[r].segments[segment_]; }

    // The whole gap must lie within the routine's window, not just the part a unit will take,
    // because the unit's position in the gap is not known until painting.
    bool allowed(int r, const Gap& g) const {
        const Range& w = fixed_.window[r];
        return w.first <= g.firstLine * kLineSize && w.last >= g.endLine * kLineSize - 1;
    }

    // A filler block of a routine whose three largest runs are fixed stays
    // below the third of them, so those stay the largest.
    int capFor(int r) const {
        // If the third largest run has 40 writes, the limit is 39. Routines without listed runs
        // get 0, which the other methods read as no limit.
        const auto& runs = routineTargets()[r].largestRuns;
        return runs ? (*runs)[2].writes - 1 : 0;
    }

    // How many more whole lines the blocks can take within their limits.
    long roomBelowLimits(const std::vector<int>& blocks) const {
        // A block already over its limit counts as 0, so that it does not eat into the room of the
        // others. The figure for an unlimited block is far above the 4096 lines of a segment, so
        // it never restricts a flow.
        long room = 0;
        for (int b : blocks)
            room += blocks_[b].cap > 0 ? std::max(0, blocks_[b].cap - blocks_[b].writes())
                                       : kUnlimitedRoom;
        return room;
    }

    int routineAt(uint32_t a) const {
        const int id = t_.blockAt(a);
        return id < 0 ? -1 : t_.block(id).routine;
    }

    // The inner loop stops at the segment's end, so a gap never crosses into the next segment. A
    // gap holds at least one line, which later makes it possible to divide by its capacity.
    void findGaps() {
        const uint32_t first = static_cast<uint32_t>(segment_) * kLinesPerSegment;
        const uint32_t end = first + kLinesPerSegment;
        for (uint32_t line = first; line < end;) {
            if (!lineWritten(line) || !t_.lineFree(line)) {
                ++line;
                continue;
            }
            Gap g;
            g.firstLine = line;
            while (line < end && lineWritten(line) && t_.lineFree(line)) ++line;
            g.endLine = line;
            gaps_.push_back(g);
        }
    }

    // The pieces already painted are counted in, so that the limit covers the block as a whole and
    // not just the lines added to it.
    int addExtendable(int id) {
        FillBlock b;
        b.id = id;
        b.routine = t_.block(id).routine;
        b.extendable = true;
        b.cap = capFor(b.routine);
        b.written = extendablePieces(id);
        blocks_.push_back(b);
        return static_cast<int>(blocks_.size()) - 1;
    }

    int extendablePieces(int id) const {
        int count = 0;
        // A piece starts at a line's first byte, where the owner changes, or at a cut. The span
        // 0x15810 to 0x1581B counts as one. Address 0 passes the line-start test first, so the
        // byte before it is never looked up.
        for (uint32_t a = 0; a < kCodeSize; ++a) {
            if (t_.blockAt(a) == id &&
                (a % kLineSize == 0 || t_.blockAt(a - 1) != id || t_.isCut(a)))
                ++count;
        }
        return count;
    }

    void makeBlocks() {
        for (Gap& g : gaps_) {
            const uint32_t before = g.firstLine * kLineSize - 1;
            const uint32_t after = g.endLine * kLineSize;
            g.headRoutine = before < kCodeSize ? routineAt(before) : -1;
            g.tailRoutine = after < kCodeSize ? routineAt(after) : -1;
            // Only extendable neighbours become blocks here and can receive lines. A fixed
            // neighbour leaves its routine number and nothing more.
            if (g.headRoutine >= 0 && t_.block(t_.blockAt(before)).kind == BlockKind::Extendable)
                g.headBlock = addExtendable(t_.blockAt(before));
            if (g.tailRoutine >= 0 && t_.block(t_.blockAt(after)).kind == BlockKind::Extendable)
                g.tailBlock = addExtendable(t_.blockAt(after));
        }
        for (int r = 0; r < kRoutineCount; ++r) {
            const SegmentShare& s = share(r);
            // A block has two ends and so at most two shared lines. With 5 blocks and 7 fragments,
            // 2 blocks get two and 3 get one; with 5 blocks and 3 fragments, 3 blocks get one and
            // 2 get none.
            const int twoFragments = std::max(0, s.fragments - s.blocks);
            const int oneFragment = s.fragments - 2 * twoFragments;
            const size_t firstNew = blocks_.size();
            for (int i = 0; i < s.blocks; ++i) {
                FillBlock b;
                b.routine = r;
                b.cap = capFor(r);
                b.fragments = i < twoFragments ? 2 : (i < twoFragments + oneFragment ? 1 : 0);
                blocks_.push_back(b);
            }
            // Where the routine has fewer lines than blocks, the first blocks
            // (those with shared lines) get no line of their own.
            const int count = s.blocks;
            // With 6 blocks and 4 lines, 2 blocks go without. They must then have fragments, or
            // they would hold no bytes at all, which is what the next check rules out.
            const int zero = std::max(0, count - (s.wholeLines + s.twoCuts + s.threeCuts));
            if (zero > twoFragments + oneFragment)
                fail("routine " + std::to_string(r + 1) +
                     " has too few lines for its blocks in segment " + std::to_string(segment_));
            const int lined = count - zero;
            const size_t firstLined = firstNew + static_cast<size_t>(zero);
            // Cuts are dealt out from the last block backwards, and the cuts in two carry on where
            // those in three stopped. With 4 blocks, 3 cuts in three and 2 in two, the threes go
            // to positions 3, 2 and 1 and the twos to 0 and 3.
            for (int i = 0; i < s.threeCuts; ++i)
                ++blocks_[firstLined + static_cast<size_t>(lined - 1 - i % lined)].threes;
            for (int i = 0; i < s.twoCuts; ++i)
                ++blocks_[firstLined + static_cast<size_t>(lined - 1 - (s.threeCuts + i) % lined)]
                      .twos;
            int whole = s.wholeLines;
            for (size_t i = firstLined; i < blocks_.size(); ++i) {
                // A block meant to have lines but given no cut gets one whole line now, so it
                // cannot end up empty. With 10 whole lines and 3 such blocks, 7 remain for the
                // bank.
                if (blocks_[i].twos + blocks_[i].threes == 0) {
                    blocks_[i].whole = 1;
                    --whole;
                }
            }
            if (whole < 0)
                fail("routine " + std::to_string(r + 1) +
                     " has more blocks than lines in segment " + std::to_string(segment_));
            if (count == 0 && (s.threeCuts + s.twoCuts + s.fragments) > 0)
                fail("cut lines without blocks");
            bank_[r] = whole;
        }
    }

    // Whole lines per routine that no block holds yet. They are handed out when the gaps are
    // balanced, and their sum must equal the lines the gaps still lack.
    std::array<int, kRoutineCount> bank_{};

    void makeUnits() {
        // Blocks are sorted by their shared ends: those with none stand alone, those with one
        // become the ends of chains, and those with two must sit between other blocks.
        std::map<int, std::vector<int>> ends;
        std::vector<int> inner;
        for (size_t i = 0; i < blocks_.size(); ++i) {
            const FillBlock& b = blocks_[i];
            if (b.extendable) continue;
            if (b.fragments == 0) units_.push_back({{static_cast<int>(i)}});
            if (b.fragments == 1) ends[b.routine].push_back(static_cast<int>(i));
            if (b.fragments == 2) inner.push_back(static_cast<int>(i));
        }
        std::vector<Unit> chains;
        // Pair the block ends of the two routines with the most left.
        for (;;) {
            int most = -1, next = -1;
            for (auto& [r, list] : ends) {
                if (list.empty()) continue;
                // The former leader drops to second place, as it is at least as long as the former
                // second. Taking the two longest lists keeps one routine from being left over:
                // counts of 3, 2 and 1 pair off as first with second twice, then first with third.
                // Both blocks of a pair belong to different routines.
                if (most < 0 || list.size() > ends[most].size()) {
                    next = most;
                    most = r;
                } else if (next < 0 || list.size() > ends[next].size()) {
                    next = r;
                }
            }
            if (most < 0) break;
            if (next < 0)
                fail("shared lines of routine " + std::to_string(most + 1) + " find no partner");
            chains.push_back({{ends[most].back(), ends[next].back()}});
            ends[most].pop_back();
            ends[next].pop_back();
        }
        // Blocks with a shared line at both ends go inside the chains.
        std::stable_sort(inner.begin(), inner.end(),
                         [&](int x, int y) { return blocks_[x].routine < blocks_[y].routine; });
        size_t next = 0;
        for (int i : inner) {
            bool placed = false;
            for (size_t tries = 0; tries < chains.size() && !placed; ++tries) {
                Unit& c = chains[(next + tries) % chains.size()];
                // Position 0 and the position after the last block are never used, because the
                // blocks at the chain's ends have only one shared line. Both new neighbours must
                // belong to other routines, or the shared line would not separate two of them.
                for (size_t p = 1; p < c.blocks.size(); ++p) {
                    const int r = blocks_[i].routine;
                    const bool clear =
                        blocks_[c.blocks[p - 1]].routine != r && blocks_[c.blocks[p]].routine != r;
                    if (clear) {
                        c.blocks.insert(c.blocks.begin() + static_cast<long>(p), i);
                        placed = true;
                        // The search for the next block starts one chain further on, which spreads
                        // the inner blocks over the chains.
                        next = (next + tries + 1) % chains.size();
                        break;
                    }
                }
            }
            if (!placed)
                fail("a block of routine " + std::to_string(blocks_[i].routine + 1) +
                     " finds no chain");
        }
        units_.insert(units_.end(), chains.begin(), chains.end());
    }

    // An estimate used for placement, made before the whole lines are shared out. A block counts
    // with its routine's average or with the lines it already has, whichever is more. Two joined
    // blocks averaging 5 and 3 lines give 1 + 5 + 3 = 9.
    double expectedLines(const Unit& u) const {
        double lines = static_cast<double>(u.blocks.size()) - 1;
        for (int i : u.blocks) {
            const FillBlock& b = blocks_[i];
            const SegmentShare& s = share(b.routine);
            lines += std::max(static_cast<double>(b.fullLines()),
                              static_cast<double>(s.wholeLines + s.twoCuts + s.threeCuts) /
                                  std::max(1, s.blocks));
        }
        return lines;
    }

    void assignUnits() {
        for (Gap& g : gaps_) g.room = g.capacity();
        std::vector<int> order(units_.size());
        std::iota(order.begin(), order.end(), 0);
        std::vector<double> size(units_.size());
        for (size_t i = 0; i < units_.size(); ++i) size[i] = expectedLines(units_[i]);
        // Large units go first, while there is still a choice of gaps for them.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return size[a] > size[b]; });
        for (int u : order) {
            int best = -1;
            for (size_t gi = 0; gi < gaps_.size(); ++gi) {
                bool ok = true;
                for (int i : units_[u].blocks) ok = ok && allowed(blocks_[i].routine, gaps_[gi]);
                if (!ok) continue;
                // Gaps are compared by the fraction still free, so small ones get their part too:
                // 12 of 20 lines free beats 40 of 100. The room may fall below zero, since the
                // sizes are estimates; the exact test follows when the line demand is worked out.
                if (best < 0 || gaps_[gi].room / gaps_[gi].capacity() >
                                    gaps_[best].room / gaps_[best].capacity())
                    best = static_cast<int>(gi);
            }
            if (best < 0) fail("a unit fits no gap in segment " + std::to_string(segment_));
            gaps_[best].units.push_back(u);
            gaps_[best].room -= size[u];
        }
    }

    // The blocks of each routine in each gap ([gap][routine]), and the whole
    // lines each gap has left once its blocks' least lines and joints are in.
    struct LineDemand {
        std::vector<std::vector<std::vector<int>>> members;
        std::vector<int> extras;
        long total = 0;
    };

    LineDemand lineDemand() const {
        LineDemand d;
        d.members.assign(gaps_.size(), std::vector<std::vector<int>>(kRoutineCount));
        for (size_t gi = 0; gi < gaps_.size(); ++gi) {
            const Gap& g = gaps_[gi];
            int used = 0;
            auto add = [&](int b) {
                d.members[gi][blocks_[b].routine].push_back(b);
                used += blocks_[b].fullLines();
            };
            if (g.headBlock >= 0) add(g.headBlock);
            if (g.tailBlock >= 0) add(g.tailBlock);
            for (int u : g.units) {
                for (int b : units_[u].blocks) add(b);
                used += static_cast<int>(units_[u].blocks.size()) - 1;
            }
            // A gap of 50 lines whose blocks have 12 lines and whose units have 2 joints still
            // needs 36 whole lines. A negative figure means that the least its blocks need is
            // already too much.
            const int extra = g.capacity() - used;
            if (extra < 0) fail("gap at line " + std::to_string(g.firstLine) + " is too small");
            d.extras.push_back(extra);
            d.total += extra;
        }
        return d;
    }

    // The lines that are to take single unwritten bytes, sent low, to the
    // range where those bytes lie: a flow of routines (0..) into gaps
    // (kRoutineCount + gap) from `source` to `sink`.
    MaxFlow lowLines(const LineDemand& d, int source, int sink) const {
        MaxFlow low(sink + 1);
        for (size_t gi = 0; gi < gaps_.size(); ++gi) {
            if (gaps_[gi].firstLine > lineOf(kSingleHoleHigh)) continue;
            const int gap = kRoutineCount + static_cast<int>(gi);
            low.addCapacity(gap, sink, d.extras[gi]);
            for (int r = 0; r < kRoutineCount; ++r) {
                if (!d.members[gi][r].empty() && holeMixes()[r].lines() > 0)
                    low.addCapacity(r, gap, roomBelowLimits(d.members[gi][r]));
            }
        }
        for (int r = 0; r < kRoutineCount; ++r)
            low.addCapacity(source, r,
                            std::min<long>(bank_[r], kHoleLinesChoice * holeMixes()[r].lines() +
                                                         kHoleLinesSpare));
        low.run(source, sink);
        return low;
    }

    // `amount` whole lines of `routine` over its blocks in one gap, the
    // roomiest first, within their limits.
    void spreadLines(const std::vector<int>& blocks, long amount, int routine) {
        // The block with the fewest writes takes up to half its remaining room per round, so that
        // others get a turn. With a limit of 39 and 9 writes the room is 30 and the step at most
        // 15. A room of 1 would halve to 0, so the step is raised to 1 to keep the loop moving. An
        // unlimited block takes the whole amount at once.
        while (amount > 0) {
            int best = -1;
            for (int b : blocks) {
                const FillBlock& fb = blocks_[b];
                if (fb.cap > 0 && fb.writes() >= fb.cap) continue;
                if (best < 0 || fb.writes() < blocks_[best].writes()) best = b;
            }
            if (best < 0)
                fail("blocks of routine " + std::to_string(routine + 1) + " outgrow their limit");
            const int room =
                blocks_[best].cap > 0 ? blocks_[best].cap - blocks_[best].writes() : 1 << 30;
            const long step = std::max<long>(
                1, std::min<long>(amount, std::max(1L, static_cast<long>(room) / 2)));
            blocks_[best].whole += static_cast<int>(step);
            amount -= step;
        }
    }

    // Whole lines: each routine's bank goes to the gaps where it has blocks,
    // so that every gap is filled exactly. Routines are the flow's nodes
    // 0.., gaps kRoutineCount + gap.
    void shareLines() {
        const int routines = kRoutineCount;
        const int gapCount = static_cast<int>(gaps_.size());
        const int source = routines + gapCount;
        const int sink = source + 1;
        const LineDemand demand = lineDemand();
        long bank = 0;
        for (int r = 0; r < routines; ++r) bank += bank_[r];
        // The flow could not fill all gaps and empty all banks if these sums differed, so the
        // mismatch is reported with both figures before it is tried.
        if (bank != demand.total)
            fail("segment " + std::to_string(segment_) + " lines do not add up: " +
                 std::to_string(bank) + " vs " + std::to_string(demand.total));
        MaxFlow flow(sink + 1);
        flow.setEnds(source, sink);
        for (int gi = 0; gi < gapCount; ++gi) {
            flow.addCapacity(routines + gi, sink, demand.extras[static_cast<size_t>(gi)]);
            for (int r = 0; r < routines; ++r) {
                // Room below the blocks' limits, so that no run outgrows the largest.
                if (!demand.members[gi][r].empty())
                    flow.addCapacity(r, routines + gi, roomBelowLimits(demand.members[gi][r]));
            }
        }
        // First the low lines, then everything else anywhere.
        const MaxFlow low = lowLines(demand, source, sink);
        for (int r = 0; r < routines; ++r) {
            flow.addCapacity(source, r, bank_[r]);
            for (int gi = 0; gi < gapCount; ++gi)
                flow.seed(r, routines + gi, low.flow(r, routines + gi));
        }
        // Anything less than the full demand leaves lines of some gap unowned, for instance when
        // the only blocks there have reached their limits.
        if (flow.run(source, sink) != demand.total)
            fail("whole lines of segment " + std::to_string(segment_) + " cannot be shared out");
        for (int gi = 0; gi < gapCount; ++gi)
            for (int r = 0; r < routines; ++r)
                spreadLines(demand.members[gi][r], flow.flow(r, routines + gi), r);
    }

    // Bytes of the shared lines: each routine gets its budgeted total.
    void shareBytes() {
        struct Joint {
            int left, right;
            int share;  // bytes of the left block
        };
        std::vector<Joint> joints;
        for (const Unit& u : units_) {
            for (size_t i = 1; i < u.blocks.size(); ++i)
                joints.push_back({u.blocks[i - 1], u.blocks[i], kHalfLine});
        }
        auto low = [&](int b) { return shortestPiece(blocks_[b].routine); };
        // Positive where a routine still needs bytes, negative where it has too many. A routine
        // with a budget of 30 bytes and three joints starts with 24, so its deficit is 6.
        std::array<int, kRoutineCount> deficit{};
        for (int r = 0; r < kRoutineCount; ++r) deficit[r] = share(r).fragmentBytes;
        for (const Joint& j : joints) {
            deficit[blocks_[j.left].routine] -= j.share;
            deficit[blocks_[j.right].routine] -= kLine - j.share;
        }
        // Moves bytes from routines that have too many to those that have too
        // few, along joints (through other routines where needed).
        auto give = [&](const Joint& j, int from) {
            // Bytes the routine `from` can hand over at this joint.
            if (blocks_[j.left].routine == from) return j.share - low(j.left);
            return kLine - j.share - low(j.right);
        };
        // Each round moves one byte from a routine with too many to one with too few. The search
        // starts from all routines with a surplus at once and goes outwards, so it finds a path
        // with the fewest joints. In the path table -2 means not reached and -1 marks a starting
        // point.
        for (int guard = 0; guard < 100000; ++guard) {
            std::vector<int> via(kRoutineCount, -2);  // joint that reached the routine
            std::deque<int> queue;
            for (int r = 0; r < kRoutineCount; ++r) {
                if (deficit[r] < 0) {
                    via[r] = -1;
                    queue.push_back(r);
                }
            }
            int reached = -1;
            while (!queue.empty() && reached < 0) {
                const int r = queue.front();
                queue.pop_front();
                for (size_t k = 0; k < joints.size(); ++k) {
                    const Joint& j = joints[k];
                    const int a = blocks_[j.left].routine;
                    const int b = blocks_[j.right].routine;
                    if (a != r && b != r) continue;
                    const int other = a == r ? b : a;
                    if (via[other] != -2 || give(j, r) <= 0) continue;
                    via[other] = static_cast<int>(k);
                    if (deficit[other] > 0) {
                        reached = other;
                        break;
                    }
                    queue.push_back(other);
                }
            }
            if (reached < 0) break;
            // One byte along the path back to its source.
            int r = reached;
            while (via[r] >= 0) {
                Joint& j = joints[static_cast<size_t>(via[r])];
                const bool left = blocks_[j.left].routine == r;
                // The routine nearer the target gains a byte and the one nearer the source loses
                // one. A routine in the middle of the path does both, so its total stays the same
                // and only the two end deficits change.
                j.share += left ? 1 : -1;
                r = left ? blocks_[j.right].routine : blocks_[j.left].routine;
            }
            --deficit[reached];
            ++deficit[r];
        }
        // What remains here could not be moved without pushing a piece below its shortest length,
        // or the budgets do not add up to 16 bytes per joint.
        for (int r = 0; r < kRoutineCount; ++r) {
            if (deficit[r] != 0)
                fail("shared-line bytes of routine " + std::to_string(r + 1) + " are off by " +
                     std::to_string(deficit[r]));
        }
        for (const Joint& j : joints) {
            blocks_[j.left].exitShare = j.share;
            blocks_[j.right].entryShare = kLine - j.share;
        }
    }

    // The first line cut in three that a routine gets from this filler takes the shape with its
    // shortest piece. Later ones take the ordinary shape, so the short piece is not repeated
    // within the segment.
    LineCut threeCutFor(int routine) {
        const auto shortest = routineTargets()[routine].shortest;
        if (shortest && !shortDone_[routine]) {
            shortDone_[routine] = true;
            return *shortest == 1 ? LineCut::ThreeShort1 : LineCut::ThreeShort2;
        }
        return LineCut::Three;
    }
    std::array<bool, kRoutineCount> shortDone_{};

    void paintLines(const FillBlock& b, int id, uint32_t& line) {
        for (int i = 0; i < b.fullLines(); ++i, ++line) {
            t_.paint(line * kLineSize, line * kLineSize + kLineSize - 1, id);
            if (i >= b.whole && i < b.whole + b.threes) cutLine(t_, line, threeCutFor(b.routine));
            if (i >= b.whole + b.threes) cutLine(t_, line, LineCut::Two);
        }
    }

    void paint() {
        for (Gap& g : gaps_) {
            uint32_t line = g.firstLine;
            // The head block's new lines directly follow its painted part, and the tail block's
            // come last, directly before its own. Any other order would break these runs apart.
            if (g.headBlock >= 0) paintLines(blocks_[g.headBlock], blocks_[g.headBlock].id, line);
            for (int u : g.units) {
                const Unit& unit = units_[u];
                int previous = -1;
                for (size_t k = 0; k < unit.blocks.size(); ++k) {
                    FillBlock& b = blocks_[unit.blocks[k]];
                    // Filler blocks get their territory id only now. The id must be set before the
                    // shared line is painted, since that line needs the ids of both blocks.
                    b.id = t_.addBlock(b.routine, BlockKind::Filler);
                    if (k > 0) {
                        const uint32_t base = line * kLineSize;
                        const int leftShare = blocks_[previous].exitShare;
                        // With a share of 5, offsets 0 to 4 go to the left block and 5 to 15 to
                        // the right one. Shares stay between 1 and 15, so neither range is empty.
                        // A block without full lines consists of just the end of one shared line
                        // and the start of the next.
                        t_.paint(base, base + static_cast<uint32_t>(leftShare) - 1,
                                 blocks_[previous].id);
                        t_.paint(base + static_cast<uint32_t>(leftShare), base + kLineSize - 1,
                                 b.id);
                        ++line;
                    }
                    paintLines(b, b.id, line);
                    previous = unit.blocks[k];
                }
            }
            if (g.tailBlock >= 0) paintLines(blocks_[g.tailBlock], blocks_[g.tailBlock].id, line);
            if (line != g.endLine)
                fail("gap at line " + std::to_string(g.firstLine) + " is not filled exactly");
        }
    }
};

}  // namespace

// Segments are planned independently, each with a new filler. If a later one throws, the segments
// before it stay painted.
void fillGaps(Territory& territory, const FixedLayout& fixed, const FillerBudget& budget) {
    for (int segment = 0; segment < kFilledSegments; ++segment)
        SegmentFiller(territory, fixed, budget, segment).run();
}

}  // namespace kv::firmware::layout
