// The u8asm and u8dis command lines, run as a user would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kv::u8 {

namespace fs = std::filesystem;

namespace {

// The status is the tool's exit code, or -1 when it could not be started or did not exit normally,
// for example when a signal ended it.
struct ToolRun {
    int status;
    std::string output;  // stdout and stderr together
};

// The shell parses the command, so arguments are split at spaces and the redirection folds stderr
// into the one pipe that is read.
ToolRun run(const std::string& command) {
    ToolRun r{-1, {}};
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    // The output is read to its end before this call, because closing the pipe early could break a
    // tool that is still writing. The result is a wait status, which has to be unpacked to get the
    // exit code.
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A file that cannot be opened gives an empty string, so a comparison with expected content fails
// without an exception.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a tool is started on it. Existing content is replaced.
void spit(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

class Tools : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folders.
        dir_ = fs::temp_directory_path() /
               ("u8tools-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name, since one test counts
        // the entries of this folder.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "inc");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string bin(const char* tool) const { return std::string(KV_BIN_DIR) + "/" + tool; }
    std::string at(const char* name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

}  // namespace

// Follows a value through the options: -D sets VALUE to 5, the file found through -I makes COUNT
// 6, and MOV R0, #COUNT becomes word 0006h. Words are stored low byte first, so the image holds 06
// 00 and then 8F FE for the NOP.
TEST_F(Tools, AssembleWithOptionsThenDisassembleARange) {
    spit(dir_ / "inc" / "defs.s", "COUNT .equ VALUE + 1\n");
    spit(dir_ / "main.s", "  .include \"defs.s\"\n  .org 100h\nstart: MOV R0, #COUNT\n  NOP\n");
    const ToolRun a = run(bin("u8asm") + " -o " + at("out.bin") + " --size 0x200 --fill 0xFF -l " +
                          at("out.lst") + " --map " + at("out.map") + " -I " + at("inc") +
                          " -D VALUE=5 " + at("main.s"));
    ASSERT_EQ(a.status, 0) << a.output;
    const std::string image = slurp(dir_ / "out.bin");
    ASSERT_EQ(image.size(), 0x200u);
    // The length is given because the second byte is zero and would otherwise end the string
    // literal.
    EXPECT_EQ(image.substr(0x100, 4), std::string("\x06\x00\x8F\xFE", 4));
    // Without the cast a signed char would compare as -1 and not as 255.
    EXPECT_EQ(static_cast<unsigned char>(image[0]), 0xFF);
    EXPECT_EQ(slurp(dir_ / "out.map"), "COUNT 0x00006\nVALUE 0x00005\nstart 0x00100\n");
    EXPECT_NE(slurp(dir_ / "out.lst").find("MOV R0, #06h"), std::string::npos);

    // The end address is exclusive: 100h to 104h covers the two instructions at 100h and 102h.
    const ToolRun d = run(bin("u8dis") + " --start 0x100 --end 0x104 " + at("out.bin"));
    ASSERT_EQ(d.status, 0) << d.output;
    EXPECT_EQ(d.output,
              "        .org 00100h\n"
              "        MOV R0, #06h                     ; 00100  0006\n"
              "        NOP                              ; 00102  FE8F\n");

    // With a base, the range is given in addresses and not in file offsets. 10102h less the base
    // 10000h is offset 102h, where the NOP lies.
    const ToolRun based =
        run(bin("u8dis") + " --base 0x10000 --start 0x10102 --end 0x10104 " + at("out.bin"));
    ASSERT_EQ(based.status, 0) << based.output;
    EXPECT_NE(based.output.find("NOP                              ; 10102  FE8F"),
              std::string::npos)
        << based.output;
}

// The first line is valid and the second is not, so the failure comes after some code was
// accepted. Both outputs exist beforehand with known content, which makes any early write visible.
TEST_F(Tools, AFailedAssemblyLeavesTheOldOutputsAlone) {
    spit(dir_ / "main.s", "  NOP\n  MOV R0, #nowhere\n");
    spit(dir_ / "out.bin", "old image");
    spit(dir_ / "out.map", "old map");
    const ToolRun a =
        run(bin("u8asm") + " -o " + at("out.bin") + " --map " + at("out.map") + " " + at("main.s"));
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.output, at("main.s") + ":2: undefined symbol 'nowhere'\n");
    EXPECT_EQ(slurp(dir_ / "out.bin"), "old image");
    EXPECT_EQ(slurp(dir_ / "out.map"), "old map");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++entries;
    EXPECT_EQ(entries, 4u);  // inc/, main.s, out.bin, out.map: no temporary left
}

// A command line that cannot be used exits with 2 and prints the usage, while a failure in the
// work itself exits with 1, as the tests around this one show.
TEST_F(Tools, BadCommandLinesAreRefused) {
    // Sixteen bytes end at 10h, so the range 10h to 20h below starts just past the last one.
    spit(dir_ / "img.bin", std::string(16, '\0'));
    const std::string cases[] = {
        bin("u8asm") + " " + at("main.s"),  // no -o
        bin("u8asm") + " -o x.bin --size nope " + at("main.s"),
        bin("u8dis") + " --start 0x10 --end 0x20 " + at("img.bin"),  // past the end
        bin("u8dis") + " --bogus " + at("img.bin"),
    };
    for (const auto& c : cases) {
        const ToolRun r = run(c);
        EXPECT_EQ(r.status, 2) << c << "\n" << r.output;
        EXPECT_NE(r.output.find("usage:"), std::string::npos) << c;
    }
    EXPECT_EQ(run(bin("u8asm") + " --self-check").status, 0);
}

// On POSIX systems opening a folder for reading can succeed and only the read fails. A tool that
// checks the open alone would take the folder for an empty file.
TEST_F(Tools, AFolderGivenAsAFileIsRefusedNotReadAsEmpty) {
    // Reaches the folder through a directive, so included binary data is checked as well as the
    // files named on the command line.
    spit(dir_ / "main.s", "  .incbin \"inc\"\n");
    std::vector<std::string> cases = {
        bin("u8asm") + " -o " + at("out.bin") + " " + at("inc"),
        bin("u8asm") + " -o " + at("out.bin") + " " + at("main.s"),
        bin("u8dis") + " " + at("inc"),
    };
    // u8run joins the cases only when it is present in the binary folder.
    if (fs::exists(bin("u8run"))) cases.push_back(bin("u8run") + " " + at("inc"));
    for (const auto& c : cases) {
        const ToolRun r = run(c);
        EXPECT_EQ(r.status, 1) << c << "\n" << r.output;
        EXPECT_NE(r.output.find("inc"), std::string::npos) << c << "\n" << r.output;
    }
    EXPECT_FALSE(fs::exists(dir_ / "out.bin"));
}

}  // namespace kv::u8
