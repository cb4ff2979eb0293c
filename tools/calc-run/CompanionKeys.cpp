/*
 * Looks up two key tests in the companion library's ordinal table and casts them unchecked, so
 * each entry's signature must match emu::KeyTest.
 */
#include "CompanionKeys.h"

#include "CALCREST_T2.h"

namespace calcrun {
namespace {

constexpr int kIsResetKeyOrdinal = 11;
constexpr int kIsBreakKeyOrdinal = 12;

emu::KeyTest AtOrdinal(int ordinal) {
    return reinterpret_cast<emu::KeyTest>(CalcrestT2_Ordinals()[ordinal]);
}

}  // namespace

emu::KeyTest CompanionResetKeyTest() { return AtOrdinal(kIsResetKeyOrdinal); }
emu::KeyTest CompanionBreakKeyTest() { return AtOrdinal(kIsBreakKeyOrdinal); }

}  // namespace calcrun
