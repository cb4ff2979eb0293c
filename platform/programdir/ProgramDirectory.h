#pragma once

#include <string>

namespace platform {

// The folder of the running program's executable (links resolved), without a
// trailing slash; empty when the system does not say.
std::string ProgramDirectory();

}  // namespace platform
