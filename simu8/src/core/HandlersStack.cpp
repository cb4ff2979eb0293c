// PUSH and POP of registers and register lists.
#include "Access.h"

namespace simu8 {
namespace {

using u8::Op;

template <unsigned kSize>
inline unsigned firstRegister(uint16_t w) {
    return (w >> 8) & (kSize == 1 ? 0xF : kSize == 2 ? 0xE : kSize == 4 ? 0xC : 0x8);
}

// A byte push still takes a 2-byte slot (R); its upper byte is left as it
// was (A).
void pushByte(Core& c, uint16_t w) {
    c.s.sp = static_cast<uint16_t>(c.s.sp - 2);
    write8(c, c.s.sp, c.s.r[regN(w)]);
}
void popByte(Core& c, uint16_t w) {
    c.s.r[regN(w)] = read8(c, c.s.sp);
    c.s.sp = static_cast<uint16_t>(c.s.sp + 2);
}

template <unsigned kSize>
void pushWide(Core& c, uint16_t w) {
    const unsigned n = firstRegister<kSize>(w);
    c.s.sp = static_cast<uint16_t>(c.s.sp - kSize);
    for (unsigned k = 0; k < kSize; k += 2)
        write16(c, static_cast<uint16_t>(c.s.sp + k), c.s.er(n + k));
}
template <unsigned kSize>
void popWide(Core& c, uint16_t w) {
    const unsigned n = firstRegister<kSize>(w);
    for (unsigned k = 0; k < kSize; k += 2)
        c.s.setEr(n + k, read16(c, static_cast<uint16_t>(c.s.sp + k)));
    c.s.sp = static_cast<uint16_t>(c.s.sp + kSize);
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
void pushList(Core& c, uint16_t w) {
    CpuState& s = c.s;
    const unsigned list = regN(w), level = s.elevel();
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

}  // namespace

void addStackHandlers(HandlerTable& t) {
    auto set = [&t](Op op, Handler h) { t[static_cast<size_t>(op)] = h; };
    set(Op::PushR, pushByte);
    set(Op::PushER, pushWide<2>);
    set(Op::PushXR, pushWide<4>);
    set(Op::PushQR, pushWide<8>);
    set(Op::PopR, popByte);
    set(Op::PopER, popWide<2>);
    set(Op::PopXR, popWide<4>);
    set(Op::PopQR, popWide<8>);
    set(Op::PushList, pushList);
    set(Op::PopList, popList);
}

}  // namespace simu8
