// The decoded copy of code memory: one entry per code word, decoded from the
// instruction table the first time the core runs it. The running PC is a
// pointer to an entry of the current segment.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Threaded.h"

namespace simu8 {

class DecodedCode {
  public:
    static constexpr uint32_t kEntries = 0x8000;  // code words in a segment
    // Past the last word: two entries that go on at the segment's start, for
    // the instruction after a one-word form at FFFEh or a two-word form at
    // FFFCh or FFFEh (offsets wrap within the segment).
    static constexpr uint32_t kGuards = 2;

    explicit DecodedCode(const Bus& bus) : bus_(bus) {}

    // The entry of segment:pc (pc even); that segment becomes the current one.
    const Decoded* enter(unsigned segment, uint16_t pc);
    unsigned segment() const { return segment_; }
    // The entry of pc (even) in the current segment.
    const Decoded* at(uint16_t pc) const { return base_ + pc / 2; }
    // PC of an entry of the current segment (a guard gives 0 or 2).
    uint16_t pcOf(const Decoded* d) const { return static_cast<uint16_t>((d - base_) * 2); }

    // Decodes an entry of the current segment from code memory.
    void decode(const Decoded* d);
    // The decoded entry of the word after d (offsets wrap in the segment).
    const Decoded* following(const Decoded* d) {
        const Decoded* e = d + 1;
        if (e >= base_ + kEntries) [[unlikely]]
            e -= kEntries;
        if (!isDecoded(e)) [[unlikely]]
            decode(e);
        return e;
    }
    static bool isDecoded(const Decoded* e);
    // Entries back to undecoded: all of them, or those that read any code
    // byte from first to last.
    void forgetAll();
    void forget(uint32_t first, uint32_t last);

    // Where the last run stopped (see leave()).
    struct Exit {
        const Decoded* d = nullptr;
        uint64_t zs = 0, cx = 0;
    };
    Exit exit;

  private:
    Decoded* segmentEntries(unsigned segment);
    uint16_t codeWord(unsigned segment, uint16_t offset) const;

    const Bus& bus_;
    std::array<std::unique_ptr<Decoded[]>, 16> segments_;
    Decoded* base_ = nullptr;
    unsigned segment_ = 0;
    std::vector<uint32_t> decoded_;  // segment << 16 | index of every decoded entry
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
    return jump(c, code.at(static_cast<uint16_t>(pc & 0xFFFE)), bus, cx, zs);
}

}  // namespace simu8
