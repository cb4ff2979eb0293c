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
    // The entry after the prefix at d, decoded; `wrapped` when it lies at the
    // segment's start.
    const Decoded* following(const Decoded* d, bool& wrapped);

    // For a budget shorter than d's block: makes the entry `steps`
    // instructions after d (fewer than d->count) end the run, until
    // removeStop(); `saved` keeps the entry. Returns that entry, or nullptr.
    const Decoded* plantStop(const Decoded* d, uint64_t steps, Decoded& saved);
    void removeStop(const Decoded* stop, const Decoded& saved);

    // Entries back to undecoded: all of them, or those that may have read a
    // code byte from first to last (their blocks included).
    void forgetAll();
    void forget(uint32_t first, uint32_t last);
    // Calls, returns, PUSH LR and POP PC are decoded for one memory model:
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

    const Bus& bus_;
    std::array<std::unique_ptr<Decoded[]>, 16> segments_;
    Decoded* base_ = nullptr;
    unsigned segment_ = 0;
    bool largeModel_ = true;
    std::vector<uint32_t> decoded_;  // segment << 16 | index of every decoded entry
    std::vector<uint32_t> block_;    // scratch of decodeBlock
};

// Continues at another segment (see goTo).
[[gnu::noinline]] void goToSegment(Core& c, unsigned segment, unsigned pc, Bus& bus, uint64_t cx,
                                   uint64_t zs);

// Continues at segment:pc (far branches, calls and returns); bit 0 of every
// target is ignored (A).
inline void goTo(Core& c, unsigned segment, unsigned pc, Bus& bus, uint64_t cx, uint64_t zs) {
    const DecodedCode& code = c.decoded();
    if ((segment & 0xF) != code.segment()) [[unlikely]]
        return goToSegment(c, segment, pc, bus, cx, zs);
    return jump(c, code.at(static_cast<uint16_t>(pc)), bus, cx, zs);
}

}  // namespace kv::simu8
