// The host's table of the real simulator library's functions.
#pragma once

#include "emu/host/SimApi.h"

namespace kv::emu::host {

/// The simulator library linked into the program (SimU8).
SimApi RealSimApi();

}  // namespace kv::emu::host
