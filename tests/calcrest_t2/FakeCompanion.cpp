// A broken companion library for the loader's error tests.
#include "CALCREST_T2.h"

namespace {

int32_t Anything() { return 1; }

void* const kTable[kCalcrestOrdinalCount] = {
    nullptr,
    nullptr,
    reinterpret_cast<void*>(Anything),
    reinterpret_cast<void*>(Anything),
    reinterpret_cast<void*>(Anything),
    reinterpret_cast<void*>(Anything),
    reinterpret_cast<void*>(Anything),
    nullptr,
    reinterpret_cast<void*>(Anything),
    nullptr,  // 9: GetKeyRecord is missing
    reinterpret_cast<void*>(Anything),
    reinterpret_cast<void*>(Anything),
    reinterpret_cast<void*>(Anything),
    nullptr,
    reinterpret_cast<void*>(Anything),
    reinterpret_cast<void*>(Anything),
    reinterpret_cast<void*>(Anything),
    reinterpret_cast<void*>(Anything),
    reinterpret_cast<void*>(Anything),
    reinterpret_cast<void*>(Anything),
};

}  // namespace

#ifndef FAKE_WITHOUT_ENTRY
extern "C" CALCREST_T2_API void* const* CalcrestT2_Ordinals(void) { return kTable; }
#else
extern "C" CALCREST_T2_API void* const* SomethingElse(void) { return kTable; }
#endif
