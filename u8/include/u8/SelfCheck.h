// A built-in sample that uses every instruction form, and the round trip
// assemble -> disassemble -> assemble over it.
#pragma once

#include <string>
#include <string_view>

namespace kv::u8 {

std::string_view selfCheckSample();

struct SelfCheckResult {
    bool ok = false;
    std::string report;  // what was checked, or what went wrong
};

// Assembles the sample, checks that every form of the table occurs in it,
// and that both the disassembly and the listing assemble to the same bytes.
SelfCheckResult runSelfCheck();

}  // namespace kv::u8
