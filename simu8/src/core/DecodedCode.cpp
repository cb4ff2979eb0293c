#include "simu8/src/core/DecodedCode.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <utility>

#include "u8/OperandKinds.h"

namespace kv::simu8 {
namespace {

// What every entry holds until the core first enters its block (a jump
// charged it nothing; it charges itself once decoded).
void decodeAndRun(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.decoded().decodeBlock(d);
    SIMU8_TAIL_CALL return jump(c, d, bus, cx, zs);
}

// The guards past the segment's last word: offsets wrap within the segment,
// and the segment's start is a block of its own.
void wrapAround(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    d -= DecodedCode::kEntries;
    SIMU8_TAIL_CALL return jump(c, d, bus, cx, zs);
}

// Block heads. A run of code longer than kLongestBlock without a block end
// is cut before a one-word instruction that neither is a prefix nor ends a
// block: its entry charges its own block as it runs, since the block before
// it falls into it without charging. Its count is 0 (a jump to it charges
// nothing), `second` holds its block's count (the form reads no second
// word), and its handler is headOf<op>, which charges and goes on in the
// form's own handler. Until first run it is pendingHead, which decodes
// the block behind it.
template <size_t kOp>
void headOf(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    const int64_t left = bus.countdown - d->second;
    bus.countdown = left;
    if (left < 0) [[unlikely]] {
        bus.countdown += d->second;
        SIMU8_TAIL_CALL return leave(c, d, bus, cx, zs);
    }
    SIMU8_TAIL_CALL return gPlainHandlers[kOp](c, d, bus, cx, zs);
}

template <size_t... kOps>
constexpr std::array<Handler, sizeof...(kOps)> headHandlers(std::index_sequence<kOps...>) {
    return {headOf<kOps>...};
}
constexpr auto kHeadHandlers =
    headHandlers(std::make_index_sequence<static_cast<size_t>(u8::Op::Count)>());

void pendingHead(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    c.decoded().resolveHead(d);
    SIMU8_TAIL_CALL return d->run(c, d, bus, cx, zs);
}

constexpr Decoded kUndecoded{decodeAndRun, 0, 0, 0, 0, 0};
constexpr Decoded kGuard{wrapAround, 0, 0, 0, 0, 0};

// The immediate a handler reads from Decoded::imm: the value of the form's
// immediate operand, signed where the operand is, or the bit number of a bit
// operand. Relative branches are handled by the caller.
int16_t immediateOf(const u8::InstructionForm& form, uint16_t w) {
    for (const u8::OperandKind k : form.operands) {
        const u8::OperandKindInfo& d = u8::operandInfo(k);
        if (d.syntax == u8::OperandSyntax::Bit) return static_cast<int16_t>(u8::bit3(w));
        if (d.use == u8::FieldUse::Value) return static_cast<int16_t>(u8::operandField(k, w));
    }
    return 0;
}

// The register field at `shift` (8: N, 4: M) as wide registers use it: ERn
// even, XRn a multiple of 4, QRn of 8 (the table's strict masks already make
// them so), so that the handlers index the register file without masking.
uint8_t aligned(const u8::InstructionForm& form, uint16_t w, unsigned shift) {
    unsigned f = (w >> shift) & 0xF;
    for (const u8::OperandKind k : form.operands) {
        const u8::OperandKindInfo& d = u8::operandInfo(k);
        if (d.use == u8::FieldUse::Register && d.shift == shift) f &= ~(d.step - 1u) & 0xF;
    }
    return static_cast<uint8_t>(f);
}

bool hasOperand(const u8::InstructionForm& form, u8::OperandKind kind) {
    return form.operands[0] == kind || form.operands[1] == kind;
}

// What a code word decodes to wherever it lies, in 64 bits: one table
// serves every core of the process, filled as words are first met (every
// writer of an entry stores the same value, so relaxed atomics suffice).
struct WordInfo {
    uint16_t op;  // u8::Op, or kUndefinedOp
    uint8_t n;
    uint8_t m;
    int16_t imm;
    uint8_t words;
    uint8_t flags;
};
static_assert(sizeof(WordInfo) == 8);
constexpr uint16_t kUndefinedOp = 0xFFFF;
constexpr uint8_t kKnown = 1;         // the table entry is filled
constexpr uint8_t kPrefix = 2;        // a data-segment prefix
constexpr uint8_t kEnds = 4;          // ends a block
constexpr uint8_t kRelative = 8;      // a relative branch
constexpr uint8_t kTakesPrefix = 16;  // has a handler after a prefix

std::atomic<uint64_t> gWordInfo[0x10000];

WordInfo computeWordInfo(uint16_t w) {
    WordInfo i{kUndefinedOp,
               static_cast<uint8_t>(u8::fieldN(w)),
               static_cast<uint8_t>(u8::fieldM(w)),
               0,
               1,
               kKnown | kEnds};
    const u8::InstructionForm* form = u8::decode(w);
    if (!form) return i;
    const HandlerSet& h = handlerSets()[static_cast<size_t>(form->op)];
    if (!h.plain) return i;
    i.op = static_cast<uint16_t>(form->op);
    i.n = aligned(*form, w, 8);
    i.m = aligned(*form, w, 4);
    i.imm = immediateOf(*form, w);
    i.words = form->words;
    // POP with PC goes on elsewhere; with PSW it is a plain body.
    const bool ends = h.endsBlock || (form->op == u8::Op::PopList &&
                                      (u8::regList(w) & (u8::kListElrPc | u8::kListEpswPsw)));
    i.flags = static_cast<uint8_t>(
        kKnown | (form->isPrefix() ? kPrefix : 0) | (ends ? kEnds : 0) |
        (hasOperand(*form, u8::OperandKind::Radr) ? kRelative : 0) |
        (form->prefixable() && !form->isPrefix() && h.prefixed ? kTakesPrefix : 0));
    return i;
}

WordInfo wordInfo(uint16_t w) {
    uint64_t packed = gWordInfo[w].load(std::memory_order_relaxed);
    WordInfo i;
    if (packed == 0) [[unlikely]] {
        i = computeWordInfo(w);
        std::memcpy(&packed, &i, sizeof i);
        gWordInfo[w].store(packed, std::memory_order_relaxed);
        return i;
    }
    std::memcpy(&i, &packed, sizeof i);
    return i;
}

// The plain handler, or the one specialised by the word's register fields.
Handler byRegisters(const HandlerSet& h, const WordInfo& info) {
    if (h.byNM) {
        if (const Handler r = (*h.byNM)[info.n << 4 | info.m]) return r;
    } else if (h.byN) {
        if (const Handler r = (*h.byN)[info.n]) return r;
    }
    return h.plain;
}

}  // namespace

struct DecodedCode::Step {
    uint8_t words;
    bool prefix;
    bool ends;
    bool firstOfPair;  // its form may run fused with a branch after it
};

uint16_t DecodedCode::codeWord(unsigned segment, uint16_t offset) const {
    uint16_t w;
    std::memcpy(&w, bus_.code + (static_cast<uint32_t>(segment) << 16 | offset), 2);
    return w;
}

void DecodedCode::FreeAligned::operator()(Decoded* p) const {
    ::operator delete (p, std::align_val_t{kAlignment});
}

Decoded* DecodedCode::segmentEntries(unsigned segment) {
    std::unique_ptr<Decoded[], FreeAligned>& entries = segments_[segment];
    if (!entries) [[unlikely]] {
        // The pages past the entries are never touched, so never resident.
        entries.reset(static_cast<Decoded*>(
            ::operator new ((kEntries + kGuards) * sizeof(Decoded), std::align_val_t{kAlignment})));
        // Four entries per step: a fresh core lays out each segment it runs.
        const Decoded four[4] = {kUndecoded, kUndecoded, kUndecoded, kUndecoded};
        for (uint32_t i = 0; i < kEntries; i += 4) std::memcpy(&entries[i], four, sizeof four);
        std::fill_n(entries.get() + kEntries, kGuards, kGuard);
    }
    return entries.get();
}

void DecodedCode::switchTo(unsigned segment) {
    base_ = segmentEntries(segment);
    segment_ = segment;
}

// A prefix entry keeps in `second` the form of the word after it when that
// form takes the prefix (the block goes on through that word's entry), else
// kNoPrefixedForm: another prefix, a form without a memory operand, an
// undefined word, or a word across the segment's end.
DecodedCode::Step DecodedCode::decodeEntry(uint32_t index) {
    const auto pc = static_cast<uint16_t>(index * 2);
    const uint16_t w = codeWord(segment_, pc);
    const WordInfo info = wordInfo(w);
    Decoded e{undefinedInstructionHandler, 0, 0, info.n, info.m, info.imm};
    if (info.op != kUndefinedOp) {
        const HandlerSet& h = handlerSets()[info.op];
        e.run = byRegisters(h, info);
        const auto after = static_cast<uint16_t>(pc + 2);
        if (info.words == 2) e.second = codeWord(segment_, after);
        if (info.flags & kPrefix) {
            const WordInfo following = wordInfo(codeWord(segment_, after));
            e.second = index + 1 < kEntries && (following.flags & kTakesPrefix) ? following.op
                                                                                : kNoPrefixedForm;
        }
        // Calls and SWI keep their return address in imm; SWI its vector's
        // address in `second`.
        switch (static_cast<u8::Op>(info.op)) {
            case u8::Op::BlER:
                e.imm = static_cast<int16_t>(pc + 2);
                break;
            case u8::Op::Swi:
                e.second = static_cast<uint16_t>(0x80 + 2 * info.imm);
                e.imm = static_cast<int16_t>(pc + 2);
                e.run = branchHandlerFor(u8::Op::Swi, largeModel_);
                break;
            case u8::Op::Rti:
                e.run = branchHandlerFor(u8::Op::Rti, largeModel_);
                break;
            case u8::Op::BlCadr:
                e.imm = static_cast<int16_t>(pc + 4);
                e.run = branchHandlerFor(u8::Op::BlCadr, largeModel_);
                break;
            case u8::Op::Rt:
                e.run = branchHandlerFor(u8::Op::Rt, largeModel_);
                break;
            case u8::Op::PushList:
            case u8::Op::PopList:
                if (const Handler model =
                        stackHandlerFor(static_cast<u8::Op>(info.op), info.n, largeModel_))
                    e.run = model;
                break;
            case u8::Op::SllRI:
            case u8::Op::SllcRI:
            case u8::Op::SrlRI:
            case u8::Op::SrlcRI:
            case u8::Op::SraRI:
                e.run = shiftByImmediate(static_cast<u8::Op>(info.op),
                                         static_cast<unsigned>(info.imm), info.n);
                break;
            default:
                break;
        }
        if (info.flags & kRelative) {
            // Targets beyond the segment's ends take the slower handler that
            // wraps the offset (imm: the distance in words); the guards count
            // as inside.
            const int radr = u8::radr(w);
            const int32_t target = static_cast<int32_t>(index) + 1 + radr;
            if (target >= 0 && target < static_cast<int32_t>(kEntries + kGuards)) {
                e.imm = static_cast<int16_t>((1 + radr) * int{sizeof(Decoded)});
            } else {
                e.run = h.wrapped;
                e.imm = static_cast<int16_t>(radr);
            }
        }
    }
    base_[index] = e;
    decoded_.push_back(segment_ << 16 | index);
    return {info.words, (info.flags & kPrefix) != 0, (info.flags & kEnds) != 0,
            info.op != kUndefinedOp && fusesWithBranch(static_cast<u8::Op>(info.op))};
}

void DecodedCode::decodeBlock(const Decoded* d) {
    auto i = static_cast<uint32_t>(d - base_);
    block_.clear();
    uint32_t length = 0;
    while (i < kEntries && !isDecoded(base_ + i)) {
        if (length++ == kLongestBlock) {
            // Cut at the first instruction from here that can be a head.
            const WordInfo info = wordInfo(codeWord(segment_, static_cast<uint16_t>(i * 2)));
            if (info.words == 1 && !(info.flags & (kPrefix | kEnds))) {
                decodeEntry(i);
                base_[i].run = pendingHead;
                break;
            }
            --length;
        }
        const Step s = decodeEntry(i);
        block_.push_back(i << 5 | static_cast<uint32_t>(s.firstOfPair) << 4 |
                         static_cast<uint32_t>(s.words) << 2 |
                         static_cast<uint32_t>(s.prefix) << 1 | static_cast<uint32_t>(s.ends));
        if (s.ends) break;
        i += s.prefix ? 1 : s.words;
    }
    // Counts from the block's end back: an entry's count is its own and
    // that of the instructions after it up to the block's end. A prefix
    // counts as the instruction after it; one at the segment's last word
    // counts the pair (see the prefix handler).
    for (auto it = block_.rbegin(); it != block_.rend(); ++it) {
        const uint32_t index = *it >> 5, words = *it >> 2 & 3;
        const bool prefix = *it & 2, ends = *it & 1;
        uint32_t count = 1;
        if (!ends) {
            const uint32_t after = index + (prefix ? 1 : words);
            const uint32_t rest = after < kEntries ? base_[after].count : 0;
            count = prefix ? (after < kEntries ? rest : 1) : 1 + rest;
        }
        base_[index].count = static_cast<uint16_t>(count);
    }
    // Pairs within the block that run as one (HandlersFused.cpp).
    for (const uint32_t key : block_) {
        if (!(key & 16)) continue;
        const uint32_t index = key >> 5;
        if (const Handler fused = fusedAt(segment_, index)) base_[index].run = fused;
    }
}

Handler DecodedCode::aloneAt(unsigned segment, uint32_t index) const {
    const WordInfo info = wordInfo(codeWord(segment, static_cast<uint16_t>(index * 2)));
    if (info.op == kUndefinedOp) return undefinedInstructionHandler;
    return byRegisters(handlerSets()[info.op], info);
}

// The first must run alone as decoded (not a block head, not a stop) and
// the branch as decoded (not across the segment's edge, not a stop).
Handler DecodedCode::fusedAt(unsigned segment, uint32_t index) const {
    const Decoded* entries = segments_[segment].get();
    if (index + 1 >= kEntries || !entries) return nullptr;
    const WordInfo first = wordInfo(codeWord(segment, static_cast<uint16_t>(index * 2)));
    const WordInfo second = wordInfo(codeWord(segment, static_cast<uint16_t>(index * 2 + 2)));
    if (first.op == kUndefinedOp || second.op == kUndefinedOp || entries[index].count == 0 ||
        entries[index + 1].run != handlerSets()[second.op].plain)
        return nullptr;
    const Handler fused =
        fusedWithBranch(static_cast<u8::Op>(first.op), first.n, static_cast<u8::Op>(second.op));
    const Handler alone = aloneAt(segment, index);
    return fused && (entries[index].run == alone || entries[index].run == fused) ? fused : nullptr;
}

bool DecodedCode::isDecoded(const Decoded* e) { return e->run != decodeAndRun; }

void DecodedCode::resolveHead(const Decoded* d) {
    const auto i = static_cast<uint32_t>(d - base_);
    uint32_t count = 1;
    if (i + 1 < kEntries) {
        if (!isDecoded(base_ + i + 1)) decodeBlock(base_ + i + 1);
        count += base_[i + 1].count;
    }
    const WordInfo info = wordInfo(codeWord(segment_, static_cast<uint16_t>(i * 2)));
    base_[i].second = static_cast<uint16_t>(count);
    base_[i].run = kHeadHandlers[info.op];
}

DecodedCode::Start DecodedCode::startAt(const Decoded* d) {
    if (d->count != 0) return {d->run, d->count};
    if (d->run == pendingHead) resolveHead(d);
    const WordInfo info = wordInfo(codeWord(segment_, pcOf(d)));
    return {gPlainHandlers[info.op], d->second};
}

const Decoded* DecodedCode::following(const Decoded* d) {
    const Decoded* e = d + 1;
    if (e >= base_ + kEntries) [[unlikely]]
        e -= kEntries;
    if (!isDecoded(e)) [[unlikely]]
        decodeBlock(e);
    return e;
}

void DecodedCode::plantStop(const Decoded* d, uint64_t steps, PlantedStop& p) {
    p = {};
    auto i = static_cast<uint32_t>(d - base_);
    for (uint64_t k = 0; k < steps; ++k) {
        WordInfo info = wordInfo(codeWord(segment_, static_cast<uint16_t>(i * 2)));
        while (info.flags & kPrefix) {
            if (++i >= kEntries) return;
            info = wordInfo(codeWord(segment_, static_cast<uint16_t>(i * 2)));
        }
        i += info.words;
        if (i >= kEntries) return;
    }
    Decoded* stop = base_ + i;
    if (!isDecoded(stop)) return;
    // The instruction before the stop must run alone, so that the run
    // reaches the stop.
    if (i > 0) {
        const Handler fused = fusedAt(segment_, i - 1);
        if (fused && base_[i - 1].run == fused) {
            base_[i - 1].run = aloneAt(segment_, i - 1);
            p.segment = segment_;
            p.firstOfPair = i - 1;
            p.fused = fused;
        }
    }
    p.saved = *stop;
    p.stop = stop;
    stop->run = leave;
}

void DecodedCode::removeStop(const PlantedStop& p) {
    // A reset during the run may have forgotten the entry meanwhile.
    if (p.stop && p.stop->run == leave) *p.stop = p.saved;
    if (p.fused) {
        // Fused again only if the pair is still decoded as it was.
        Decoded& first = segments_[p.segment][p.firstOfPair];
        if (first.run == aloneAt(p.segment, p.firstOfPair) &&
            fusedAt(p.segment, p.firstOfPair) == p.fused)
            first.run = p.fused;
    }
}

void DecodedCode::useModel(bool largeModel) {
    if (largeModel == largeModel_) return;
    forgetAll();
    largeModel_ = largeModel;
}

void DecodedCode::forgetAll() {
    for (const uint32_t key : decoded_) segments_[key >> 16][key & 0xFFFF] = kUndecoded;
    decoded_.clear();
}

// A block's counts depend on every word up to its end, so every entry of
// the segment up to `last` goes, and the last words of the segment, which
// may read words at its start.
void DecodedCode::forget(uint32_t first, uint32_t last) {
    const uint32_t firstSegment = first >> 16, lastSegment = last >> 16;
    std::erase_if(decoded_, [&](uint32_t key) {
        const uint32_t segment = key >> 16, offset = (key & 0xFFFF) * 2;
        if (segment < firstSegment || segment > lastSegment) return false;
        const uint32_t highest = segment == lastSegment ? (last & 0xFFFF) : 0xFFFF;
        if (offset > highest && offset < 0xFFF8) return false;
        segments_[segment][key & 0xFFFF] = kUndecoded;
        return true;
    });
}

}  // namespace kv::simu8
