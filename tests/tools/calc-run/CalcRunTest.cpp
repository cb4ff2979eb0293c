// calc-run as a program: our firmware on the real simulator under the host.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int exitCode;
    std::string out;
};

Outcome RunCalc(const std::string& args) {
    std::string command = std::string(KV_BIN_DIR) + "/calc-run " + args + " 2>/dev/null";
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

TEST(CalcRun, UnknownKeyIsRefusedBeforeAnythingRuns) {
    Outcome run = RunCalc("--fast --keys '1 PLUS 2'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
}

}  // namespace
