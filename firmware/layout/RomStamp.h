// The last steps of the image: the check that the firmware leaves alone what
// no loader writes, and the ROM identification with its checksum.
#pragma once

#include <string>
#include <vector>

#include "firmware/layout/CodeImage.h"

namespace kv::firmware::layout {

// Nonzero bytes where no loader writes, or where the stamp goes (at most
// `limit` of them, each as "0xADDRES = 0xVV"). Empty when the image is fit.
std::vector<std::string> misplacedBytes(const Image& image, size_t limit = 16);

// 16-bit sum of every byte of the image but the two checksum bytes.
uint16_t imageChecksum(const Image& image);

// Writes the 6-byte identification, the 2-byte version (both padded with
// spaces) and the checksum, high byte first, at 0x3FFF6.
void stampRomIdentification(Image& image, const std::string& id, const std::string& version);

}  // namespace kv::firmware::layout
