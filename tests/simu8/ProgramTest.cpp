// A whole program assembled from U8 source: a sieve of primes, a BCD count
// and a CRC read through a code mirror, on the chip and through u8run.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "simu8/Machine.h"

namespace kv::simu8 {
namespace {

// Runs one assembled U8 image two ways and expects the same results from both: in-process on a
// Machine, then through the u8run tool as a child process. The first test compares the bytes at
// 0xD000 with primes worked out here in C++; the second matches the tool's text and exit status.
const std::string kImage = std::string(SIMU8_PROGRAM_DIR) + "/primes.bin";

// Trial division up to the square root: for 2 and 3 the inner loop never runs, so they count as
// prime. The list has 54 entries.
std::vector<uint8_t> primesBelow256() {
    std::vector<uint8_t> out;
    for (unsigned n = 2; n < 256; ++n) {
        bool prime = true;
        for (unsigned d = 2; d * d <= n; ++d) prime = prime && n % d != 0;
        if (prime) out.push_back(static_cast<uint8_t>(n));
    }
    return out;
}

TEST(Program, PrimesCountAndCrc) {
    std::ifstream in(kImage, std::ios::binary);
    ASSERT_TRUE(in) << kImage;
    const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), {});
    Machine m;
    for (uint32_t i = 0; i < image.size(); ++i) ASSERT_TRUE(m.chip.writeCode(i, image[i]));
    m.core.options.breakStops = true;
    m.reset();
    uint64_t executed = 0;
    ASSERT_EQ(m.run(100000, executed), RunResult::Halted);
    EXPECT_EQ(m.core.stopCause, StopCause::Break);

    const std::vector<uint8_t> primes = primesBelow256();
    for (size_t i = 0; i < primes.size(); ++i)
        EXPECT_EQ(m.chip.peek(0xD000 + static_cast<uint32_t>(i)), primes[i]) << i;
    // The count is binary here, 54 = 0x36, while the next byte holds it as decimal digits.
    EXPECT_EQ(m.chip.peek(0xD0F0), primes.size());
    EXPECT_EQ(m.chip.peek(0xD0F1), 0x54);  // 54 in BCD
    EXPECT_EQ(m.chip.peek(0xD0F2) | m.chip.peek(0xD0F3) << 8, 0x29B1);
    EXPECT_EQ(m.core.s.sp, 0xF000);
}

std::string runTool(const std::string& args, int& status) {
    const std::string command = std::string(KV_BIN_DIR) + "/u8run " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buf[256];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    status = p ? pclose(p) : -1;
    // pclose gives a wait status, so the exit code must be unpacked; a child killed by a signal,
    // or a failed popen, ends up as -1.
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(U8run, RunsToBreakAndDumps) {
    int status = 0;
    std::string out = runTool(kImage + " --dump 0xD0F0:4", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("BRK at 0:0110"), std::string::npos) << out;
    // The same four result bytes as above, with the CRC 0x29B1 low byte first.
    EXPECT_NE(out.find("0D0F0: 36 54 B1 29"), std::string::npos) << out;

    out = runTool(kImage + " --max-steps 3 --trace", status);
    EXPECT_EQ(status, 3) << out;
    EXPECT_NE(out.find("0:0100  F001 0112       BL 00112h"), std::string::npos) << out;
    EXPECT_NE(out.find("step limit 3 reached"), std::string::npos) << out;

    runTool(kImage + " --dump D000", status);
    EXPECT_EQ(status, 1);
    runTool("/nonexistent.bin", status);
    EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace kv::simu8
