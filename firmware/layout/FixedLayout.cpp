/*
 * Paints the parts of the code memory that are settled by hand, as literal address ranges, and
 * notes which blocks bound each routine's sequence. The paint functions go up through memory from
 * the vectors to the ROM identification, and a small painter registers one block per range in the
 * shared territory. Blocks marked as extendable are left for the gap filler to lengthen, while
 * fixed ones keep their size. The line cutter splits lines for the largest runs here and for the
 * filler's lines later.
 */
#include "firmware/layout/FixedLayout.h"

#include <vector>

#include "firmware/layout/LayoutTargets.h"

namespace kv::firmware::layout {

void cutLine(Territory& territory, uint32_t line, LineCut cut) {
    const uint32_t base = line * kLineSize;
    switch (cut) {
        case LineCut::Two:
            territory.cutBefore(base + 8);
            break;
        case LineCut::Three:
            territory.cutBefore(base + 4);
            territory.cutBefore(base + 10);
            break;
        case LineCut::ThreeShort1:
            territory.cutBefore(base + 1);
            territory.cutBefore(base + 8);
            break;
        case LineCut::ThreeShort2:
            territory.cutBefore(base + 2);
            territory.cutBefore(base + 8);
            break;
    }
}

namespace {

constexpr auto fixed = BlockKind::Fixed;
constexpr auto grows = BlockKind::Extendable;

// The names count from one but the values from zero, because they index the per-routine arrays.
// Error messages add 1 to an index to get back to these numbers.
constexpr int P1 = 0, P2 = 1, P3 = 2, P4 = 3, P5 = 4, P6 = 5, P7 = 6, P8 = 7, P9 = 8, P10 = 9;

class Painter {
  public:
    explicit Painter(Territory& territory) : t_(territory) {}

    // Both ends of the range are inclusive. The returned id lets a caller paint further, separate
    // ranges into the same block or record it as a sequence bound.
    int span(int routine, BlockKind kind, uint32_t first, uint32_t last) {
        const int id = t_.addBlock(routine, kind);
        t_.paint(first, last, id);
        return id;
    }

    // A largest run: a fixed block whose inner lines carry `threes` lines
    // cut in three and `twos` lines cut in two, spread evenly.
    int largestRun(int routine, uint32_t first, uint32_t last, int threes, int twos) {
        const int id = span(routine, BlockKind::Fixed, first, last);
        // Only lines wholly inside the run may be cut, so the start rounds up and the end rounds
        // down. For 0x04322 to 0x047E0 the inner lines are 0x433 to 0x47D, 75 in all.
        const uint32_t firstInner = lineOf(first + kLineSize - 1);
        const uint32_t lastInner = lineOf(last + 1) - 1;
        const int inner = static_cast<int>(lastInner - firstInner + 1);
        const int cuts = threes + twos;
        for (int i = 0; i < cuts; ++i) {
            const uint32_t line = firstInner + static_cast<uint32_t>((i + 1) * inner / (cuts + 1));
            cutLine(t_, line, i < threes ? LineCut::Three : LineCut::Two);
        }
        return id;
    }

