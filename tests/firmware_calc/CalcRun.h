// Runs calc-run on a key sequence and reads back what the display shows.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kv::firmware {

struct Screen {
    int exitCode = -1;
    std::vector<std::string> lines;  // the text lines (calc-run --text)
    int busyDisplays = -1;           // busy displays the host drew during the run
};

// A key sequence and the two lines (expression, result) it must leave.
struct ResultCase {
    const char* keys;
    const char* input;   // the expression line as shown
    const char* result;  // the result line
};

// A key sequence and every text line it must leave.
struct ScreenCase {
    const char* keys;
    std::vector<std::string> lines;
};

// The screen of an error: its message and the two ways out.
std::vector<std::string> ErrorScreen(const std::string& message);

// The lines a result case must leave: its expression and result, or the
// error's screen when the result is an error message ("Math ERROR").
std::vector<std::string> ExpectedLines(const ResultCase& c);

// Parameterised tests name their cases by the keys.
inline void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.keys; }
inline void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.keys; }

// `keys` as calc-run takes them ("D1 ADD D2 EQ").
Screen Press(const std::string& keys);

// The names of the indicators lit after `keys`.
std::vector<std::string> Indicators(const std::string& keys);

// The 63 dot rows ('#' dark, '.' clear) after `keys`.
std::vector<std::string> DotRows(const std::string& keys);

// calc-run with these arguments after --fast; its exit code and output.
int RunCalc(const std::string& arguments, std::string& output);

}  // namespace kv::firmware
