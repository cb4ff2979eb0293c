// From an image to the loaders' piece sequence, checked against the layout's
// fixed figures.
#pragma once

#include <string>
#include <vector>

#include "firmware/layout/PieceStats.h"

namespace kv::firmware::layout {

struct Layout {
    std::vector<Piece> sequence;  // the ten routines' calls, routine by routine
    LayoutStats stats;
    std::vector<std::string> notes;  // figures matched only approximately
};

// Throws std::runtime_error with a clear message when the image does not fit
// the layout or the layout misses a fixed figure.
Layout buildLayout(const Image& image);

// Every fixed figure the sequence misses (empty when all hold): the piece
// rules, each routine's pieces, bytes, whole-line pieces, bounds, first piece
// and shortest piece, the totals and the untouched ranges.
std::vector<std::string> fixedFigureFaults(const std::vector<Piece>& sequence,
                                           const LayoutStats& stats);

// The figures that the layout matches as far as practical, as "name: got / wanted".
std::vector<std::string> approximateFigureNotes(const LayoutStats& stats);

}  // namespace kv::firmware::layout
