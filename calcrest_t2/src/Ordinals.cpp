/*
 * Builds the constant table through which the host reaches the operations. An entry's position in
 * the initialiser is its ordinal, so the null gaps must stay where they are: removing one would
 * shift the later operations to wrong numbers.
 */
#include "calcrest_t2/src/Operations.h"

namespace {

using namespace kv::calcrest;

// Naming Fn explicitly makes the compiler check the operation's signature against the public
// typedef. After the cast to void* a mismatch would go unnoticed until the host calls it.
template <typename Fn>
void* Entry(Fn fn) {
    return reinterpret_cast<void*>(fn);
}

// The host calls by ordinal only; ordinals 0, 1, 7 and 13 are unused.
void* const kOrdinals[kCalcrestOrdinalCount] = {
    nullptr,
    nullptr,
    Entry<GetSkinSizeFn>(GetSkinSize),                    // 2
    Entry<GetLcdPositionFn>(GetLcdPosition),              // 3
    Entry<GetIndicatorPositionFn>(GetIndicatorPosition),  // 4
    Entry<GetSkinTopHeightFn>(GetSkinTopHeight),          // 5
    Entry<LoadSkinBitmapFn>(LoadSkinBitmap),              // 6
    nullptr,
    Entry<GetKeyCountFn>(GetKeyCount),        // 8
    Entry<GetKeyRecordFn>(GetKeyRecord),      // 9
    Entry<TranslatePcKeyFn>(TranslatePcKey),  // 10
    Entry<IsResetKeyFn>(IsResetKey),          // 11
    Entry<IsBreakKeyFn>(IsBreakKey),          // 12
    nullptr,
    Entry<GetKeyTextFn>(GetKeyText),                  // 14
    Entry<GetKeyGlyphFn>(GetKeyGlyph),                // 15
    Entry<GetKeyFontNameFn>(GetKeyFontName),          // 16
    Entry<GetKeyFontNameAnsiFn>(GetKeyFontNameAnsi),  // 17
    Entry<GetPressColorFn>(GetPressColor),            // 18
    Entry<GetBorderColorFn>(GetBorderColor),          // 19
};

}  // namespace

extern "C" CALCREST_T2_API void* const* CalcrestT2_Ordinals(void) { return kOrdinals; }
