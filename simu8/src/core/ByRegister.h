// Handlers specialised by their register fields. A field the handler knows
// at compile time costs no load from the entry and gives the register's
// place in CpuState as a constant; the decoder picks the handler by the
// fields (HandlerSet::byN, byNM), and the one that reads them stays for the
// other ways in (block heads, the slow paths).
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "simu8/src/core/Threaded.h"

namespace kv::simu8 {

// A register field as a handler reads it: fixed (kFixed >= 0) or from the
// entry.
template <int kFixed>
[[gnu::always_inline]] inline unsigned regField(uint8_t fromEntry) {
    if constexpr (kFixed >= 0)
        return static_cast<unsigned>(kFixed);
    else
        return fromEntry;
}

// F::at<n, m> is the handler for those fields (-1: read from the entry).
// kStepN, kStepM: the fields' step (2 for word registers); the decoder never
// meets the others, which stay null.
template <class F, unsigned kN, unsigned kM, unsigned kStepN, unsigned kStepM>
constexpr Handler pickByRegisters() {
    if constexpr (kN % kStepN == 0 && kM % kStepM == 0)
        return F::template at<static_cast<int>(kN), static_cast<int>(kM)>;
    else
        return nullptr;
}

template <class F, unsigned kStepN, unsigned kStepM, size_t... kI>
constexpr std::array<Handler, 256> byNMTable(std::index_sequence<kI...>) {
    return {pickByRegisters<F, (kI >> 4), (kI & 15), kStepN, kStepM>()...};
}

template <class F, unsigned kStepN, size_t... kI>
constexpr std::array<Handler, 16> byNTable(std::index_sequence<kI...>) {
    return {pickByRegisters<F, kI, 0, kStepN, 1>()...};
}

// Indexed by n << 4 | m.
template <class F, unsigned kStepN = 1, unsigned kStepM = 1>
inline constexpr std::array<Handler, 256> kByNM =
    byNMTable<F, kStepN, kStepM>(std::make_index_sequence<256>());

// Indexed by n; F::at<n, m> with m ignored.
template <class F, unsigned kStepN = 1>
inline constexpr std::array<Handler, 16> kByN = byNTable<F, kStepN>(std::make_index_sequence<16>());

}  // namespace kv::simu8
