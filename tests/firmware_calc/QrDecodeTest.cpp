// The firmware's QR codes through a real reader: calc-run writes the picture
// as the QR window cuts it (with a white margin outside it), and zbarimg
// (Debian's zbar-tools) must read back the very link the firmware handed
// to the host, byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "CalcRun.h"

namespace firmware_calc {
namespace {

struct Reading {
    int exitCode = -1;
    std::string text;
};

Reading Zbar(const std::string& png) {
    const std::string command = "zbarimg --quiet --raw '" + png + "' 2>/dev/null";
    Reading r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        r.text.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (!r.text.empty() && r.text.back() == '\n') r.text.pop_back();
    return r;
}

bool HaveZbar() { return std::system("command -v zbarimg >/dev/null 2>&1") == 0; }

struct DecodeCase {
    const char* keys;
    int version;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.keys; }

class QrDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(QrDecode, ReaderGetsTheLinkTheHostGot) {
    ASSERT_TRUE(HaveZbar()) << "zbarimg is missing: scripts/install-deps.sh installs zbar-tools";
    const DecodeCase& c = GetParam();
    const std::string png = ::testing::TempDir() + "qr_decode_" + std::to_string(getpid()) + ".png";
    std::string output;
    ASSERT_EQ(RunCalc("--text --qr-png '" + png + "' --keys '" + c.keys + " SHIFT ANS'", output),
              0);
    const std::string prefix = "QR code (version " + std::to_string(c.version) + "): ";
    const std::size_t at = output.find(prefix);
    ASSERT_NE(at, std::string::npos) << output;
    const std::string link =
        output.substr(at + prefix.size(), output.find('\n', at) - at - prefix.size());

    const Reading read = Zbar(png);
    std::filesystem::remove(png);
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.text, link);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, QrDecode,
    ::testing::Values(
        DecodeCase{"1 ADD 2 EQ", 3}, DecodeCase{"2 SQR EQ", 3},
        DecodeCase{"NEG 5 MUL SHIFT EXP EQ", 11}, DecodeCase{"1 DIV 0 EQ", 11},
        DecodeCase{
            "SHIFT SQRT 2 7 RPAR MUL SHIFT EXP ADD SHIFT SIN 0 DOT 5 RPAR SHIFT INV EXP 3 EQ", 11},
        // Close to the large kind's capacity of 321 bytes.
        DecodeCase{
            "SHIFT SIN SHIFT SIN SHIFT SIN SHIFT SIN SHIFT SIN SHIFT SIN SHIFT SIN SHIFT SIN "
            "SHIFT SIN SHIFT SIN SHIFT SIN SHIFT SIN SHIFT SIN 1",
            11}));

TEST(QrPicture, NotWrittenWithoutACode) {
    const std::string png = ::testing::TempDir() + "qr_none_" + std::to_string(getpid()) + ".png";
    std::string output;
    EXPECT_EQ(RunCalc("--qr-png '" + png + "' --keys '1 ADD 2 EQ'", output), 4);
    EXPECT_FALSE(std::filesystem::exists(png));
}

}  // namespace
}  // namespace firmware_calc
