/*
 * Runs the planning steps on one Territory and then judges the result from the finished piece
 * sequence alone. Fixed blocks are painted first, the lines left over set the filler budget, the
 * gaps are filled, holes are punched and the calls are put in order. The statistics of that
 * sequence go through two comparisons: a missed fixed figure stops the build with an exception,
 * while a missed approximate figure only marks a note.
 */
#include "firmware/layout/LayoutBuilder.h"

#include <stdexcept>

#include "firmware/layout/GapFiller.h"
#include "firmware/layout/HolePicker.h"
#include "firmware/layout/LayoutTargets.h"
#include "firmware/layout/Sequencer.h"

namespace kv::firmware::layout {

namespace {

void expect(std::vector<std::string>& faults, const std::string& what, long got, long wanted) {
    if (got != wanted)
        faults.push_back(what + ": " + std::to_string(got) + " instead of " +
                         std::to_string(wanted));
}

void expectHex(std::vector<std::string>& faults, const std::string& what, uint32_t got,
               uint32_t wanted) {
    if (got != wanted)
        faults.push_back(what + ": " + hexAddress(got) + " instead of " + hexAddress(wanted));
}

std::array<int, kSegmentCount> freeLinesPerSegment(const Territory& territory) {
    std::array<int, kSegmentCount> lines{};
    for (uint32_t line = 0; line < kLineCount; ++line) {
        const uint32_t a = line * kLineSize;
        bool untouched = false;
        for (const Range& r : kUntouchedRanges)
            untouched = untouched || (a >= r.first && a + kLineSize - 1 <= r.last);
        if (!untouched && territory.lineFree(line)) ++lines[segmentOf(a)];
    }
    return lines;
}

}  // namespace

std::vector<std::string> fixedFigureFaults(const std::vector<Piece>& sequence,
                                           const LayoutStats& stats) {
    // Starts from the piece rules and keeps collecting, so one failed build shows every miss at
    // once.
    std::vector<std::string> faults = pieceRuleFaults(sequence);
    const auto& targets = routineTargets();
    for (int r = 0; r < kRoutineCount; ++r) {
        const RoutineStats& s = stats.routines[r];
        const RoutineTarget& t = targets[r];
        const std::string name = "LoadFirmwarePart" + std::to_string(r + 1) + " ";
        expect(faults, name + "pieces", s.pieces, t.pieces);
        expect(faults, name + "bytes", s.bytes, t.bytes);
        expect(faults, name + "whole-line pieces", s.wholeLinePieces, t.wholeLinePieces);
        expectHex(faults, name + "lowest address", s.lowest, t.lowest);
        expectHex(faults, name + "highest address", s.highest, t.highest);
        if (t.firstPiece) expectHex(faults, name + "first piece", s.firstPiece, *t.firstPiece);
        if (t.shortest) expect(faults, name + "shortest piece", s.shortest, *t.shortest);
        if (r + 1 < kRoutineCount && !sequence.empty()) {
            const RoutineStats& next = stats.routines[r + 1];
            // Consecutive routines must join without a gap in call order. Routine 6 has its first
            // piece fixed at 0x13DEA, so the last call of routine 5 must end at 0x13DE9. A
            // following routine without pieces has no start to compare and is passed over.
            if (next.pieces > 0 && next.firstPiece != s.lastPieceEnd + 1)
                faults.push_back(name + "does not end where the next routine begins");
        }
    }
    expect(faults, "pieces", stats.pieces, kTotalPieces);
    expect(faults, "bytes", stats.bytes, kTotalBytes);
    expect(faults, "whole-line pieces", stats.wholeLinePieces, kTotalWholeLinePieces);
    expect(faults, "lines touched", stats.linesTouched, kTotalLinesTouched);
    expect(faults, "lines written whole", stats.linesWrittenWhole, kTotalLinesWrittenWhole);

    int singles = 0;
    size_t ranges = 0;
    for (const Range& u : stats.untouched) {
        // A range of one byte can only be a hole, since the four ranges of the layout are all
        // longer.
        if (u.first == u.last) {
            ++singles;
            if (u.first % 2 == 0 || u.first < kSingleHoleLow || u.first > kSingleHoleHigh)
                faults.push_back("untouched byte " + hexAddress(u.first) + " out of place");
            continue;
        }
        bool known = false;
        // The match must be exact. A hole directly beside a range would have merged with it in the
        // statistics and shows up here as an unknown range.
        for (const Range& k : kUntouchedRanges) known = known || k == u;
        if (!known)
            faults.push_back("untouched range " + hexAddress(u.first) + "-" + hexAddress(u.last) +
                             " is not in the layout");
        ++ranges;
    }
    expect(faults, "untouched single bytes", singles, kSingleHoles);
    // The untouched ranges are disjoint, so four known ones means each listed range occurs once.
    // The figures close: 489 holes and ranges of 512, 2, 60104 and 6 bytes make 61113, which is
    // 262144 less the 201031 bytes written.
    expect(faults, "untouched ranges", static_cast<long>(ranges),
           static_cast<long>(kUntouchedRanges.size()));
    return faults;
}

// Notes are written for matching figures too, so the list reads as a full report; the "(differs)"
// suffix marks the misses.
std::vector<std::string> approximateFigureNotes(const LayoutStats& stats) {
    std::vector<std::string> notes;
    auto note = [&](const std::string& what, long got, long wanted) {
        notes.push_back(what + ": " + std::to_string(got) + " / " + std::to_string(wanted) +
                        (got == wanted ? "" : "  (differs)"));
    };
    const auto& targets = routineTargets();
    for (int r = 0; r < kRoutineCount; ++r) {
        const RoutineStats& s = stats.routines[r];
        const RoutineTarget& t = targets[r];
        const std::string name = "LoadFirmwarePart" + std::to_string(r + 1) + " ";
        if (t.linesTouched) note(name + "lines touched", s.linesTouched, *t.linesTouched);
        if (t.runs) note(name + "runs", static_cast<long>(s.runs.size()), *t.runs);
        if (t.segmentBytes) {
            for (int g = 0; g < kSegmentCount; ++g)
                note(name + "bytes in segment " + std::to_string(g), s.segmentBytes[g],
                     (*t.segmentBytes)[g]);
        }
        if (t.largestRuns) {
            const auto largest = s.largestRuns(3);
            // A routine with fewer than three runs gets fewer notes. Rank matters as well as
            // content: routine 2 lists two runs of 107 writes, and if they come in the other order
            // both are marked as differing.
            for (size_t k = 0; k < 3 && k < largest.size(); ++k) {
                const LargestRun& want = (*t.largestRuns)[k];
                const bool same = largest[k].first == want.first && largest[k].last == want.last &&
                                  largest[k].writes == want.writes;
                notes.push_back(name + "largest run " + std::to_string(k + 1) + ": " +
                                hexAddress(largest[k].first) + "-" + hexAddress(largest[k].last) +
                                " " + std::to_string(largest[k].writes) +
                                (same ? "" : "  (differs)"));
            }
        }
    }
    note("lines in more than one piece", stats.multiPieceLines, kMultiPieceLines);
    note("lines shared between routines", stats.sharedLines, kSharedLines);
    note("touching pieces in a line", stats.touches, kTouches);
    note("most pieces in a line", stats.maxPiecesPerLine, kMaxPiecesPerLine);
    note("stretches", stats.stretches, kStretches);
    note("stretches starting below the one before", stats.stretchesBelow, kStretchesBelow);
    return notes;
}

Layout buildLayout(const Image& image) {
    // pickHoles indexes the image by code address, so the size has to be settled before any
    // planning.
    if (image.size() != kCodeSize)
        throw std::runtime_error("the image must hold exactly 262144 bytes");
    Territory territory;
    const FixedLayout fixed = paintFixedLayout(territory);
    // The free lines are counted after the fixed blocks are painted and before the filler goes in.
    // Counted earlier, they would include lines that the fixed blocks take.
    const FillerBudget budget = computeFillerBudget(territory, freeLinesPerSegment(territory));
    fillGaps(territory, fixed, budget);
    pickHoles(territory, image);

    Layout layout;
    layout.sequence = buildSequence(territory, fixed);
    layout.stats = computeStats(layout.sequence);
    // Checking the sequence instead of the territory also covers what buildSequence did with it.
    const auto faults = fixedFigureFaults(layout.sequence, layout.stats);
    if (!faults.empty()) {
        std::string text = "layout planner: the layout misses its fixed figures:";
        for (const auto& f : faults) text += "\n  " + f;
        throw std::runtime_error(text);
    }
    layout.notes = approximateFigureNotes(layout.stats);
    return layout;
}

}  // namespace kv::firmware::layout
