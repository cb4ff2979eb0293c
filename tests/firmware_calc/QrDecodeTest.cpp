// The firmware's QR codes through a real reader: calc-run writes the picture
// as the QR window cuts it (with a white margin outside it), and zbarimg
// (Debian's zbar-tools) must read back the very link the firmware handed
// to the host, byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/firmware_calc/CalcRun.h"
#include "tests/firmware_calc/QrReference.h"

namespace kv::firmware {
namespace {

// exitCode stays -1 when the pipe could not be opened or the command was ended by a signal, a
// value no real exit status takes.
struct Reading {
    int exitCode = -1;
    std::string text;
};

Reading Zbar(const std::string& png) {
    // --raw leaves out the symbology's name before the data, and the single quotes keep a space in
    // the path from splitting it into two arguments.
    const std::string command = "zbarimg --quiet --raw '" + png + "' 2>/dev/null";
    Reading r;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        r.text.append(buffer, n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // zbarimg ends the data with a newline of its own. Just that one is taken off, so that the
    // text can be compared byte for byte.
    if (!r.text.empty() && r.text.back() == '\n') r.text.pop_back();
    return r;
}

// The shell's "command -v" exits with 0 when it finds the program, so a missing reader fails a
// test with a clear message instead of an empty reading.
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
    // The process id keeps test processes that run side by side from writing each other's picture.
    const std::string png = ::testing::TempDir() + "qr_decode_" + std::to_string(getpid()) + ".png";
    std::string output;
    ASSERT_EQ(RunCalc("--text --qr-png '" + png + "' --keys '" + c.keys + " SHIFT ANS'", output),
              0);
    // The expected version is part of the text searched for, so a code of the other kind fails
    // here, before anything is decoded.
    const std::string prefix = "QR code (version " + std::to_string(c.version) + "): ";
    const std::size_t at = output.find(prefix);
    ASSERT_NE(at, std::string::npos) << output;
    const std::string link =
        output.substr(at + prefix.size(), output.find('\n', at) - at - prefix.size());

    // The picture is removed before the checks, so a reading that fails leaves no file behind.
    const Reading read = Zbar(png);
    std::filesystem::remove(png);
    EXPECT_EQ(read.exitCode, 0);
    EXPECT_EQ(read.text, link);
}

// Both kinds are covered. In the last case each of the 13 inverse sines takes 21 bytes of link
// once percent-encoded, 273 in all; without EQ the link carries no result.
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

// A plain PBM of the modules, 4 pixels a module, with a white margin of 8
// modules; the reader takes it as it takes a PNG.
void WritePbm(const firmware::qr_reference::Modules& m, const std::string& path) {
    // For 61 modules the side is (61 + 16) * 4 = 308 pixels. Pixel 32 is the first of module 0 (32
    // / 4 - 8 = 0), and pixel 276 the first of the right margin. The range tests must come before
    // the lookup, since margin pixels give indices outside the symbol.
    constexpr int kZoom = 4, kMargin = 8;
    const int n = static_cast<int>(m.size());
    const int side = (n + 2 * kMargin) * kZoom;
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "P1\n%d %d\n", side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int mx = x / kZoom - kMargin, my = y / kZoom - kMargin;
            const bool dark = mx >= 0 && my >= 0 && mx < n && my < n &&
                              m[static_cast<std::size_t>(my)][static_cast<std::size_t>(mx)];
            std::fputs(dark ? "1 " : "0 ", f);
        }
        std::fputc('\n', f);
    }
    std::fclose(f);
}

// Each copy of the version information is read by the reader on its own,
// so each lies where the standard puts it.
TEST(QrDecode, EitherCopyOfTheVersionInformationIsRead) {
    ASSERT_TRUE(HaveZbar()) << "zbarimg is missing: scripts/install-deps.sh installs zbar-tools";
    const std::string keys = "SHIFT SIN 1 EQ SHIFT ANS";
    const std::vector<std::string> rows = DotRows(keys);
    ASSERT_EQ(rows.size(), 63u);
    // The 61 x 61 symbol is cut out of the dot rows: it starts one row down and 64 dots in, which
    // leaves one row above and one below it out of 63.
    firmware::qr_reference::Modules modules(61);
    for (std::size_t y = 0; y < 61; ++y) {
        for (std::size_t x = 0; x < 61; ++x) modules[y].push_back(rows[y + 1][64 + x] == '#');
    }
    const Screen screen = Press(keys);
    ASSERT_FALSE(screen.lines.empty());
    const std::string link =
        screen.lines.back().substr(std::string("QR code (version 11): ").size());
    const std::string pbm =
        ::testing::TempDir() + "qr_version_" + std::to_string(getpid()) + ".pbm";
    // `broken` is a set of bits: 1 inverts copy 1, 2 inverts copy 2, 3 inverts both. Each round
    // starts from the untouched modules, so damage does not add up, and 3 - broken names the copy
    // left whole.
    for (int broken : {1, 2, 3}) {
        firmware::qr_reference::Modules m = modules;
        for (int copy : {1, 2}) {
            if (!(broken & copy)) continue;
            for (auto [x, y] : firmware::qr_reference::VersionPlaces(copy, 61))
                m[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] =
                    !m[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        }
        WritePbm(m, pbm);
        const Reading read = Zbar(pbm);
        // The round with both copies inverted is the control. If the link could still be read, the
        // other two rounds would prove nothing about the copy left whole.
        if (broken == 3) {
            EXPECT_NE(read.text, link) << "the reader does without version information";
        } else {
            EXPECT_EQ(read.text, link) << "version information copy " << 3 - broken << " alone";
        }
    }
    std::filesystem::remove(pbm);
}

// Without SHIFT ANS no code is on the screen: calc-run must then exit with 4 and create no picture
// file.
TEST(QrPicture, NotWrittenWithoutACode) {
    const std::string png = ::testing::TempDir() + "qr_none_" + std::to_string(getpid()) + ".png";
    std::string output;
    EXPECT_EQ(RunCalc("--qr-png '" + png + "' --keys '1 ADD 2 EQ'", output), 4);
    EXPECT_FALSE(std::filesystem::exists(png));
}

}  // namespace
}  // namespace kv::firmware
