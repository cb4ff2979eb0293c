// Writes the C++ sources of LoadFirmwarePart1 ... LoadFirmwarePart10.
#pragma once

#include <string>

#include "firmware/layout/CodeImage.h"

namespace kv::firmware::layout {

// One file LoadFirmwarePartN.cpp per routine in `folder`; each routine walks
// a constant table of its pieces in order and makes one WriteCodeMemory call
// per piece from a buffer of its own. Throws std::runtime_error when a file cannot be written.
void writeLoaderSources(const std::vector<Piece>& sequence, const Image& image,
                        const std::string& folder);

}  // namespace kv::firmware::layout
