/*
 * Keeps an owner for each byte of code memory, with -1 for none, and derives the pieces from that
 * map in a single upward scan. Blocks are added first, then painted by number, and cuts or cleared
 * bytes only shape how the scan splits them.
 */
#include "firmware/layout/Territory.h"

#include <stdexcept>
#include <string>

namespace kv::firmware::layout {

Territory::Territory() : blockOf_(kCodeSize, -1), cut_(kCodeSize, 0) {}

int Territory::addBlock(int routine, BlockKind kind) {
    blocks_.push_back({routine, kind});
    // The number is the index into blocks_ and also into the lists of piecesByBlock.
    return static_cast<int>(blocks_.size()) - 1;
}

void Territory::paint(uint32_t first, uint32_t last, int block) {
    if (first > last || last >= kCodeSize)
        throw std::logic_error("layout paints outside code memory");
    for (uint32_t a = first; a <= last; ++a) {
        if (blockOf_[a] >= 0)
            throw std::logic_error("layout paints address " + std::to_string(a) + " twice");
        blockOf_[a] = block;
    }
}

void Territory::cutBefore(uint32_t address) { cut_[address] = 1; }

void Territory::clear(uint32_t address) { blockOf_[address] = -1; }

bool Territory::lineFree(uint32_t line) const {
    for (uint32_t a = line * kLineSize; a < (line + 1) * kLineSize; ++a) {
        if (blockOf_[a] >= 0) return false;
    }
    return true;
}

std::vector<std::vector<Piece>> Territory::piecesByBlock() const {
    std::vector<std::vector<Piece>> pieces(blocks_.size());
    for (uint32_t a = 0; a < kCodeSize; ++a) {
        const int id = blockOf_[a];
        if (id < 0) continue;
        // The line test comes first and so keeps a - 1 from being read at address 0. Within a
        // line, bytes 4 to 9 of one block with a cut before 7 become pieces 4-6 and 7-9.
        const bool starts = a % kLineSize == 0 || blockOf_[a - 1] != id || cut_[a] != 0;
        auto& list = pieces[static_cast<size_t>(id)];
        if (starts) {
            list.push_back({a, 1, blocks_[static_cast<size_t>(id)].routine});
        } else {
            // The byte before has the same owner and was already visited, so the list cannot be
            // empty here.
            ++list.back().length;
        }
    }
    return pieces;
}

}  // namespace kv::firmware::layout
