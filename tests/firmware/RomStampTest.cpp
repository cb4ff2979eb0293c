// The check before the stamp, and the ROM identification with its checksum.
#include <gtest/gtest.h>

#include <stdexcept>

#include "firmware/layout/LayoutTargets.h"
#include "firmware/layout/RomStamp.h"

namespace kv::firmware::layout {

// Each address is tried in an image of its own, so a single missed address cannot hide behind
// another that is found. The addresses are the edges of the forbidden ranges, for example 0x0FE00
// and 0x0FFFF.
TEST(RomStamp, FindsFirmwareBytesWhereNoLoaderWrites) {
    for (uint32_t address :
         {0x0FE00u, 0x0FFFFu, 0x2FFFEu, 0x314F8u, 0x3FFBFu, 0x3FFE8u, 0x3FFEEu, 0x3FFF7u}) {
        Image image(kCodeSize, 0);
        image[address] = 0x12;
        const auto found = misplacedBytes(image);
        ASSERT_EQ(found.size(), 1u) << address;
    }
    // The writable neighbours of those edges, such as 0x0FDFF and 0x10000, can share one image,
    // since one wrong report is enough to make the result non-empty.
    Image fine(kCodeSize, 0);
    for (uint32_t address : {0x0FDFFu, 0x10000u, 0x2FFFDu, 0x314F7u, 0x3FFC0u, 0x3FFE7u, 0x3FFF8u})
        fine[address] = 0x34;
    EXPECT_TRUE(misplacedBytes(fine).empty());
}

TEST(RomStamp, WritesTheTextsAndAChecksumOfTheWholeImage) {
    Image image(kCodeSize, 0);
    // These two bytes add up to 0x101, which carries into the high byte, and the second lies
    // beyond the first 64 KiB, so a sum over that part alone would differ.
    image[0x100] = 0xFF;
    image[0x20000] = 0x02;
    stampRomIdentification(image, "KV-770", "L");
    EXPECT_EQ(std::string(image.begin() + kRomIdAddress, image.begin() + kRomIdAddress + 6),
              "KV-770");
    // A version of one letter is padded with a space to two characters.
    EXPECT_EQ(
        std::string(image.begin() + kRomVersionAddress, image.begin() + kRomVersionAddress + 2),
        "L ");
    uint32_t sum = 0;
    for (uint32_t a = 0; a < kCodeSize; ++a) {
        // The sum leaves out the two bytes that hold it. They store its low 16 bits, high byte
        // first.
        if (a != kRomChecksumAddress && a != kRomChecksumAddress + 1) sum += image[a];
    }
    EXPECT_EQ(image[kRomChecksumAddress], (sum >> 8) & 0xFF);
    EXPECT_EQ(image[kRomChecksumAddress + 1], sum & 0xFF);
    EXPECT_EQ(imageChecksum(image), static_cast<uint16_t>(sum));
}

TEST(RomStamp, RefusesTextsThatDoNotFit) {
    Image image(kCodeSize, 0);
    EXPECT_THROW(stampRomIdentification(image, "KV-770LT", "LT"), std::runtime_error);
    // This text has only six characters, so it is the line feed that must be refused, not the
    // length.
    EXPECT_THROW(stampRomIdentification(image, "KV\n770", "LT"), std::runtime_error);
    Image small(100, 0);
    EXPECT_THROW(stampRomIdentification(small, "KV-770", "LT"), std::runtime_error);
}

}  // namespace kv::firmware::layout
