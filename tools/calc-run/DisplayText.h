// The display read back as characters with the firmware's font tables
// (`calc-run --text`). The firmware's side provides DisplayText.cpp.
#pragma once

#include <optional>
#include <string>

#include "emu/host/U8Control.h"

namespace kv::tools::calc_run {

/// The lines of text the display shows, or nothing when this build cannot
/// decode the display.
std::optional<std::string> DecodeDisplayText(const emu::host::U8Control::Vram& vram);

}  // namespace kv::tools::calc_run
