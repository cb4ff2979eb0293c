// Key lines as the tests write them: key names separated by spaces
// ("D1 ADD D2 EQ").
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace kv::firmware {

// `unit` `times` over, each time followed by a space.
inline std::string Repeat(const std::string& unit, int times) {
    std::string line;
    for (int i = 0; i < times; ++i) line += unit + " ";
    return line;
}

// The key names of a line, in order.
inline std::vector<std::string> SplitKeys(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> keys;
    for (std::string key; words >> key;) keys.push_back(key);
    return keys;
}

}  // namespace kv::firmware
