// The host's bindings to the real simulator library, our firmware image's
// loaders and real time.
#pragma once

#include "emu/host/HostBindings.h"

namespace kv::emu::host {

/// The key tests come from the companion library, which the caller loads.
HostBindings DefaultHostBindings(KeyTest isResetKey, KeyTest isBreakKey);

}  // namespace kv::emu::host
