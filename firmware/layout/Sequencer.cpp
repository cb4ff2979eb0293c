/*
 * Turns the blocks painted in a territory into one sequence of pieces, routine after routine. Each
 * routine starts from a scrambled but repeatable order with its fixed first and last blocks at the
 * ends. Random swaps inside the routines then bring two figures of the whole sequence towards
 * their targets, and the result is flattened. No clock or outside randomness is used, so equal
 * input gives equal output.
 */
#include "firmware/layout/Sequencer.h"

#include <algorithm>
#include <cstdlib>

#include "firmware/layout/LayoutTargets.h"

namespace kv::firmware::layout {

namespace {

using BlockPieces = std::vector<std::vector<Piece>>;

// Would `next`, called right after `before`, continue its run?
bool joins(const std::vector<Piece>& before, const std::vector<Piece>& next) {
    const Piece& last = before.back();
    const Piece& first = next.front();
    return first.address > last.last() && lineOf(first.address) <= lineOf(last.last()) + 1;
}

// Each step is reversible in 32 bits (xor with a right shift, multiplication by an odd number), so
// different addresses get different values and the sort that uses them has no ties.
uint32_t scramble(uint32_t value) {
    value ^= value >> 16;
    value *= 0x7FEB352Du;
    value ^= value >> 15;
    value *= 0x846CA68Bu;
    return value ^ (value >> 16);
}

struct RoutineOrder {
    std::vector<int> blocks;
    size_t movableBegin = 0;  // blocks before it and from movableEnd on stay put
    size_t movableEnd = 0;
};

class Orderer {
  public:
    Orderer(const Territory& territory, const FixedLayout& fixed)
        : t_(territory), pieces_(territory.piecesByBlock()) {
        for (int r = 0; r < kRoutineCount; ++r) orders_[r] = initialOrder(r, fixed);
    }

    std::vector<Piece> sequence() const {
        std::vector<Piece> out;
        for (const RoutineOrder& o : orders_) {
            for (int b : o.blocks) out.insert(out.end(), list(b).begin(), list(b).end());
        }
        return out;
    }

    // Swaps runs within routines until the stretches of the whole sequence,
    // and how many of them begin below the one before, come out as wanted.
    void tune() {
        long score = distance();
        uint32_t seed = 0x2545F491u;
        // Ends at a perfect score or after 40000 attempts, whichever comes first; in the second
        // case the best order found stays.
        for (int attempt = 0; attempt < 40000 && score > 0; ++attempt) {
            seed = seed * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after short periods, so the lowest eight are
            // shifted out before the remainder is taken.
            RoutineOrder& o = orders_[(seed >> 8) % kRoutineCount];
            const size_t span = o.movableEnd - o.movableBegin;
            if (span < 2) continue;
            seed = seed * 1664525u + 1013904223u;
            const size_t i = o.movableBegin + (seed >> 8) % span;
            seed = seed * 1664525u + 1013904223u;
            const size_t j = o.movableBegin + (seed >> 8) % span;
            if (i == j) continue;
            std::swap(o.blocks[i], o.blocks[j]);
            // The full walk of the sequence is costly, so it is skipped when a swap makes runs
            // join; score + 1 then guarantees that the swap is undone.
            const long now = clean(o, i) && clean(o, j) ? distance() : score + 1;
            // Only a strict gain is kept, so the score never rises; an equal score is undone too.
            if (now < score) {
                score = now;
            } else {
                std::swap(o.blocks[i], o.blocks[j]);
            }
        }
    }

  private:
    const Territory& t_;
    BlockPieces pieces_;
    std::array<RoutineOrder, kRoutineCount> orders_;

    const std::vector<Piece>& list(int block) const { return pieces_[static_cast<size_t>(block)]; }

    // No run join on either side of position k.
    bool clean(const RoutineOrder& o, size_t k) const {
        if (k > 0 && joins(list(o.blocks[k - 1]), list(o.blocks[k]))) return false;
        return k + 1 >= o.blocks.size() || !joins(list(o.blocks[k]), list(o.blocks[k + 1]));
    }

    RoutineOrder initialOrder(int r, const FixedLayout& fixed) {
        std::vector<int> middle;
        for (int b = 0; b < t_.blockCount(); ++b) {
            // Blocks without any pieces are left out here, since front() and back() are called on
            // the lists later.
            if (t_.block(b).routine == r && !list(b).empty() && b != fixed.firstBlock[r] &&
                b != fixed.lastBlock[r])
                middle.push_back(b);
        }
        // A fixed scramble: runs follow no address order.
        std::sort(middle.begin(), middle.end(), [&](int a, int b) {
            return scramble(list(a).front().address) < scramble(list(b).front().address);
        });
        RoutineOrder o;
        // A negative block number means that the routine has no fixed block at this end, and the
        // movable range then reaches that end.
        if (fixed.firstBlock[r] >= 0) o.blocks.push_back(fixed.firstBlock[r]);
        o.blocks.insert(o.blocks.end(), middle.begin(), middle.end());
        if (fixed.lastBlock[r] >= 0) o.blocks.push_back(fixed.lastBlock[r]);
        o.movableBegin = fixed.firstBlock[r] >= 0 ? 1 : 0;
        o.movableEnd = o.blocks.size() - (fixed.lastBlock[r] >= 0 ? 1 : 0);
        // Where a block would continue the one before, swap in another.
        for (size_t i = 1; i < o.blocks.size(); ++i) {
            if (clean(o, i) && clean(o, i - 1)) continue;
            for (size_t k = o.movableBegin; k < o.movableEnd; ++k) {
                if (i < o.movableBegin || i >= o.movableEnd) break;
                std::swap(o.blocks[i], o.blocks[k]);
                // A swap changes the neighbours at both places, so both are tested; a swap that
                // fails is reversed before the next candidate is tried.
                if (clean(o, i) && clean(o, i - 1) && clean(o, k)) break;
                std::swap(o.blocks[i], o.blocks[k]);
            }
        }
        return o;
    }

    long distance() const {
        long stretches = 0;
        long below = 0;
        uint32_t start = 0;
        // Without this flag a sequence beginning at address 1 would look adjacent to the initial
        // previousLast of 0.
        bool first = true;
        uint32_t previousLast = 0;
        for (const RoutineOrder& o : orders_) {
            for (int b : o.blocks) {
                for (const Piece& piece : list(b)) {
                    // Pieces are compared across block and routine borders as well. After a piece
                    // ending at 0x110, one at 0x111 goes on with the stretch, and so does one at
                    // 0x112 if 0x111 belongs to no block; one at 0x113 begins a new stretch.
                    const bool adjacent =
                        !first &&
                        (piece.address == previousLast + 1 ||
                         (piece.address == previousLast + 2 && t_.blockAt(previousLast + 1) < 0));
                    if (!adjacent) {
                        if (!first && piece.address < start) ++below;
                        start = piece.address;
                        ++stretches;
                    }
                    first = false;
                    previousLast = piece.last();
                }
            }
        }
        // Sum of both misses: 3 stretches too many and 2 too few beginning below give 5, and 0
        // means both targets are met.
        return std::labs(stretches - kStretches) + std::labs(below - kStretchesBelow);
    }
};

}  // namespace

std::vector<Piece> buildSequence(const Territory& territory, const FixedLayout& fixed) {
    Orderer orderer(territory, fixed);
    orderer.tune();
    return orderer.sequence();
}

}  // namespace kv::firmware::layout
