// Runs calc-run on a key sequence and reads back what the display shows.
#pragma once

#include <string>
#include <vector>

namespace firmware_calc {

struct Screen {
    int exitCode = -1;
    std::vector<std::string> lines;  // the text lines (calc-run --text)
    int busyDisplays = -1;           // busy displays the host drew during the run
};

// `keys` as calc-run takes them ("D1 ADD D2 EQ").
Screen Press(const std::string& keys);

// The names of the indicators lit after `keys`.
std::vector<std::string> Indicators(const std::string& keys);

}  // namespace firmware_calc
