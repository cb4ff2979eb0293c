/*
 * Compares the key table kKeys with the two texts that repeat it: the matrix in the README and the
 * include generated for the firmware. Both are read as text and searched with regular expressions,
 * then checked key by key and by their number of keys, so that neither side has a key the other
 * lacks.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "calcrest_t2/layout/KeyLayout.h"

namespace kv::calcrest {

namespace {

using calcrest::layout::kKeys;

// A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string OrDash(const char* label) { return *label ? label : "-"; }

// The README's key matrix is what the firmware is written against.
TEST(KeyTable, AgreesWithTheReadmeMatrix) {
    const std::string readme = ReadFile(KV_SOURCE_DIR "/calcrest_t2/README.md");
    const std::regex row(R"(\| (\d) \| (\d) \| (\w+) \| ([^|]+) \| ([^|]+) \| ([^|]+) \|)");
    std::map<std::string, std::smatch> documented;
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), row);
         it != std::sregex_iterator(); ++it) {
        // The matches point into readme, which must therefore stay alive and unchanged while they
        // are used.
        documented[(*it)[3]] = *it;
    }
    ASSERT_EQ(documented.size(), std::size(kKeys));
    for (const auto& key : kKeys) {
        SCOPED_TRACE(key.name);
        ASSERT_EQ(documented.count(key.name), 1u);
        const std::smatch& m = documented[key.name];
        EXPECT_EQ(std::stoi(m[1]), key.row);
        EXPECT_EQ(std::stoi(m[2]), key.col);
        EXPECT_EQ(m[4].str(), OrDash(key.main));
        EXPECT_EQ(m[5].str(), OrDash(key.shift));
        EXPECT_EQ(m[6].str(), OrDash(key.alpha));
    }
}

TEST(KeyTable, FirmwareIncludeGivesEveryKeyItsMatrixCode) {
    const std::string inc = ReadFile(KV_BIN_DIR "/../generated/firmware/keys.inc");
    ASSERT_FALSE(inc.empty());
    for (const auto& key : kKeys) {
        // The comma after the name keeps a key from matching a longer name that begins the same
        // way.
        const std::regex equ(std::string(R"(\.equ KEY_)") + key.name + R"(,\s*(\d+))");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(inc, m, equ)) << key.name;
        // Eight codes per row: row 3, column 4 gives 3 * 8 + 4 = 28.
        EXPECT_EQ(std::stoi(m[1]), key.row * 8 + key.col) << key.name;
    }
    std::smatch count;
    ASSERT_TRUE(std::regex_search(inc, count, std::regex(R"(\.equ KEY_COUNT,\s*(\d+))")));
    EXPECT_EQ(std::stoi(count[1]), static_cast<int>(std::size(kKeys)));
}

}  // namespace

}  // namespace kv::calcrest
