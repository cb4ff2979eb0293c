// An instruction that sets the flags and the conditional branch right after
// it, run by one handler: the loop counters and compares that end most of the
// firmware's loops (ADD ERn, #imm or ADD Rn, #imm, then BNE or BPS; CMP Rn,
// #imm, then BLT or BGE). The first entry of the pair gets the fused handler
// (DecodedCode::decodeBlock); the branch keeps its own, for a jump to it and
// for a budget that ends between the two (DecodedCode::plantStop undoes the
// fusion while its stop stands). The flags are those the first leaves, as
// the branch leaves them alone.
#include <utility>

#include "simu8/src/core/AluOps.h"
#include "simu8/src/core/ByRegister.h"
#include "simu8/src/core/ConditionalBranch.h"

namespace kv::simu8 {
namespace {

using u8::Op;

constexpr unsigned kConditions = 15;  // Bge .. Bal, in table order

template <Alu kOp, int kN, unsigned kCond>
void byteImmediateThenBranch(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    aluByte<kOp>(c.s, kN, static_cast<uint8_t>(d->imm), f);
    // The condition read from the flags as they go on: GCC would test an
    // earlier form of them and keep both.
    settle(f.cx, f.zs);
    SIMU8_TAIL_CALL return branchIf<kCond, false>(c, d + 1, bus, f.cx, f.zs);
}

template <int kN, unsigned kCond>
void addWordImmediateThenBranch(Core& c, const Decoded* d, Bus& bus, uint64_t cx, uint64_t zs) {
    Flags f{zs, cx};
    wordArith<true, true>(c.s, kN, static_cast<uint16_t>(d->imm), f);
    settle(f.cx, f.zs);
    SIMU8_TAIL_CALL return branchIf<kCond, false>(c, d + 1, bus, f.cx, f.zs);
}

// [n][condition]; word registers leave the odd n empty.
using FusedTable = std::array<std::array<Handler, kConditions>, 16>;

template <class F, size_t... kI>
constexpr FusedTable fusedTable(std::index_sequence<kI...>) {
    FusedTable t{};
    ((t[kI / kConditions][kI % kConditions] =
          F::template at<static_cast<int>(kI / kConditions), kI % kConditions>()),
     ...);
    return t;
}

template <Alu kOp>
struct ByteImmediate {
    template <int kN, unsigned kCond>
    static constexpr Handler at() {
        return byteImmediateThenBranch<kOp, kN, kCond>;
    }
};
struct AddWordImmediate {
    template <int kN, unsigned kCond>
    static constexpr Handler at() {
        if constexpr (kN % 2 == 0)
            return addWordImmediateThenBranch<kN, kCond>;
        else
            return nullptr;
    }
};

template <class F>
inline constexpr FusedTable kFused = fusedTable<F>(std::make_index_sequence<16 * kConditions>());

}  // namespace

Handler fusedWithBranch(u8::Op first, unsigned n, u8::Op branch) {
    const auto cond = static_cast<unsigned>(branch) - static_cast<unsigned>(Op::Bge);
    if (cond >= kConditions || n >= 16) return nullptr;
    switch (first) {
        case Op::CmpRI:
            return kFused<ByteImmediate<Alu::Cmp>>[n][cond];
        case Op::AddRI:
            return kFused<ByteImmediate<Alu::Add>>[n][cond];
        case Op::AddERI:
            return kFused<AddWordImmediate>[n][cond];
        default:
            return nullptr;
    }
}

bool fusesWithBranch(u8::Op first) {
    return first == Op::CmpRI || first == Op::AddRI || first == Op::AddERI;
}

}  // namespace kv::simu8
