// Not a test: run it by hand to see how many U8 instructions the firmware
// spends on each key, for typical keys and for the slowest cases we know, and
// what that is in time at this machine's simulator speed.
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

#include "FirmwareMachine.h"

namespace {

using firmware_calc::FirmwareMachine;

struct Measure {
    uint64_t instructions = 0;  // the whole sequence
    uint64_t worstKey = 0;
    std::string worstName;
    double seconds = 0;
};

bool Run(FirmwareMachine& m, const std::string& keys, Measure& out) {
    auto start = std::chrono::steady_clock::now();
    std::istringstream words(keys);
    for (std::string key; words >> key;) {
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

std::string Repeat(const std::string& unit, int times, const std::string& tail) {
    std::string s;
    for (int i = 0; i < times; ++i) s += unit;
    return s + tail;
}

}  // namespace

int main() {
    struct Sequence {
        const char* name;
        std::string keys;
    } sequences[] = {
        {"typing a number", "D1 D2 D3 D4 D5 DOT D6 D7 D8 D9"},
        {"1+2×3=", "D1 ADD D2 MUL D3 EQ"},
        {"15-digit ÷ 15-digit =", "D9 D8 D7 D6 D5 D4 D3 D2 D1 D9 D8 D7 D6 D5 D4 DIV D1 D2 D3 D4 D5 D6 D7 D8 D9 D1 D2 D3 D4 D5 D7 EQ"},
        {"cursor and DEL in a long line", Repeat("D7 ", 90, "LEFT LEFT LEFT DEL RIGHT UP")},
        {"49 divisions =", "D9 " + Repeat("DIV D7 ", 49, "EQ")},
        {"49 multiplications of 15 digits =", "D3 DOT D1 D4 D1 D5 D9 D2 D6 D5 D3 D5 D8 D9 D7 D9 " + Repeat("MUL SHIFT EXP ", 41, "EQ")},
        {"32 nested parentheses =", Repeat("LPAR D9 DIV ", 32, "D7 EQ")},
    };
    std::printf("%-36s %12s %12s %-6s %10s\n", "sequence", "instructions", "worst key", "key", "sim MIPS");
    for (const auto& s : sequences) {
        FirmwareMachine m;
        if (!m.ok()) {
            std::fprintf(stderr, "firmware image or keys.inc missing\n");
            return 1;
        }
        m.Reset(true);
        Measure boot;
        auto first = m.RunToKeyWait();
        Measure r;
        if (!first || !Run(m, s.keys, r)) {
            std::printf("%-36s did not reach a key wait\n", s.name);
            continue;
        }
        std::printf("%-36s %12llu %12llu %-6s %10.1f\n", s.name, static_cast<unsigned long long>(r.instructions),
                    static_cast<unsigned long long>(r.worstKey), r.worstName.c_str(),
                    r.seconds > 0 ? static_cast<double>(r.instructions) / r.seconds / 1e6 : 0.0);
    }
    return 0;
}
