// The host's bindings to the real simulator library, our firmware image's
// loaders, the companion library and real time.
#pragma once

#include "emu/host/HostBindings.h"

namespace emu {

/// The companion library must be loaded before the host takes a key.
HostBindings DefaultHostBindings();

}  // namespace emu
