// PUSH and POP of registers and register lists.
#include "simu8/src/core/Access.h"
#include "simu8/src/core/DecodedCode.h"

namespace kv::simu8 {
namespace {

using u8::Op;

// A byte push still takes a 2-byte slot (R); its upper byte is left as it
// was (A). Stack accesses are words at even addresses of segment 0, from
// the page table inline for a byte or a word; wider ones and pages without a
// pointer take the device-aware path (never inlined, so that the fast one
// needs no stack frame).
template <unsigned kSize>
[[gnu::noinline]] void pushAnyPage(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    CpuState& s = c.s;
    const unsigned n = d->n;
    s.sp = static_cast<uint16_t>(s.sp - (kSize == 1 ? 2 : kSize));
    if constexpr (kSize == 1)
        write8(c, s.sp, s.r[n]);
    else
        for (unsigned k = 0; k < kSize; k += 2)
            write16(c, static_cast<uint16_t>(s.sp + k), wordReg(s, n + k));
    SIMU8_TAIL_CALL return nextLooking<1>(c, d, bus, cx, zs);
}

template <unsigned kSize>
void push(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    CpuState& s = c.s;
    const auto sp = static_cast<uint16_t>(s.sp - (kSize == 1 ? 2 : kSize));
    const unsigned at = kSize == 1 ? sp : sp & 0xFFFEu;
    uint8_t* p = bus.writePage[at >> kPageBits];
    // XRn and QRn inline when the slot lies within the page.
    if (!p || (kSize > 2 && (at & (kPageSize - 1)) > kPageSize - kSize)) [[unlikely]]
        SIMU8_TAIL_CALL return pushAnyPage<kSize>(c, d, bus, cx, zs);
    std::memcpy(p + (at & (kPageSize - 1)), &s.r[d->n], kSize);
    s.sp = sp;
    SIMU8_TAIL_CALL return next<1>(c, d, bus, cx, zs);
}

template <unsigned kSize>
[[gnu::noinline]] void popAnyPage(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    CpuState& s = c.s;
    const unsigned n = d->n;
    if constexpr (kSize == 1)
        s.r[n] = read8(c, s.sp);
    else
        for (unsigned k = 0; k < kSize; k += 2)
            setWordReg(s, n + k, read16(c, static_cast<uint16_t>(s.sp + k)));
    s.sp = static_cast<uint16_t>(s.sp + (kSize == 1 ? 2 : kSize));
    SIMU8_TAIL_CALL return nextLooking<1>(c, d, bus, cx, zs);
}

template <unsigned kSize>
void pop(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    CpuState& s = c.s;
    const unsigned at = kSize == 1 ? s.sp : s.sp & 0xFFFEu;
    const uint8_t* p = bus.readPage[at >> kPageBits];
    if (!p || (kSize > 2 && (at & (kPageSize - 1)) > kPageSize - kSize)) [[unlikely]]
        SIMU8_TAIL_CALL return popAnyPage<kSize>(c, d, bus, cx, zs);
    std::memcpy(&s.r[d->n], p + (at & (kPageSize - 1)), kSize);
    s.sp = static_cast<uint16_t>(s.sp + (kSize == 1 ? 2 : kSize));
    SIMU8_TAIL_CALL return next<1>(c, d, bus, cx, zs);
}

// A large-model code address takes 4 bytes: the offset word at SP, the
// segment in the byte above it, and a zero byte on top (A).
inline void pushCodeAddress(Core& c, uint16_t offset, uint8_t segment) {
    if (c.options.largeModel) push16(c, segment & 0xF);
    push16(c, offset);
}
inline void popCodeAddress(Core& c, uint16_t& offset, uint8_t& segment) {
    offset = pop16(c);
    if (c.options.largeModel) segment = pop16(c) & 0xF;
}

// Order: ELR, EPSW, LR, EA, so EA ends lowest. The E-registers at ELEVEL 0
// read as 0 (A).
void pushList(Core& c, unsigned list) {
    CpuState& s = c.s;
    const unsigned level = s.elevel();
    if (list & u8::kListElrPc)
        pushCodeAddress(c, level ? s.elr[level] : 0, level ? s.ecsr[level] : 0);
    if (list & u8::kListEpswPsw) {
        s.sp = static_cast<uint16_t>(s.sp - 2);
        write8(c, s.sp, level ? s.epsw[level] : 0);
    }
    if (list & u8::kListLr) pushCodeAddress(c, s.lr, s.lcsr);
    if (list & u8::kListEa) push16(c, s.ea);
}

// Order: EA, LR, PSW, PC: the mirror of PUSH. PSW and PC are written
// straight into the registers, so POP PSW, PC returns from an exception.
void popList(Core& c, uint16_t w) {
    CpuState& s = c.s;
    const unsigned list = regN(w);
    if (list & u8::kListEa) s.ea = pop16(c);
    if (list & u8::kListLr) popCodeAddress(c, s.lr, s.lcsr);
    if (list & u8::kListEpswPsw) {
        s.psw = read8(c, s.sp);
        s.sp = static_cast<uint16_t>(s.sp + 2);
    }
    if (list & u8::kListElrPc) {
        uint16_t pc = 0;
        popCodeAddress(c, pc, s.csr);
        s.pc = pc & 0xFFFE;
    }
}

// The lists without PSW need neither the flags nor the PC written out: PUSH
// reads ELEVEL, which CpuState keeps live, and POP PC goes straight on at
// the popped address. POP PSW takes the plain body.
[[gnu::noinline]] void pushListAnyPage(Core& c, const Decoded* d, Bus& bus, uint64_t cx,
                                       uint64_t zs) {
    c.settleEpsw();
    pushList(c, d->n);
    SIMU8_TAIL_CALL return nextLooking<1>(c, d, bus, cx, zs);
}

// PUSH LR and POP PC, as every call that calls on saves and restores LR,
// take the page table inline when the slot lies within one page.
template <bool kLarge>
void pushLr(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    CpuState& s = c.s;
    constexpr unsigned kSize = kLarge ? 4 : 2;
    const auto sp = static_cast<uint16_t>(s.sp - kSize);
    const unsigned at = sp & (kPageSize - 1);
    uint8_t* p = bus.writePage[sp >> kPageBits];
    if (!p || at > kPageSize - kSize) [[unlikely]]
        SIMU8_TAIL_CALL return pushListAnyPage(c, d, bus, cx, zs);
    if constexpr (kLarge) {
        const uint32_t slot = s.lr | static_cast<uint32_t>(s.lcsr & 0xF) << 16;
        std::memcpy(p + at, &slot, 4);
    } else {
        std::memcpy(p + at, &s.lr, 2);
    }
    s.sp = sp;
    SIMU8_TAIL_CALL return next<1>(c, d, bus, cx, zs);
}

void pushListThreaded(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    if (d->n == u8::kListLr) [[likely]] {
        if (c.options.largeModel) SIMU8_TAIL_CALL return pushLr<true>(c, d, bus, cx, zs);
        SIMU8_TAIL_CALL return pushLr<false>(c, d, bus, cx, zs);
    }
    SIMU8_TAIL_CALL return pushListAnyPage(c, d, bus, cx, zs);
}

[[gnu::noinline]] void popListAnyPage(Core& c, const Decoded* d, Bus& bus, uint64_t cx,
                                      uint64_t zs) {
    const unsigned list = d->n;
    CpuState& s = c.s;
    if (list & u8::kListEpswPsw) SIMU8_TAIL_CALL return generic<popList>(c, d, bus, cx, zs);
    if (list & u8::kListEa) s.ea = pop16(c);
    if (list & u8::kListLr) popCodeAddress(c, s.lr, s.lcsr);
    if (list & u8::kListElrPc) {
        uint16_t pc = 0;
        uint8_t segment = s.csr;
        popCodeAddress(c, pc, segment);
        if (leavesSegment(c, segment, pc)) [[unlikely]]
            SIMU8_TAIL_CALL return jumpToSegment(c, d, bus, cx, zs);
        SIMU8_TAIL_CALL return jump(c, entryAt(d, pc), bus, cx, zs);
    }
    SIMU8_TAIL_CALL return nextLooking<1>(c, d, bus, cx, zs);
}

template <bool kLarge>
void popPc(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    CpuState& s = c.s;
    constexpr unsigned kSize = kLarge ? 4 : 2;
    const uint32_t sp = s.sp;
    const uint8_t* p = bus.readPage[sp >> kPageBits];
    if (!p || static_cast<uint8_t>(sp) > kPageSize - kSize) [[unlikely]]
        SIMU8_TAIL_CALL return popListAnyPage(c, d, bus, cx, zs);
    // The whole slot at once: the offset in its low half, the segment above.
    uint32_t slot = 0;
    std::memcpy(&slot, p + (sp & (kPageSize - 1)), kSize);
    const unsigned segment = kLarge ? slot >> 16 & 0xF : s.csr;
    s.sp = static_cast<uint16_t>(sp + kSize);
    if (leavesSegment(c, segment, slot & 0xFFFF)) [[unlikely]]
        SIMU8_TAIL_CALL return jumpToSegment(c, d, bus, cx, zs);
    SIMU8_TAIL_CALL return jump(c, entryAt(d, slot), bus, cx, zs);
}

void popListThreaded(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    if (d->n == u8::kListElrPc) [[likely]] {
        if (c.options.largeModel) SIMU8_TAIL_CALL return popPc<true>(c, d, bus, cx, zs);
        SIMU8_TAIL_CALL return popPc<false>(c, d, bus, cx, zs);
    }
    SIMU8_TAIL_CALL return popListAnyPage(c, d, bus, cx, zs);
}

}  // namespace

Handler stackHandlerFor(u8::Op op, unsigned list, bool largeModel) {
    if (op == u8::Op::PushList && list == u8::kListLr)
        return largeModel ? pushLr<true> : pushLr<false>;
    if (op == u8::Op::PopList && list == u8::kListElrPc)
        return largeModel ? popPc<true> : popPc<false>;
    return nullptr;
}

void addStackHandlers(HandlerSets& t) {
    auto set = [&t](Op op, Handler h) { t[static_cast<size_t>(op)].plain = h; };
    set(Op::PushR, push<1>);
    set(Op::PushER, push<2>);
    set(Op::PushXR, push<4>);
    set(Op::PushQR, push<8>);
    set(Op::PopR, pop<1>);
    set(Op::PopER, pop<2>);
    set(Op::PopXR, pop<4>);
    set(Op::PopQR, pop<8>);
    set(Op::PushList, pushListThreaded);
    set(Op::PopList, popListThreaded);
}

}  // namespace kv::simu8
