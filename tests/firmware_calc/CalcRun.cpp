/*
 * Runs the calc-run program in a shell for each request and turns what it prints into data the
 * tests can compare. Every request goes through one helper that collects the standard output and
 * the exit code, and the callers then cut the text into lines and take off the parts that are not
 * display content. The expected screens are built here too, so both sides of a comparison have the
 * same form.
 */
#include "tests/firmware_calc/CalcRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <sstream>

namespace kv::firmware {
namespace {

struct Output {
    int exitCode;
    std::string text;
};

Output Run(const std::string& arguments) {
    // The shell parses this string, so callers put the key sequence in single quotes and it must
    // contain none itself.
    std::string command =
        std::string(KV_BIN_DIR) + "/calc-run --fast " + arguments + " 2>/dev/null";
    Output out{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.text.append(buffer, n);
    int status = pclose(pipe);
    // pclose returns a wait status, not the exit code. A child ended by a signal gives -1, the
    // same as a pipe that did not open.
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

std::vector<std::string> ErrorScreen(const std::string& message) {
    return {message, "[AC]  :Cancel", "[◀][▶]:Goto"};
}

std::vector<std::string> ExpectedLines(const ResultCase& c) {
    const std::string result(c.result);
    // The leading space matches the end of messages such as "Math ERROR", whose screen does not
    // show the expression.
    if (result.ends_with(" ERROR")) return ErrorScreen(result);
    return {c.input, result};
}

Screen Press(const std::string& keys) {
    Output text = Run("--text --busy-count --keys '" + keys + "'");
    Screen screen{text.exitCode, Lines(text.text)};
    const std::string counted = "busy displays: ";
    // The count is taken off, so only display text is left to compare: "busy displays: 3" as the
    // last line sets 3 and is removed. Without such a line the count stays -1.
    if (!screen.lines.empty() && screen.lines.back().rfind(counted, 0) == 0) {
        screen.busyDisplays = std::stoi(screen.lines.back().substr(counted.size()));
        screen.lines.pop_back();
    }
    return screen;
}

std::vector<std::string> DotRows(const std::string& keys) {
    std::vector<std::string> lines = Lines(Run("--keys '" + keys + "'").text);
    if (!lines.empty()) lines.erase(lines.begin());  // the indicators
    return lines;
}

int RunCalc(const std::string& arguments, std::string& output) {
    Output out = Run(arguments);
    output = out.text;
    return out.exitCode;
}

std::vector<std::string> Indicators(const std::string& keys) {
    // The dot picture's first line names the lit indicators.
    std::vector<std::string> lines = Lines(Run("--keys '" + keys + "'").text);
    std::vector<std::string> names;
    if (lines.empty()) return names;
    std::istringstream words(lines.front());
    std::string word;
    words >> word;  // "indicators:"
    while (words >> word) {
        // A dash is not a name, so "indicators: -" gives an empty list.
        if (word != "-") names.push_back(word);
    }
    return names;
}

}  // namespace kv::firmware
