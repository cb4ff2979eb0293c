// Threaded execution: each handler runs one instruction and ends by calling
// the handler of the next one as its very last act. GCC turns that call into
// a jump (a sibling call), so the core's hot state never leaves the argument
// registers:
//
//   c     the core (registers, options)
//   d     the decoded instruction: the PC, as a host pointer into the decoded
//         copy of the current code segment (DecodedCode)
//   zs cx the arithmetic flags (Flags.h)
//   bus   the memory map
//
// The budget is charged a block at a time (Bus::countdown): an instruction
// that may go on elsewhere (a branch, call or return, a plain body) ends its
// block and charges the whole of the next one before entering it (jump()),
// so the instructions in between run without counting. A run ends in
// leave(), which gives back what its entry's block was charged and not run,
// parks the state in DecodedCode::exit and returns to Core::run.
#pragma once

#if !defined(__OPTIMIZE__)
#error "the threaded handlers need sibling calls, which GCC makes only when optimising"
#endif

// Marks every chaining return. clang then must make it a jump or fail to
// compile, also under its sanitizers, which otherwise keep a frame per
// handler; GCC 12 has no such attribute and makes the jump when optimising.
// It needs the callee's signature to be the handlers' own.
#if defined(__clang__)
#define SIMU8_TAIL_CALL [[clang::musttail]]
#else
#define SIMU8_TAIL_CALL
#endif

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "simu8/Core.h"
#include "simu8/src/core/Flags.h"
#include "u8/InstructionTable.h"

