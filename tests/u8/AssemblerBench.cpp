// Benchmark: assembles a generated firmware-sized source (about 100k lines,
// macros, local labels, branches, data) and prints the time per run; then the
// time it takes to refuse runaway expansions, which a user who writes one by
// mistake waits for.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "u8/Assembler.h"

namespace {

double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Returns 0 when each source is refused and 1 at the first that assembles; main passes this on as
// the exit code.
int benchRefusals() {
    struct Runaway {
        const char* name;
        const char* source;
    };
    const Runaway cases[] = {
        {"nested repeats", "  .rept 100000\n  .rept 100000\n  NOP\n  .endr\n  .endr\n"},
        {"a macro calling itself twice",
         ".macro TWICE n\n  .if \\n > 0\n  TWICE \\n-1\n  TWICE \\n-1\n  .endif\n.endm\n"
         "  TWICE 60\n"},
        {"a macro doubling its argument",
         ".macro GROW s\n  .if 0\n  .db \\s\n  .endif\n  GROW \\s\\s\n.endm\n  GROW 1\n"},
    };
    for (const Runaway& c : cases) {
        // The fastest of the runs is kept, since other load on the machine can only make a run
        // slower.
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const kv::u8::AssemblyResult r = kv::u8::assembleText(c.source, "runaway.s", {});
            best = std::min(best, secondsSince(t0));
            if (r.ok) {
                std::fprintf(stderr, "%s: assembled, not refused\n", c.name);
                return 1;
            }
        }
        std::printf("refused %s: best of 3 runs %.3f s\n", c.name, best);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    std::string src =
        ".macro LDW lo, hi, value\n"
        "  MOV \\lo, #low(\\value)\n"
        "  MOV \\hi, #high(\\value)\n"
        ".endm\n"
        "FRAME .equ -8\n"
        "  .org 100h\n";
    // Counts the six header lines above, so that the total stays a count of source lines.
    int emitted = 6;
    for (int block = 0; emitted < lines; ++block) {
        // Every 800 blocks the code moves to 100h in the next 64K segment, because an instruction
        // may not cross a segment boundary. From 5000h, for example, the sum 14FFFh is masked to
        // 10000h and the new address is 10100h.
        if (block % 800 == 0 && block > 0) src += "  .org (($ + 0FFFFh) & 0F0000h) + 100h\n";
        // The labels .loop and .done can repeat because they belong to the fn label before them.
        // The BL target, block / 2, is never a later block, so it exists whatever the line count,
        // and in later segments it becomes a far call.
        src += "fn" + std::to_string(block) +
               ":\n"
               "  PUSH LR, EA\n"
               "  LDW R0, R1, 1234h + " +
               std::to_string(block) +
               "\n"
               ".loop:\n"
               "  L ER2, FRAME[FP]\n"
               "  ST R4, 1:[ER2]   ; far data\n"
               "  ADD ER0, #-1\n"
               "  CMP ER0, ER2\n"
               "  BNE .loop\n"
               "  BL fn" +
               std::to_string(block / 2) +
               "\n"
               "  TB 0F020h.3\n"
               "  BEQ .done\n"
               "  .db 1, 2, 3, 4\n"
               "  .align 2\n"
               ".done:\n"
               "  POP EA, PC\n";
        // One block is 16 source lines. The lines LDW expands to and the .org lines aren't
        // counted, and the last block may overshoot the requested number, so the report uses
        // emitted.
        emitted += 16;
    }
    kv::u8::AssemblerOptions options;
    // Room for sixteen segments; the default 100000 lines make 6250 blocks, which spread over
    // eight.
    options.imageSize = 0x100000;
    const int runs = 5;
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        // The source text is built beforehand, so only the assembler is timed.
        const auto t0 = std::chrono::steady_clock::now();
        const kv::u8::AssemblyResult r = kv::u8::assembleText(src, "bench.s", options);
        const double s = secondsSince(t0);
        if (!r.ok) {
            std::fprintf(stderr, "%s", r.errorText().c_str());
            return 1;
        }
        best = s < best ? s : best;
    }
    std::printf("assembled %d lines: best of %d runs %.3f s (%.0f lines/s)\n", emitted, runs, best,
                emitted / best);
    return benchRefusals();
}
