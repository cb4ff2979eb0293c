/*
 * Measures a piece sequence without knowing how it was planned. Figures per routine and the
 * stretches depend on the order of the calls, whereas line figures and untouched ranges depend
 * only on which bytes are covered. The rule check is separate from the statistics and reports
 * faults as text, leaving it to the caller to decide what they mean.
 */
#include "firmware/layout/PieceStats.h"

#include <algorithm>

namespace kv::firmware::layout {

namespace {

// Per byte: which routine writes it, or -1.
std::vector<int8_t> ownerMap(const std::vector<Piece>& sequence) {
    std::vector<int8_t> owner(kCodeSize, -1);
    for (const Piece& piece : sequence) {
        for (uint32_t a = piece.address; a <= piece.last(); ++a)
            owner[a] = static_cast<int8_t>(piece.routine);
    }
    return owner;
}

// Expects one routine's pieces in call order. A run goes on while addresses rise and the next
// piece starts in the same line or the one after, so gaps are allowed: after a piece ending at
// 0x00105 the next may start as late as 0x0011F, while 0x00120 opens a new run.
std::vector<Run> runsOf(const std::vector<Piece>& pieces) {
    std::vector<Run> runs;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        bool continues = false;
        if (i > 0) {
            const Piece& before = pieces[i - 1];
            continues =
                piece.address > before.last() && lineOf(piece.address) <= lineOf(before.last()) + 1;
        }
        if (continues) {
            runs.back().last = piece.last();
            ++runs.back().writes;
        } else {
            runs.push_back({piece.address, piece.last(), 1});
        }
    }
    return runs;
}

}  // namespace

std::vector<Run> RoutineStats::largestRuns(size_t count) const {
    std::vector<Run> sorted = runs;
    // The stable sort keeps runs with equal writes in call order, which makes the ranking
    // repeatable.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Run& a, const Run& b) { return a.writes > b.writes; });
    if (sorted.size() > count) sorted.resize(count);
    return sorted;
}

std::vector<std::string> pieceRuleFaults(const std::vector<Piece>& sequence) {
    std::vector<std::string> faults;
    std::vector<uint8_t> written(kCodeSize, 0);
    for (const Piece& piece : sequence) {
        const std::string where = "piece at " + hexAddress(piece.address) + " of routine " +
                                  std::to_string(piece.routine + 1);
        if (piece.length < 1 || piece.length > kLineSize) {
            faults.push_back(where + " has length " + std::to_string(piece.length));
            // Skips the byte loop below, which would otherwise index with a length or address
            // already known to be bad. A piece that merely crosses a line is still marked.
            continue;
        }
        if (piece.last() >= kCodeSize) {
            faults.push_back(where + " leaves code memory");
            continue;
        }
        if (lineOf(piece.address) != lineOf(piece.last()))
            faults.push_back(where + " crosses a line");
        for (uint32_t a = piece.address; a <= piece.last(); ++a) {
            // Reports a byte once, at its second write: the counter then reads 1, and a third
            // write finds 2 and stays silent.
            if (written[a]++ == 1) faults.push_back("byte " + hexAddress(a) + " is written twice");
        }
    }
    for (uint32_t line = 0; line < kLineCount; ++line) {
        const uint32_t base = line * kLineSize;
        const bool any = std::any_of(written.begin() + base, written.begin() + base + kLineSize,
                                     [](uint8_t w) { return w != 0; });
        if (any && written[base] == 0)
            faults.push_back("line " + hexAddress(base) + " is written without its first byte");
    }
    return faults;
}

