// The reset-key and break-key tests of the companion library, by ordinal.
#pragma once

#include "emu/host/HostBindings.h"

namespace calcrun {

/// Null when the library lacks the operation.
emu::KeyTest CompanionResetKeyTest();
emu::KeyTest CompanionBreakKeyTest();

}  // namespace calcrun
