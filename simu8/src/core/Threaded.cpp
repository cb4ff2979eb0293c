// Where the threaded handlers meet CpuState: the end of a run, and the way
// in and out of the plain bodies.
#include <cstring>

#include "simu8/src/core/DecodedCode.h"

namespace kv::simu8 {

void leave(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    // jump() has already subtracted this count: a budget of 3 facing a block of 5 arrives here as
    // -2 and goes back to 3.
    bus.countdown += d->count;
    c.decoded().exit = {d, zs, cx};
}

void resume(Core& c, const Decoded*, Bus& bus, uint64_t, uint64_t) {
    const Decoded* d = c.decoded().enter(c.s.csr, c.s.pc & 0xFFFE);
    c.s.csr = static_cast<uint8_t>(c.decoded().segment());
    const Flags f = Flags::fromPsw(c.s.psw);
    bus.countdown -= d->count;
    // The block is charged before this test even if attention alone ends the run, because leave()
    // adds the same count back.
    if (bus.countdown < 0 || bus.attention) SIMU8_TAIL_CALL return leave(c, d, bus, f.cx, f.zs);
    SIMU8_TAIL_CALL return d->run(c, d, bus, f.cx, f.zs);
}

void jumpToSegment(Core& c, const Decoded*, Bus& bus, uint64_t cx, uint64_t zs) {
    const Decoded* target = c.decoded().enter(c.s.csr, c.s.pc & 0xFFFE);
    SIMU8_TAIL_CALL return jump(c, target, bus, cx, zs);
}

uint16_t enterBody(Core& c, const Decoded* d, uint64_t zs, uint64_t cx) {
    const uint16_t pc = c.decoded().pcOf(d);
    c.s.pc = static_cast<uint16_t>(pc + 2);
    c.s.psw = Flags{zs, cx}.toPsw(c.s.psw);
    c.settleEpsw();
    uint16_t w;
    // The shift binds before the OR, so segment 1 with pc 0x0200 reads at 0x10200. memcpy does the
    // 16-bit load without a pointer cast.
    std::memcpy(&w, c.bus.code + (c.decoded().segment() << 16 | pc), 2);
    return w;
}

}  // namespace kv::simu8