LayoutStats computeStats(const std::vector<Piece>& sequence) {
    LayoutStats stats;
    std::array<std::vector<Piece>, kRoutineCount> byRoutine;
    for (const Piece& piece : sequence) byRoutine[piece.routine].push_back(piece);

    for (int r = 0; r < kRoutineCount; ++r) {
        RoutineStats& rs = stats.routines[r];
        const auto& pieces = byRoutine[r];
        if (pieces.empty()) continue;
        rs.pieces = static_cast<int>(pieces.size());
        // The minimums start at their upper limits so that the first piece replaces them. A
        // routine without pieces was skipped above and keeps its default figures.
        rs.shortest = static_cast<int>(kLineSize);
        rs.lowest = kCodeSize;
        // First piece and last end follow call order and need not be the lowest and highest
        // addresses.
        rs.firstPiece = pieces.front().address;
        rs.lastPieceEnd = pieces.back().last();
        std::vector<uint32_t> lines;
        for (const Piece& piece : pieces) {
            rs.bytes += static_cast<int>(piece.length);
            rs.shortest = std::min(rs.shortest, static_cast<int>(piece.length));
            rs.lowest = std::min(rs.lowest, piece.address);
            rs.highest = std::max(rs.highest, piece.last());
            rs.segmentBytes[segmentOf(piece.address)] += static_cast<int>(piece.length);
            if (piece.length == kLineSize) ++rs.wholeLinePieces;
            lines.push_back(lineOf(piece.address));
        }
        // Sorting brings equal line numbers together for unique, so a line written in several
        // pieces counts once.
        std::sort(lines.begin(), lines.end());
        rs.linesTouched = static_cast<int>(std::unique(lines.begin(), lines.end()) - lines.begin());
        rs.runs = runsOf(pieces);
        stats.pieces += rs.pieces;
        stats.bytes += rs.bytes;
        stats.wholeLinePieces += rs.wholeLinePieces;
    }

    // Line figures.
    std::vector<std::vector<Piece>> perLine(kLineCount);
    for (const Piece& piece : sequence) perLine[lineOf(piece.address)].push_back(piece);
    for (auto& pieces : perLine) {
        if (pieces.empty()) continue;
        ++stats.linesTouched;
        std::sort(pieces.begin(), pieces.end(),
                  [](const Piece& a, const Piece& b) { return a.address < b.address; });
        uint32_t bytes = 0;
        bool shared = false;
        for (size_t i = 0; i < pieces.size(); ++i) {
            bytes += pieces[i].length;
            if (pieces[i].routine != pieces[0].routine) shared = true;
            // Pieces on either side of a hole do not touch: 0 to 6 and 8 to 15 leave offset 7
            // between them.
            if (i > 0 && pieces[i].address == pieces[i - 1].last() + 1) ++stats.touches;
        }
        // The byte sum shows a full line only as long as no byte is written twice, which
        // pieceRuleFaults checks.
        if (bytes == kLineSize) ++stats.linesWrittenWhole;
        if (pieces.size() > 1) ++stats.multiPieceLines;
        if (shared) ++stats.sharedLines;
        stats.maxPiecesPerLine = std::max(stats.maxPiecesPerLine, static_cast<int>(pieces.size()));
    }

    const std::vector<int8_t> owner = ownerMap(sequence);

    // Stretches of the sequence.
    uint32_t stretchStart = 0;
    for (size_t i = 0; i < sequence.size(); ++i) {
        // A stretch runs across routine boundaries and over a single hole: after a piece ending at
        // 0x00036, one at 0x00038 continues it if nobody writes 0x00037. The owner map has to
        // cover the whole sequence beforehand, because a later call may write that byte.
        const bool adjacent = i > 0 && (sequence[i].address == sequence[i - 1].last() + 1 ||
                                        (sequence[i].address == sequence[i - 1].last() + 2 &&
                                         owner[sequence[i - 1].last() + 1] < 0));
        if (!adjacent) {
            // Compares the starts of two successive stretches, not the end of the earlier one; the
            // first stretch has nothing before it and is never counted.
            if (i > 0 && sequence[i].address < stretchStart) ++stats.stretchesBelow;
            stretchStart = sequence[i].address;
            ++stats.stretches;
        }
    }

    for (uint32_t a = 0; a < kCodeSize; ++a) {
        if (owner[a] >= 0) continue;
        // Walking upwards and extending the last range makes the ranges ascending and as long as
        // possible, which the exact comparison in fixedFigureFaults relies on.
        if (!stats.untouched.empty() && stats.untouched.back().last + 1 == a) {
            stats.untouched.back().last = a;
        } else {
            stats.untouched.push_back({a, a});
        }
    }
    return stats;
}

}  // namespace kv::firmware::layout
