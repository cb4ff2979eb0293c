/*
 * Finishes a firmware image. One pass reports nonzero bytes in ranges that have to stay 0, and
 * another writes the identification text, version and checksum into the end of the image. The
 * report has to run on the unstamped image, because the stamp fills part of the area it checks.
 */
#include "firmware/layout/RomStamp.h"

#include <cstdio>
#include <stdexcept>

#include "firmware/layout/LayoutTargets.h"

namespace kv::firmware::layout {

namespace {

std::string describe(uint32_t address, uint8_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%05X = 0x%02X", address, value);
    return text;
}

void putText(Image& image, uint32_t address, const std::string& text, size_t width) {
    if (text.size() > width)
        throw std::runtime_error("ROM identification text \"" + text + "\" is longer than " +
                                 std::to_string(width) + " bytes");
    for (size_t i = 0; i < width; ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (c < 0x20 || c > 0x7E)
            throw std::runtime_error("ROM identification text must be printable ASCII");
        image[address + i] = static_cast<uint8_t>(c);
    }
}

}  // namespace

std::vector<std::string> misplacedBytes(const Image& image, size_t limit) {
    std::vector<std::string> found;
    std::vector<Range> checked(kUntouchedRanges.begin(), kUntouchedRanges.end());
    // Range ends are inclusive, so this entry covers the identification through the second
    // checksum byte.
    checked.push_back({kRomIdAddress, kRomChecksumAddress + 1});
    for (const Range& range : checked) {
        for (uint32_t a = range.first; a <= range.last && a < image.size(); ++a) {
            if (image[a] != 0 && found.size() < limit) found.push_back(describe(a, image[a]));
        }
    }
    return found;
}

uint16_t imageChecksum(const Image& image) {
    // The largest possible total, 262144 * 255 = 66846720, fits in 32 bits; only the return drops
    // the upper half.
    uint32_t sum = 0;
    for (uint32_t a = 0; a < image.size(); ++a) {
        if (a != kRomChecksumAddress && a != kRomChecksumAddress + 1) sum += image[a];
    }
    return static_cast<uint16_t>(sum);
}

void stampRomIdentification(Image& image, const std::string& id, const std::string& version) {
    if (image.size() != kCodeSize)
        throw std::runtime_error("the image must hold exactly 262144 bytes");
    putText(image, kRomIdAddress, id, 6);
    putText(image, kRomVersionAddress, version, 2);
    // The sum covers the identification and version, so both texts must already be in place. A sum
    // of 0x1234 is stored as 0x12, then 0x34.
    const uint16_t sum = imageChecksum(image);
    image[kRomChecksumAddress] = static_cast<uint8_t>(sum >> 8);
    image[kRomChecksumAddress + 1] = static_cast<uint8_t>(sum);
}

}  // namespace kv::firmware::layout
