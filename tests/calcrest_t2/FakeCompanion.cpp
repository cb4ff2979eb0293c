// A broken companion library for the loader's error tests.
#include <array>

#include "calcrest_t2/include/CALCREST_T2.h"

namespace {

int32_t Anything() { return 1; }

// Ordinals 0, 1, 7 and 13 are unused, as in the real library; every other
// one answers, but 9 (GetKeyRecord) is missing.
const std::array<void*, kCalcrestOrdinalCount> kTable = [] {
    std::array<void*, kCalcrestOrdinalCount> table{};
    table.fill(reinterpret_cast<void*>(Anything));
    for (int empty : {0, 1, 7, 9, 13}) table[empty] = nullptr;
    return table;
}();

}  // namespace

#ifndef FAKE_WITHOUT_ENTRY
extern "C" CALCREST_T2_API void* const* CalcrestT2_Ordinals(void) { return kTable.data(); }
#else
extern "C" CALCREST_T2_API void* const* SomethingElse(void) { return kTable.data(); }
#endif
