// Conditional branches: the handlers of Bcond, and the second half of the
// fused pairs that end in one (HandlersFused.cpp).
#pragma once

#include "simu8/src/core/DecodedCode.h"
#include "simu8/src/core/Threaded.h"

namespace kv::simu8 {

// Condition tests on the flags (R); codes 0..14 in table order.
template <unsigned kCond>
[[gnu::always_inline]] inline bool conditionHolds(const Flags& f) {
    switch (kCond) {
        case 0:
            return !f.c();
        case 1:
            return f.c();
        case 2:
            return !f.c() && !f.z();
        case 3:
            return f.c() || f.z();
        case 4:
            return f.s() == f.ov();
        case 5:
            return f.s() != f.ov();
        case 6:
            return f.s() == f.ov() && !f.z();
        case 7:
            return f.s() != f.ov() || f.z();
        case 8:
            return !f.z();
        case 9:
            return f.z();
        case 10:
            return !f.ov();
        case 11:
            return f.ov();
        case 12:
            return !f.s();
        case 13:
            return f.s();
        default:
            return true;
    }
}

// The decoder leaves the distance to the target's entry in imm; a target
// across the segment's edge (kWrapped) is found from the PC instead (imm:
// the distance in words). Taken or not, a branch ends its block.
template <unsigned kCond, bool kWrapped>
[[gnu::always_inline]] inline void branchIf(Core& c, const Decoded* d, Bus& bus, uint64_t cx,
                                            uint64_t zs) {
    if (!conditionHolds<kCond>(Flags{zs, cx}))
        SIMU8_TAIL_CALL return jump(c, materialize(d + 1), bus, cx, zs);
    if constexpr (kWrapped) {
        DecodedCode& code = c.decoded();
        const auto pc = static_cast<uint16_t>(code.pcOf(d) + 2 + 2 * d->imm);
        SIMU8_TAIL_CALL return jump(c, code.enter(code.segment(), pc), bus, cx, zs);
    } else {
        const auto* target =
            reinterpret_cast<const Decoded*>(reinterpret_cast<const char*>(d) + d->imm);
        SIMU8_TAIL_CALL return jump(c, target, bus, cx, zs);
    }
}

}  // namespace kv::simu8
