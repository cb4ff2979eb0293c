// Compute-bound U8 programs that loop forever, for measuring the core.
#pragma once

#include <string>
#include <vector>

#include "simu8/Machine.h"

namespace kv::tools::u8bench {

struct BenchProgram {
    std::string name;
    std::vector<uint8_t> code;  // placed at 0x100
    uint16_t swiVector = 0;     // entry of SWI #1, when the program takes it
};

std::vector<BenchProgram> benchPrograms();

// Loads `p` (vectors included) and resets the machine.
void loadProgram(simu8::Machine& m, const BenchProgram& p);

}  // namespace kv::tools::u8bench