  private:
    Territory& t_;
};

// Vector table: initial SP, reset and BRK vectors shared by two routines,
// then the 18 interrupt vectors, every word a piece of its own.
void paintVectors(Painter& p, Territory& territory) {
    const int vectors = p.span(P7, fixed, 0x0000, 0x0001);
    const int resetWords = p.span(P5, fixed, 0x0002, 0x0003);
    territory.paint(0x0004, 0x0005, vectors);
    territory.paint(0x0006, 0x0007, resetWords);
    territory.paint(0x0008, 0x002B, vectors);
    // The words below 0x0008 need no cuts, since the owner changes at each of them. From 0x0008 to
    // 0x002B one block owns all 18 words, so 17 boundaries are needed to keep them apart.
    for (uint32_t a = 0x000A; a < 0x002C; a += 2) territory.cutBefore(a);
    p.span(P2, fixed, 0x002C, 0x002F);
    p.span(P1, grows, 0x0030, 0x003F);
}

void paintSegment0(Painter& p, FixedLayout& layout) {
    // Extendable spans begin at offset 0 or end at offset 15 of a line. That edge is where a gap
    // of whole free lines can touch them, so moving it inside a line would stop the filler from
    // growing them.
    p.span(P2, grows, 0x01B0, 0x01B5);
    // First and last refer to the routine's sequence and not to its addresses: this last block of
    // P4 lies below its first block at 0x04322. The last block of one routine directly adjoins the
    // first block of the next.
    layout.lastBlock[P4] = p.largestRun(P4, 0x001B6, 0x00566, 0, 0);
    layout.firstBlock[P5] = p.span(P5, grows, 0x0567, 0x056F);
    p.span(P4, grows, 0x0660, 0x0667);
    p.span(P3, fixed, 0x0668, 0x0697);
    p.span(P10, fixed, 0x0698, 0x0769);
    p.span(P9, grows, 0x076A, 0x076F);
    p.largestRun(P3, 0x00800, 0x013EF, 1, 1);
    p.span(P5, grows, 0x1730, 0x173B);
    p.span(P6, grows, 0x173C, 0x173F);
    layout.lastBlock[P1] = p.span(P1, grows, 0x1A80, 0x1A8D);
    layout.firstBlock[P2] = p.largestRun(P2, 0x01A8E, 0x02B0B, 20, 1);
    p.span(P5, grows, 0x2B0C, 0x2B0F);
    layout.lastBlock[P3] = p.span(P3, grows, 0x4320, 0x4321);
    layout.firstBlock[P4] = p.largestRun(P4, 0x04322, 0x047E0, 0, 1);
    p.span(P7, grows, 0x47E1, 0x47EF);
    layout.lastBlock[P2] = p.span(P2, grows, 0x7630, 0x7639);
    layout.firstBlock[P3] = p.largestRun(P3, 0x0763A, 0x084C1, 1, 1);
    p.span(P6, grows, 0x84C2, 0x84CF);
    layout.lastBlock[P6] = p.span(P6, grows, 0x9740, 0x974F);
    layout.firstBlock[P7] = p.span(P7, grows, 0x9750, 0x975F);
    p.span(P8, grows, 0xA990, 0xA99F);
}

void paintSegment1(Painter& p, FixedLayout& layout) {
    layout.lastBlock[P9] = p.span(P9, grows, 0x11980, 0x1198F);
    layout.firstBlock[P10] = p.span(P10, grows, 0x11990, 0x1199F);
    p.span(P8, grows, 0x13480, 0x13485);
    layout.lastBlock[P5] = p.largestRun(P5, 0x13486, 0x13DE9, 2, 1);
    layout.firstBlock[P6] = p.span(P6, grows, 0x13DEA, 0x13DEF);
    p.span(P9, grows, 0x15810, 0x1581B);
    p.largestRun(P1, 0x1581C, 0x159D5, 0, 1);
    p.largestRun(P3, 0x159D6, 0x17863, 10, 0);
    p.largestRun(P1, 0x17864, 0x17EAB, 1, 0);
    p.span(P10, grows, 0x17EAC, 0x17EAF);
    p.span(P7, grows, 0x19220, 0x19223);
    p.largestRun(P1, 0x19224, 0x1D949, 17, 0);
    p.span(P2, grows, 0x1D94A, 0x1D94F);
    p.span(P3, grows, 0x1DCE0, 0x1DCE1);
    p.largestRun(P5, 0x1DCE2, 0x1DF9F, 0, 0);
}

void paintSegment2(Painter& p, FixedLayout& layout) {
    p.span(P4, grows, 0x20350, 0x2035B);
    p.largestRun(P2, 0x2035C, 0x209C9, 1, 1);
    p.largestRun(P2, 0x209CA, 0x2102D, 2, 0);
    p.span(P6, grows, 0x2102E, 0x2102F);
    p.span(P8, grows, 0x232F0, 0x232F9);
    p.largestRun(P5, 0x232FA, 0x2353F, 0, 1);
    layout.lastBlock[P7] = p.span(P7, grows, 0x24890, 0x2489F);
    layout.firstBlock[P8] = p.span(P8, grows, 0x248A0, 0x248AF);
    p.span(P9, grows, 0x2D920, 0x2D929);
    p.largestRun(P4, 0x2D92A, 0x2DC91, 0, 1);
    p.span(P10, grows, 0x2DC92, 0x2DC9F);
    p.span(P2, grows, 0x2FF80, 0x2FF8D);
    p.span(P4, fixed, 0x2FF8E, 0x2FFFD);
}

// Segment 3: below 0x314F8 every routine but the first two ends here.
void paintSegment3(Painter& p, FixedLayout& layout) {
    // These spans follow one another without a hole up to 0x314F7, so a changed bound must be
    // matched in its neighbour.
    p.span(P4, fixed, 0x30000, 0x3004D);
    p.span(P10, fixed, 0x3004E, 0x302F7);
    p.span(P7, fixed, 0x302F8, 0x303C3);
    p.span(P5, fixed, 0x303C4, 0x30587);
    layout.lastBlock[P8] = p.span(P8, fixed, 0x30588, 0x3088F);
    layout.firstBlock[P9] = p.span(P9, fixed, 0x30890, 0x309F1);
    p.span(P4, fixed, 0x309F2, 0x30BEF);
    p.span(P8, fixed, 0x30BF0, 0x30E7D);
    p.span(P6, fixed, 0x30E7E, 0x3117F);
    p.span(P7, fixed, 0x31180, 0x311B7);
    p.span(P4, fixed, 0x311B8, 0x31345);
    p.span(P3, fixed, 0x31346, 0x31389);
    p.span(P4, fixed, 0x3138A, 0x314F7);
}

// Top of code memory: the ROM identification and what surrounds it.
void paintTop(Painter& p, Territory& territory) {
    const int top = p.span(P1, fixed, 0x3FFC0, 0x3FFE7);
    // The same block continues after a break, and 0x3FFE8 to 0x3FFED stay unpainted here.
    territory.paint(0x3FFEE, 0x3FFFF, top);
    territory.cutBefore(kRomChecksumAddress);
    territory.cutBefore(0x3FFF8);
}

}  // namespace

FixedLayout paintFixedLayout(Territory& territory) {
    Painter p(territory);
    FixedLayout layout;
    // The paint functions replace these defaults at nine joins between routines. Only the first
    // block of P1 and the last block of P10 keep -1.
    layout.firstBlock.fill(-1);
    layout.lastBlock.fill(-1);
    const auto& targets = routineTargets();
    for (int r = 0; r < kRoutineCount; ++r)
        layout.window[r] = {targets[r].lowest, targets[r].highest};

    paintVectors(p, territory);
    paintSegment0(p, layout);
    paintSegment1(p, layout);
    paintSegment2(p, layout);
    paintSegment3(p, layout);
    paintTop(p, territory);
    return layout;
}

}  // namespace kv::firmware::layout
