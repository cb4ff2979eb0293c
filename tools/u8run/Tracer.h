// One trace line per instruction, in the disassembler's syntax.
#pragma once

#include <string>

#include "simu8/Machine.h"

namespace kv::tools::u8run {

// Text of the instruction (with its prefixes) at csr:pc, with its address
// and words: "0:0104  9010 1234  L R0, 1234h".
std::string traceLine(const simu8::Machine& m, uint32_t csr, uint16_t pc);

}  // namespace kv::tools::u8run
