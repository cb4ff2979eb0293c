// Not a test: run it by hand to see how many U8 instructions the firmware
// spends on each key, for typical keys and for the slowest cases we know, and
// what that is in time at this machine's simulator speed. For the functions:
// the worst key of each family, and the longest stretch the firmware ran
// without polling the host (the stretch test holds it below 300,000).
//
// scripts/bench-core.py runs it under callgrind as well, for the host
// instructions the core spends per U8 instruction on each sequence: it counts
// inside simu8::Machine::run only and reads one profile per sequence (dumped
// after each Measure1), against the "all" column, which is every instruction
// the machine ran for that sequence, start-up and mode keys included.
#include <chrono>
#include <cstdio>
#include <string>

#include "tests/firmware_calc/FirmwareMachine.h"
#include "tests/firmware_calc/KeyLines.h"

namespace kv::firmware {

namespace {

struct Measure {
    uint64_t instructions = 0;  // the whole sequence
    uint64_t worstKey = 0;
    std::string worstName;
    double seconds = 0;
};

bool Run(FirmwareMachine& m, const std::string& keys, Measure& out) {
    auto start = std::chrono::steady_clock::now();
    for (const std::string& key : SplitKeys(keys)) {
        auto n = m.Press(key);
        if (!n) return false;
        out.instructions += *n;
        if (*n > out.worstKey) {
            out.worstKey = *n;
            out.worstName = key;
        }
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return true;
}

struct Sequence {
    const char* name;
    std::string keys;
};

// Each sequence on a fresh calculator; `first` keys (mode settings) run before.
// Never inlined: the callgrind run dumps its counts after each call.
[[gnu::noinline]] bool Measure1(const Sequence& s, const std::string& first) {
    FirmwareMachine m;
    if (!m.ok()) {
        std::fprintf(stderr, "firmware image or keys.inc missing\n");
        return false;
    }
    m.Reset(true);
    Measure setup;
    Measure r;
    if (!m.RunToKeyWait() || !Run(m, first, setup) || !Run(m, s.keys, r)) {
        std::printf("%-36s did not reach a key wait\n", s.name);
        return true;
    }
    std::printf("%-36s %12llu %12llu %-6s %10.1f %10llu %6llu %12llu\n", s.name,
                static_cast<unsigned long long>(r.instructions),
                static_cast<unsigned long long>(r.worstKey), r.worstName.c_str(),
                r.seconds > 0 ? static_cast<double>(r.instructions) / r.seconds / 1e6 : 0.0,
                static_cast<unsigned long long>(m.LongestStretch()),
                static_cast<unsigned long long>(m.BusyPolls()),
                static_cast<unsigned long long>(m.TotalInstructions()));
    return true;
}

}  // namespace

}  // namespace kv::firmware

int main() {
    const kv::firmware::Sequence sequences[] = {
        {"typing a number", "D1 D2 D3 D4 D5 DOT D6 D7 D8 D9"},
        {"1+2×3=", "D1 ADD D2 MUL D3 EQ"},
        {"15-digit ÷ 15-digit =",
         "D9 D8 D7 D6 D5 D4 D3 D2 D1 D9 D8 D7 D6 D5 D4 DIV D1 D2 D3 D4 D5 D6 D7 D8 D9 D1 D2 D3 D4 "
         "D5 D7 EQ"},
        {"cursor and DEL in a long line",
         kv::firmware::Repeat("D7", 90) + "LEFT LEFT LEFT DEL RIGHT UP"},
        {"49 divisions =", "D9 " + kv::firmware::Repeat("DIV D7", 49) + "EQ"},
        {"49 multiplications of 15 digits =", "D3 DOT D1 D4 D1 D5 D9 D2 D6 D5 D3 D5 D8 D9 D7 D9 " +
                                                  kv::firmware::Repeat("MUL SHIFT EXP", 41) + "EQ"},
        {"32 nested parentheses =", kv::firmware::Repeat("LPAR D9 DIV", 32) + "D7 EQ"},
        // Function families, at their slowest arguments.
        {"√ of 15 digits", "SQRT D9 D8 D7 D6 D5 D4 D3 D2 D1 D9 D8 D7 D6 D5 D4 EQ"},
        {"∛ of a negative number", "SHIFT SQRT NEG D9 D8 D7 D6 D5 D4 D3 D2 D1 EXP D7 EQ"},
        {"ln 1.4 (longest series)", "LN D1 DOT D4 D1 D4 EQ"},
        {"log 3.16", "LOG D3 DOT D1 D6 EQ"},
        {"e^230", "SHIFT LN D2 D3 D0 EQ"},
        {"10^-99.5", "SHIFT LOG NEG D9 D9 DOT D5 EQ"},
        {"1.0000001^(1234.5678)", "D1 DOT D0 D0 D0 D0 D0 D0 D1 POW D1 D2 D3 D4 DOT D5 D6 D7 D8 EQ"},
        {"1.414^(-153.4567)", "D1 DOT D4 D1 D4 POW NEG D1 D5 D3 DOT D4 D5 D6 D7 EQ"},
        {"x^64 by squaring", "D1 DOT D0 D1 POW D6 D4 EQ"},
        {"x^-63 by squaring", "D1 DOT D2 D3 D4 D5 D6 D7 D8 D9 D1 D2 D3 D4 D5 D6 POW NEG D6 D3 EQ"},
        {"7 x-root 1234.5", "D7 SHIFT POW D1 D2 D3 D4 DOT D5 EQ"},
        {"0.7 x-root 2.828e-60", "D0 DOT D7 SHIFT POW D2 DOT D8 D2 D8 EXP NEG D6 D0 EQ"},
        {"69!", "D6 D9 SHIFT INV EQ"},
        {"sin 44.9999°", "SIN D4 D4 DOT D9 D9 D9 D9 EQ"},
        {"tan 123456789.5°", "TAN D1 D2 D3 D4 D5 D6 D7 D8 D9 DOT D5 EQ"},
        {"sin⁻¹ 0.99999", "SHIFT SIN D0 DOT D9 D9 D9 D9 D9 EQ"},
        {"cos⁻¹ -0.5", "SHIFT COS NEG D0 DOT D5 EQ"},
        {"tan⁻¹ 0.5773", "SHIFT TAN D0 DOT D5 D7 D7 D3 EQ"},
        {"sin(sin(sin(sin(1))))", "SIN SIN SIN SIN D1 EQ"},
        // The heaviest line we know: 97 nested roots, each a busy stretch.
        {"√ nested 97 times of 3 =", kv::firmware::Repeat("SQRT", 97) + "D3 EQ"},
        // The QR code of the calculation: the link, the codewords, the
        // symbol, the eight masks scored, the picture.
        {"QR of 1+2= (version 3)", "D1 ADD D2 EQ SHIFT ANS"},
        {"QR of a long line (version 11)",
         "SIN D3 D0 RPAR ADD SHIFT SQRT D2 D7 RPAR MUL SHIFT EXP ADD D1 D2 D3 D4 D5 D6 D7 D8 D9 "
         "EXP "
         "D5 EQ SHIFT ANS"},
        {"QR of a line too long for a code",
         kv::firmware::Repeat("SHIFT SIN", 40) + "D1 SHIFT ANS"},
        {"QR, then AC", "D1 ADD D2 EQ SHIFT ANS AC"},
    };
    // The first machine to run builds the tables that every core shares;
    // no sequence should pay for them.
    {
        kv::firmware::FirmwareMachine warmUp;
        warmUp.Reset(true);
        if (!warmUp.ok() || !warmUp.RunToKeyWait()) {
            std::fprintf(stderr, "the firmware does not reach its first key wait\n");
            return 1;
        }
    }
    std::printf("%-36s %12s %12s %-6s %10s %10s %6s %12s\n", "sequence", "instructions",
                "worst key", "key", "sim MIPS", "stretch", "polls", "all");
    for (const auto& s : sequences) {
        if (!kv::firmware::Measure1(s, "")) return 1;
    }
    // Radians: the reduction of large arguments takes the other path.
    const kv::firmware::Sequence radians[] = {
        {"sin 1e9 (radians)", "SIN D1 EXP D9 EQ"},
        // The other heavy line: 59 nested cosines, each a busy stretch.
        {"cos nested 59 times of 1 (radians)", kv::firmware::Repeat("COS", 59) + "D1 EQ"},
    };
    for (const auto& s : radians) {
        if (!kv::firmware::Measure1(s, "MODE D2")) return 1;
    }
    return 0;
}
