// Not a test by itself: reads key sequences, one a line, from standard input,
// runs each on the firmware from a cleared line and prints what Ans holds
// afterwards with all 15 digits ("-1.23456789012345e-7"), or "error N" for an
// error of kind N. tests/firmware_calc/accuracy.py compares them with mpmath.
#include <cstdio>
#include <iostream>
#include <string>

#include "tests/firmware_calc/FirmwareMachine.h"
#include "tests/firmware_calc/FirmwareRam.h"
#include "tests/firmware_calc/KeyLines.h"

namespace {

using firmware_calc::FirmwareMachine;
using namespace firmware_calc::ram;

std::string AnsText(const FirmwareMachine& m) {
    if (m.Peek(kAnsFirstDigit) == 0) return "0";
    std::string text = m.Peek(kAns) ? "-" : "";
    for (uint32_t i = 0; i < 15; ++i) {
        text += static_cast<char>('0' + m.Peek(kAnsFirstDigit + i));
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
        bool ran = true;
        for (const std::string& key : firmware_calc::SplitKeys("AC " + line)) {
            ran = m.Press(key).has_value();
            if (!ran) break;
        }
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
