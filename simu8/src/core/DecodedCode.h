// The decoded copy of code memory: one entry per code word, decoded from the
// instruction table a block at a time, the first time the core enters the
// block. The running PC is a pointer to an entry of the current segment.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "simu8/src/core/Threaded.h"

namespace kv::simu8 {

class DecodedCode {
  public:
    static constexpr uint32_t kEntries = 0x8000;  // code words in a segment
    // Past the last word: two entries that go on at the segment's start, for
    // the instruction after a one-word form at FFFEh or a two-word form at
    // FFFCh or FFFEh (offsets wrap within the segment).
    static constexpr uint32_t kGuards = 2;
    // A segment's entries start at a multiple of this (see leavesSegment).
    static constexpr uintptr_t kAlignment = uintptr_t{1} << 20;
    static_assert((kEntries + kGuards) * sizeof(Decoded) <= kAlignment);

    explicit DecodedCode(const Bus& bus) : bus_(bus) {}

    // The entry of segment:pc (pc even); that segment becomes the current one.
    const Decoded* enter(unsigned segment, uint16_t pc) {
        segment &= 0xF;
        if (segment != segment_ || base_ == nullptr) [[unlikely]]
            switchTo(segment);
        return base_ + pc / 2;
    }
    unsigned segment() const { return segment_; }
    // The entry of pc (even) in the current segment.
    const Decoded* at(uint16_t pc) const {
        // pc / 2 entries of 16 bytes, bit 0 of pc ignored.
        const uint32_t offset = (static_cast<uint32_t>(pc) << 3) & 0x7FFF0;
        return reinterpret_cast<const Decoded*>(reinterpret_cast<const char*>(base_) + offset);
    }
    // PC of an entry of the current segment (a guard gives 0 or 2).
    uint16_t pcOf(const Decoded* d) const { return static_cast<uint16_t>((d - base_) * 2); }

    // Decodes the block that starts at d (an entry of the current segment):
    // d and the instructions after it up to one that ends a block, a decoded
    // entry or the segment's end, and sets each entry's count.
    void decodeBlock(const Decoded* d);
    static bool isDecoded(const Decoded* e);
    // The longest stretch decoded at once: a longer run of code without a
    // block end is cut at a block head (see DecodedCode.cpp).
    static constexpr uint32_t kLongestBlock = 64;
    // How a run starts at the decoded entry d: the handler that runs it
    // without charging, and what its block costs.
    struct Start {
        Handler run;
        uint32_t count;
    };
    Start startAt(const Decoded* d);
    // The block head at d, decoded (see DecodedCode.cpp).
    void resolveHead(const Decoded* d);
    // The entry after the prefix at d, decoded; the segment's first when d
    // is its last.
    const Decoded* following(const Decoded* d);

    // A stop planted for a budget, and what it displaced: the entry itself,
    // and the fused handler of the pair that ends in it (the first entry
    // runs alone while the stop stands).
    struct PlantedStop {
        Decoded* stop = nullptr;
        Decoded saved{};
        unsigned segment = 0;
        uint32_t firstOfPair = 0;
        Handler fused = nullptr;
    };
    // For a budget shorter than d's block: makes the entry `steps`
    // instructions after d (fewer than d->count) end the run, until
    // removeStop(). Leaves p.stop null when there is no such entry.
    void plantStop(const Decoded* d, uint64_t steps, PlantedStop& p);
    void removeStop(const PlantedStop& p);
    // The same from inside a run, for a budget that ends in a block the run
    // entered without its start (a prefix at the segment's last word, see
    // afterPrefix): Core::run takes the stop away when the run returns.
    void plantRunStop(const Decoded* d, uint64_t steps) { plantStop(d, steps, runStop_); }
    void removeRunStop() {
        if (runStop_.stop) [[unlikely]] {
            removeStop(runStop_);
            runStop_ = {};
        }
    }

    // Entries back to undecoded: all of them, or those that may have read a
    // code byte from first to last (their blocks included).
    void forgetAll();
    void forget(uint32_t first, uint32_t last);
    // Calls, returns, SWI, RTI, PUSH LR and POP PC are decoded for one memory model:
    // another model decodes everything again.
    void useModel(bool largeModel);

    // Where the last run stopped (see leave()).
    struct Exit {
        const Decoded* d = nullptr;
        uint64_t zs = 0, cx = 0;
    };
    Exit exit;

  private:
    struct Step;
    Decoded* segmentEntries(unsigned segment);
    [[gnu::noinline]] void switchTo(unsigned segment);
    uint16_t codeWord(unsigned segment, uint16_t offset) const;
    Step decodeEntry(uint32_t index);
    // The fused handler for the pair at index and index + 1 of the segment's
    // entries as they are decoded now, or nullptr.
    Handler fusedAt(unsigned segment, uint32_t index) const;
    // The handler of the entry at index that runs it alone (the decoder's
    // choice without fusion).
    Handler aloneAt(unsigned segment, uint32_t index) const;

    const Bus& bus_;
    struct FreeAligned {
        void operator()(Decoded* p) const;
    };
    std::array<std::unique_ptr<Decoded[], FreeAligned>, 16> segments_;
    Decoded* base_ = nullptr;
    unsigned segment_ = 0;
    bool largeModel_ = true;
    std::vector<uint32_t> decoded_;  // segment << 16 | index of every decoded entry
    std::vector<uint32_t> block_;    // scratch of decodeBlock
    PlantedStop runStop_;
};

// Goes on at CSR:PC, another segment than the one running, as a block end
// (see leavesSegment); d is not read.
[[gnu::noinline]] void jumpToSegment(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs);

// Far branches, calls and returns go on at segment:pc (segment below 16,
// bit 0 of pc ignored (A)). When that lies outside the running segment
// (which CSR names while the core runs) leavesSegment sets CSR and PC to it
// for jumpToSegment, so that the handler's way there is a jump too and its
// fast path needs no stack frame.
inline bool leavesSegment(Core& c, unsigned segment, unsigned pc) {
    if (segment == c.s.csr) [[likely]]
        return false;
    c.s.csr = static_cast<uint8_t>(segment);
    c.s.pc = static_cast<uint16_t>(pc);
    return true;
}

// The entry of pc (bits 15-1 count) in the running segment, d one of its
// entries: a segment's decoded copy is aligned so that its start follows
// from any of them.
inline const Decoded* entryAt(const Decoded* d, unsigned pc) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(d) & ~(DecodedCode::kAlignment - 1);
    return reinterpret_cast<const Decoded*>(base + ((pc << 3) & 0x7FFF0));
}

}  // namespace kv::simu8
