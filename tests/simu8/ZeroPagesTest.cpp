// Blocks of zero pages start zero and keep their bytes as they grow; clearing
// to zero pages sets exactly its range to 0, whatever the range's alignment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "simu8/ZeroPages.h"

namespace kv::simu8 {
namespace {

TEST(ZeroPages, StartZeroAndKeepTheirBytesAsTheyGrow) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    ZeroPages block(3 * page + 5);
    auto* bytes = static_cast<unsigned char*>(block.data());
    for (size_t i = 0; i < block.size(); ++i) {
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    block.grow(64 * page);
    ASSERT_EQ(block.size(), 64 * page);
    bytes = static_cast<unsigned char*>(block.data());
    for (size_t i = 0; i < block.size(); ++i) {
        const auto expected = i < 3 * page + 5 ? static_cast<unsigned char>(i * 7 + 1) : 0;
        ASSERT_EQ(bytes[i], expected) << "byte " << i;
    }
    block.grow(page);  // never shrinks
    EXPECT_EQ(block.size(), 64 * page);
}

TEST(ZeroPages, ClearExactlyTheRange) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    struct {
        const char* name;
        size_t offset, length;
    } cases[] = {
        {"within one page", 100, 200},
        {"across one page edge", page - 8, 16},
        {"whole pages exactly", page, 3 * page},
        {"ragged at both ends", page + 1, 3 * page - 2},
        {"a page and its neighbours' edges", page - 1, page + 2},
        {"nothing", page + 5, 0},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> block(6 * page, 0xA5);
        // Aligned at a page, so the cases' offsets are where they say.
        auto* base = reinterpret_cast<unsigned char*>(
            (reinterpret_cast<uintptr_t>(block.data()) + page - 1) & ~(page - 1));
        clearToZeroPages(base + c.offset, c.length);
        for (size_t i = 0; base + i < block.data() + block.size(); ++i) {
            const bool inside = i >= c.offset && i < c.offset + c.length;
            ASSERT_EQ(base[i], inside ? 0 : 0xA5) << c.name << ", byte " << i;
        }
        EXPECT_EQ(block.front(), 0xA5) << c.name;
    }
}

}  // namespace
}  // namespace kv::simu8
