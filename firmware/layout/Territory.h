// Which routine writes which byte, grouped into blocks: a block is one run of
// one routine, written by consecutive calls. Pieces follow from the blocks:
// a piece ends at a line's end, where the block changes, at an unwritten byte
// or at an explicit cut.
#pragma once

#include <vector>

#include "firmware/layout/CodeImage.h"

namespace kv::firmware::layout {

enum class BlockKind {
    Fixed,       // placed whole by the fixed part of the layout
    Extendable,  // begun by the fixed part, may grow by whole lines into a gap
    Filler,      // made by the planner to fill a gap
};

struct Block {
    int routine = 0;
    BlockKind kind = BlockKind::Filler;
};

class Territory {
  public:
    Territory();

    int addBlock(int routine, BlockKind kind);
    // Paints [first, last] for a block; every byte must still be free.
    void paint(uint32_t first, uint32_t last, int block);
    // Makes a piece begin at `address` even when the block goes on.
    void cutBefore(uint32_t address);
    // Leaves one painted byte unwritten.
    void clear(uint32_t address);

    int blockAt(uint32_t address) const { return blockOf_[address]; }
    bool isCut(uint32_t address) const { return cut_[address] != 0; }
    bool lineFree(uint32_t line) const;
    const Block& block(int id) const { return blocks_[static_cast<size_t>(id)]; }
    int blockCount() const { return static_cast<int>(blocks_.size()); }

    // Pieces of every block, each list in address order (routine filled in).
    std::vector<std::vector<Piece>> piecesByBlock() const;

  private:
    std::vector<int> blockOf_;
    std::vector<uint8_t> cut_;
    std::vector<Block> blocks_;
};

}  // namespace kv::firmware::layout
