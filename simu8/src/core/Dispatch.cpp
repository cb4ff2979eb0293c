// The dispatch table: one handler per possible first word, built once from
// the instruction table's decoder.
#include <memory>

#include "Access.h"

namespace simu8 {

void undefinedInstruction(Core& c, uint16_t) {
    c.stop(StopCause::Undefined, static_cast<uint16_t>(c.s.pc - 2));
}

namespace {

std::unique_ptr<Handler[]> buildDispatch() {
    HandlerTable byOp{};
    addAluHandlers(byOp);
    addLoadStoreHandlers(byOp);
    addBranchHandlers(byOp);
    addStackHandlers(byOp);
    addControlHandlers(byOp);

    auto table = std::make_unique<Handler[]>(0x10000);
    for (uint32_t w = 0; w < 0x10000; ++w) {
        const u8::InstructionForm* form = u8::decode(static_cast<uint16_t>(w));
        Handler h = form ? byOp[static_cast<size_t>(form->op)] : nullptr;
        table[w] = h ? h : undefinedInstruction;
    }
    return table;
}

}  // namespace

const Handler* dispatchTable() {
    static const std::unique_ptr<Handler[]> table = buildDispatch();
    return table.get();
}

}  // namespace simu8
