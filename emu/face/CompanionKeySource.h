#pragma once

#include "emu/face/KeySource.h"

namespace kv::emu::face {

// The keys, skin and press colour of the loaded companion library.
const KeySource& CompanionKeySource();

}  // namespace kv::emu::face
