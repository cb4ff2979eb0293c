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

namespace kv::firmware {

namespace {

using namespace ram;

std::string AnsText(const FirmwareMachine& m) {
    if (m.Peek(firmware::ram::kAnsFirstDigit) == 0) return "0";
    std::string text = m.Peek(firmware::ram::kAns) ? "-" : "";
    for (uint32_t i = 0; i < 15; ++i) {
        text += static_cast<char>('0' + m.Peek(firmware::ram::kAnsFirstDigit + i));
        if (i == 0) text += '.';
    }
    const int exponent = static_cast<int16_t>(m.Peek(firmware::ram::kAns + 2) |
                                              m.Peek(firmware::ram::kAns + 3) << 8);
    return text + "e" + std::to_string(exponent);
}

}  // namespace

}  // namespace kv::firmware

int main() {
    kv::firmware::FirmwareMachine m;
    if (!m.ok()) {
        std::fprintf(stderr, "firmware image or keys.inc missing\n");
        return 1;
    }
    m.Reset(true);
    if (!m.RunToKeyWait()) return 1;
    for (std::string line; std::getline(std::cin, line);) {
        bool ran = true;
        for (const std::string& key : kv::firmware::SplitKeys("AC " + line)) {
            ran = m.Press(key).has_value();
            if (!ran) break;
        }
        if (!ran) {
            std::printf("stuck\n");
            return 1;
        }
        if (m.Peek(kv::firmware::ram::kEditorState) == kv::firmware::ram::kStateError)
            std::printf("error %d\n", m.Peek(kv::firmware::ram::kErrorKind));
        else
            std::printf("%s\n", kv::firmware::AnsText(m).c_str());
        std::fflush(stdout);
    }
    return 0;
}
