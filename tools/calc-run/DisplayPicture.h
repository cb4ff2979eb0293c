// The display memory as text: the lit indicators by name, then the 192 x 63
// dot matrix as '#' (dark) and '.' (clear), one line per dot row.
#pragma once

#include <string>
#include <vector>

#include "emu/host/U8Control.h"

namespace kv::tools::calc_run {

/// Names of the lit indicators, left to right.
std::vector<std::string> LitIndicators(const emu::host::U8Control::Vram& vram);

/// 63 lines of 192 characters, each ending in '\n'.
std::string DotPicture(const emu::host::U8Control::Vram& vram);

}  // namespace kv::tools::calc_run