namespace kv::simu8 {

struct Decoded;

using Handler = void (*)(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs);

// One code word, decoded once. Fields the handler of its form reads:
struct Decoded {
    Handler run;
    // Instructions from this entry to the end of its block, this one
    // included (a prefix and its instruction count as one); 0 while
    // undecoded, and in the guards.
    uint16_t count;
    uint16_t second;  // the second word of a two-word form (read within the segment);
                      // a prefix: the form of the word after it (DecodedCode.cpp)
    uint8_t n;        // bits 11-8; ERn, XRn, QRn: the first register's number
    uint8_t m;        // bits 7-4; ERm: even
    // The form's immediate, sign-extended where the form's is signed (see
    // DecodedCode::decode); relative branches: the distance in bytes from
    // this entry to the target's.
    int16_t imm;
};
static_assert(sizeof(Decoded) == 16, "the run reads one entry per code word");
// A prefix's `second` when the word after it does not take it: the slot of
// gPrefixedHandlers past the forms, which goes the slow way.
inline constexpr uint16_t kNoPrefixedForm = static_cast<uint16_t>(u8::Op::Count);

// The handlers of one form: as it stands, after a data-segment prefix
// (prefixable forms only), and for a relative branch whose target lies
// across the segment's edge (relative branches only).
// `endsBlock`: the plain handler may go on elsewhere than at the next
// word, or works on CpuState and goes on through resume(); it charges the
// block it goes on to. `byNM` (by n << 4 | m) and `byN`: the plain handler
// specialised by its register fields (ByRegister.h), null where there is none.
struct HandlerSet {
    Handler plain = nullptr;
    Handler prefixed = nullptr;
    Handler wrapped = nullptr;
    bool endsBlock = false;
    const std::array<Handler, 256>* byNM = nullptr;
    const std::array<Handler, 16>* byN = nullptr;
};
using HandlerSets = std::array<HandlerSet, static_cast<size_t>(u8::Op::Count)>;

// Filled by the handler groups; forms left empty run as undefined.
void addAluHandlers(HandlerSets& t);
void addLoadStoreHandlers(HandlerSets& t);
void addBranchHandlers(HandlerSets& t);
void addStackHandlers(HandlerSets& t);
void addControlHandlers(HandlerSets& t);
const HandlerSets& handlerSets();
// The prefixed handlers by form, and in slot kNoPrefixedForm the prefix's
// slow way (entered, as they are, with the entry after the prefix); filled
// with handlerSets(), which the decoder calls before any entry exists.
extern std::array<Handler, static_cast<size_t>(u8::Op::Count) + 1> gPrefixedHandlers;
inline Handler prefixedHandler(uint16_t op) { return gPrefixedHandlers[op]; }
// The slow way, for slot kNoPrefixedForm (HandlersLoadStore.cpp).
void prefixSlowAfter(Core& c, const Decoded* after, Bus& bus, uint64_t cx, uint64_t zs);
extern std::array<Handler, static_cast<size_t>(u8::Op::Count)> gPlainHandlers;
// The handler of a shift of Rn by an immediate count (the decoder picks it
// by the count and n); nullptr for other forms.
Handler shiftByImmediate(u8::Op op, unsigned count, unsigned n);
// The handlers of calls, returns, SWI, RTI, PUSH LR and POP PC for one memory model
// (the decoder picks them for the model it decodes for); nullptr for other
// forms.
Handler branchHandlerFor(u8::Op op, bool largeModel);
Handler stackHandlerFor(u8::Op op, unsigned list, bool largeModel);
// The handler of `first` (Rn or ERn: n) and the conditional branch `branch`
// after it run as one (HandlersFused.cpp); nullptr for pairs not fused.
Handler fusedWithBranch(u8::Op first, unsigned n, u8::Op branch);
// Whether `first` is a form that fusedWithBranch fuses.
bool fusesWithBranch(u8::Op first);
// What an undefined word (or a form without a handler) runs: stops the core.
void undefinedInstructionHandler(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs);

// Ends the run before d: gives back the part of d's block that was charged
// and not run; the state goes to DecodedCode::exit for Core::run.
[[gnu::noinline]] void leave(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs);
// Goes on at s.csr:s.pc with the flags of s.psw after an instruction that
// worked on CpuState alone, as the end of a block. Ends the run when the
// budget does, and also when attention is wanted at all: the instruction may
// have changed MIE or ELEVEL, which decide whether a pending request is taken.
// d, cx and zs are not read (the handlers' signature, for the tail call).
[[gnu::noinline]] void resume(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs);

// The value as it stands, in a register. An empty asm statement that GCC
// must assume reads and changes it: this keeps GCC from computing a result
// twice (once per width it is used at) or from loading the next handler
// through the old PC and keeping both pointers alive, each of which costs
// the hot handlers host instructions.
template <class T>
[[gnu::always_inline]] inline T materialize(T v) {
    asm("" : "+r"(v));
    return v;
}

// The value in the accumulator (x86-64: RAX), which no argument uses: for a
// handler that moves several values through registers, GCC would otherwise
// take argument registers for them and move the arguments out and back.
template <class T>
[[gnu::always_inline]] inline T inAccumulator(T v) {
#if defined(__x86_64__)
    asm("" : "+a"(v));
#endif
    return v;
}

// The value in a scratch register that no argument uses (x86-64: R10), for
// the same reason: in the handlers that read the carry in, GCC otherwise
// takes the bus's register for the result and rotates three pointers.
[[gnu::always_inline]] inline uint64_t inScratch(uint64_t v) {
#if defined(__x86_64__)
    register uint64_t x asm("r10") = v;
    asm("" : "+r"(x));
    return x;
#else
    return materialize(v);
#endif
}

// The flags as they go on to the next handler, in registers before its
// address is loaded: GCC then jumps through the entry itself instead of
// loading the address into a register first.
[[gnu::always_inline]] inline void settle(uint64_t& cx, uint64_t& zs) {
    cx = materialize(cx);
    zs = materialize(zs);
}

// After the instruction at d, `words` long, within its block: the next one.
// Always inlined: among thousands of handlers (ByRegister.h) GCC would
// otherwise stop inlining it, and every handler would jump twice.
template <unsigned kWords>
[[gnu::always_inline]] inline void next(Core& c, const Decoded* d, Bus& bus, uint64_t cx,
                                        uint64_t zs) {
    d = materialize(d + kWords);
    settle(cx, zs);
    SIMU8_TAIL_CALL return d->run(c, d, bus, cx, zs);
}

// The same after an access that may have reached a device: a device that
// raised attention (Bus::raise) ends the run right after the instruction.
template <unsigned kWords>
[[gnu::always_inline]] inline void nextLooking(Core& c, const Decoded* d, Bus& bus, uint64_t cx,
                                               uint64_t zs) {
    d += kWords;
    if (bus.countdown <= 0) [[unlikely]]
        SIMU8_TAIL_CALL return leave(c, d, bus, cx, zs);
    settle(cx, zs);
    SIMU8_TAIL_CALL return d->run(c, d, bus, cx, zs);
}

// Enters the block at target (every block end: branches taken or not, calls,
// returns): charges it whole, or ends the run before it when the budget
// cannot (an undecoded target charges nothing until it is decoded).
[[gnu::always_inline]] inline void jump(Core& c, const Decoded* target, Bus& bus, uint64_t cx,
                                        uint64_t zs) {
    settle(cx, zs);
#if defined(__x86_64__)
    // One subtraction in memory and its sign: GCC would load the countdown
    // into a register ahead of the branch and store it back.
    asm goto("subq %1, %0\n\tjs %l[over]"
             : "+m"(bus.countdown)
             : "r"(uint64_t{target->count})
             : "cc"
             : over);
    SIMU8_TAIL_CALL return target->run(c, target, bus, cx, zs);
over:
    SIMU8_TAIL_CALL return leave(c, target, bus, cx, zs);
#else
    bus.countdown -= target->count;
    if (bus.countdown < 0) [[unlikely]]
        SIMU8_TAIL_CALL return leave(c, target, bus, cx, zs);
    SIMU8_TAIL_CALL return target->run(c, target, bus, cx, zs);
#endif
}

// ---- old-style bodies ----
//
// Rare forms keep a plain body that works on CpuState: PC just past the
// first word (a second word is fetched from code memory), PSW complete, the
// data segment in Core::segment. The wrapper below writes that state out,
// runs the body and carries on from whatever PC, CSR and PSW it left.

using Body = void (*)(Core& c, uint16_t w);

// Writes PC (just past the first word) and the flags into CpuState; returns
// the first word.
[[gnu::noinline]] uint16_t enterBody(Core& c, const Decoded* d, uint64_t zs, uint64_t cx);

// A plain body that ends its block.
template <Body kBody, bool kSegmented = false>
void generic(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    const uint16_t w = enterBody(c, d, zs, cx);
    if constexpr (kSegmented) c.segment = c.s.dsr;
    kBody(c, w);
    if constexpr (kSegmented) c.segment = 0;
    SIMU8_TAIL_CALL return resume(c, d, bus, cx, zs);
}

// A plain body of an instruction inside a block (the device paths of the
// memory forms): it neither branches nor changes MIE or ELEVEL.
template <Body kBody, bool kSegmented, unsigned kWords>
void genericInBlock(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    const uint16_t w = enterBody(c, d, zs, cx);
    if constexpr (kSegmented) c.segment = c.s.dsr;
    kBody(c, w);
    if constexpr (kSegmented) c.segment = 0;
    const Flags f = Flags::fromPsw(c.s.psw);
    SIMU8_TAIL_CALL return nextLooking<kWords>(c, d, bus, f.cx, f.zs);
}

// ---- registers and data memory, from the threaded handlers ----

// ERn for an even n (as Decoded's register fields are for word registers).
inline uint16_t wordReg(const CpuState& s, unsigned n) {
    uint16_t v;
    std::memcpy(&v, &s.r[n], 2);
    return v;
}
inline void setWordReg(CpuState& s, unsigned n, uint16_t v) { std::memcpy(&s.r[n], &v, 2); }

// Data address of an offset: segment 0, or DSR after a prefix.
template <bool kSegmented>
inline uint32_t dataAt(const Core& c, uint16_t offset) {
    if constexpr (kSegmented)
        return static_cast<uint32_t>(c.s.dsr) << 16 | offset;
    else
        return offset;
}

}  // namespace kv::simu8
