// The handlers of every form, gathered once from the handler groups; the
// decoder (DecodedCode) picks one per code word through the instruction
// table.
#include "simu8/src/core/Access.h"
#include "simu8/src/core/Threaded.h"

namespace kv::simu8 {

void undefinedInstruction(Core& c, uint16_t) {
    c.stop(StopCause::Undefined, static_cast<uint16_t>(c.s.pc - 2));
}

void undefinedInstructionHandler(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    SIMU8_TAIL_CALL return generic<undefinedInstruction>(c, d, bus, cx, zs);
}

std::array<Handler, static_cast<size_t>(u8::Op::Count) + 1> gPrefixedHandlers{};
std::array<Handler, static_cast<size_t>(u8::Op::Count)> gPlainHandlers{};

const HandlerSets& handlerSets() {
    static const HandlerSets sets = [] {
        HandlerSets t{};
        addAluHandlers(t);
        addLoadStoreHandlers(t);
        addBranchHandlers(t);
        addStackHandlers(t);
        addControlHandlers(t);
        for (size_t op = 0; op < t.size(); ++op) {
            gPlainHandlers[op] = t[op].plain;
            gPrefixedHandlers[op] = t[op].prefixed;
        }
        gPrefixedHandlers[kNoPrefixedForm] = prefixSlowAfter;
        return t;
    }();
    return sets;
}

}  // namespace kv::simu8
