// calc-run as a program: our firmware on the real simulator under the host.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace kv::tools::calc_run {

namespace {

struct Outcome {
    int exitCode;
    std::string out;
};

// Standard error is dropped unless `errors` names where it goes ("&1").
Outcome RunCalc(const std::string& args, const std::string& errors = "/dev/null") {
    std::string command = std::string(KV_BIN_DIR) + "/calc-run " + args + " 2>" + errors;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, ""};
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(CalcRun, PrintsIndicatorsAndTheDotMatrixAfterTheKeys) {
    Outcome run = RunCalc("--fast --keys '1 + 2 ='");
    ASSERT_EQ(run.exitCode, 0);
    auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 64u);
    EXPECT_EQ(lines[0].rfind("indicators:", 0), 0u);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), 192u) << i;
        ASSERT_EQ(lines[i].find_first_not_of("#."), std::string::npos) << i;
    }
    EXPECT_NE(run.out.find('#'), std::string::npos);
    // The same keys give the same picture.
    EXPECT_EQ(RunCalc("--fast --keys '1 + 2 ='").out, run.out);
}

TEST(CalcRun, ResetKeyFromTheQueueRestartsTheCalculator) {
    Outcome fresh = RunCalc("--fast");
    Outcome typed = RunCalc("--fast --keys '1 +'");
    Outcome reset = RunCalc("--fast --keys '1 + ON'");
    ASSERT_EQ(reset.exitCode, 0);
    EXPECT_NE(typed.out, fresh.out);
    EXPECT_EQ(reset.out, fresh.out);
}

// busy:AC after the last key: no busy display can come while the firmware
// waits for a key, so AC is never pressed. The display is printed as without
// it, and the run says so.
TEST(CalcRun, ABusyKeyThatNeverFiresIsReportedNotPressed) {
    const Outcome plain = RunCalc("--fast --text --keys '1 + 2 ='");
    ASSERT_EQ(plain.exitCode, 0);
    const Outcome unused = RunCalc("--fast --text --keys '1 + 2 = busy:AC'");
    EXPECT_EQ(unused.exitCode, 3);
    EXPECT_EQ(unused.out, plain.out);
    const Outcome told = RunCalc("--fast --text --keys '1 + 2 = busy:AC'", "&1");
    EXPECT_NE(told.out.find("busy:AC was never used"), std::string::npos) << told.out;
}

TEST(CalcRun, UnknownKeyIsRefusedBeforeAnythingRuns) {
    Outcome run = RunCalc("--fast --keys '1 PLUS 2'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
}

}  // namespace

}  // namespace kv::tools::calc_run
