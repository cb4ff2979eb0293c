#pragma once

#include <string>

namespace kv::platform::programdir {

// The folder of the running program's executable (links resolved), without a
// trailing slash; empty when the system does not say.
std::string ProgramDirectory();

}  // namespace kv::platform::programdir
