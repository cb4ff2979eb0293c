// A stand-in firmware image for the layout tests: code-like bytes where a
// firmware keeps its code and tables, zeros where no loader writes.
#pragma once

#include "firmware/layout/CodeImage.h"

namespace kv::firmware::layout {

Image makeSyntheticImage();

}  // namespace kv::firmware::layout
