// Not a test by itself: reads key sequences, one a line, from standard input,
// runs each on the firmware from a cleared line and prints what Ans holds
// afterwards with all 15 digits ("-1.23456789012345e-7"), or "error N" for an
// error of kind N. tests/firmware_calc/accuracy.py compares them with mpmath.
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "FirmwareMachine.h"

namespace {

using firmware_calc::FirmwareMachine;

constexpr uint32_t kAns = 0xD010;
constexpr uint32_t kEditorState = 0xD403;
constexpr uint32_t kErrorKind = 0xD40B;
constexpr uint8_t kStateError = 2;

std::string AnsText(const FirmwareMachine& m) {
    if (m.Peek(kAns + 4) == 0) return "0";
    std::string text = m.Peek(kAns) ? "-" : "";
    for (int i = 0; i < 15; ++i) {
        text += static_cast<char>('0' + m.Peek(kAns + 4 + i));
        if (i == 0) text += '.';
    }
    const int exponent = static_cast<int16_t>(m.Peek(kAns + 2) | m.Peek(kAns + 3) << 8);
    return text + "e" + std::to_string(exponent);
}

}  // namespace

int main() {
    FirmwareMachine m;
    if (!m.ok()) {
        std::fprintf(stderr, "firmware image or keys.inc missing\n");
        return 1;
    }
    m.Reset(true);
    if (!m.RunToKeyWait()) return 1;
    for (std::string line; std::getline(std::cin, line);) {
        std::istringstream words("AC " + line);
        bool ran = true;
        for (std::string key; ran && words >> key;) ran = m.Press(key).has_value();
        if (!ran) {
            std::printf("stuck\n");
            return 1;
        }
        if (m.Peek(kEditorState) == kStateError)
            std::printf("error %d\n", m.Peek(kErrorKind));
        else
            std::printf("%s\n", AnsText(m).c_str());
        std::fflush(stdout);
    }
    return 0;
}
