/*
 * Pins down how typed words become keys. FindKey takes one word, as a name, label or alias, and
 * yields the key's canonical name and its two id bytes, or nothing. ParseKeys splits a whole list
 * into such keys and hands the words it can't resolve to the caller's vector.
 */
#include <gtest/gtest.h>

#include "tools/calc-run/KeyNames.h"

namespace kv::tools::calc_run {

namespace {

TEST(KeyNames, NamesLabelsAndAliases) {
    struct Case {
        const char* word;
        const char* name;
        int id0, id1;
    };
    const Case cases[] = {
        {"D1", "D1", 0x01, 0x20}, {"d1", "D1", 0x01, 0x20},        {"1", "D1", 0x01, 0x20},
        {"+", "ADD", 0x08, 0x20}, {"=", "EQ", 0x10, 0x40},         {"SHIFT", "SHIFT", 0x01, 0x01},
        {"on", "ON", 0x80, 0x01}, {"AC", "AC", 0x10, 0x08},        {"-", "SUB", 0x10, 0x20},
        {"*", "MUL", 0x08, 0x10}, {"\xC3\xB7", "DIV", 0x10, 0x10},  // ÷
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        auto key = FindKey(c.word);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->name, c.name);
        EXPECT_EQ(key->id0, c.id0);
        EXPECT_EQ(key->id1, c.id1);
    }
    for (const char* word : {"", "D10", "PLUS", "ee"}) {
        EXPECT_FALSE(FindKey(word).has_value()) << word;
    }
}

TEST(KeyNames, ParseListsUnknownWordsInOrder) {
    std::vector<std::string> unknown;
    // Spaces, tabs and newlines all separate words, and an unknown word doesn't end the parse: the
    // 3 after nope still comes out as D3.
    auto keys = ParseKeys("  1 +\t2\n=  nope 3 what", unknown);
    std::vector<std::string> names;
    for (const auto& k : keys) names.push_back(k.name);
    EXPECT_EQ(names, (std::vector<std::string>{"D1", "ADD", "D2", "EQ", "D3"}));
    EXPECT_EQ(unknown, (std::vector<std::string>{"nope", "what"}));
}

}  // namespace

namespace {

TEST(KeyNames, BusyPrefixMarksAKeyForTheBusyDisplay) {
    std::vector<std::string> unknown;
    // The prefix marks one key only, so the AC after busy:= is unmarked. A rejected word is
    // reported with its prefix.
    auto keys = ParseKeys("= busy:AC busy:= AC busy: busy:nope", unknown);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_FALSE(keys[0].atBusy);
    EXPECT_TRUE(keys[1].atBusy);
    EXPECT_EQ(keys[1].name, "AC");
    EXPECT_TRUE(keys[2].atBusy);
    EXPECT_EQ(keys[2].name, "EQ");
    EXPECT_FALSE(keys[3].atBusy);
    EXPECT_EQ(unknown, (std::vector<std::string>{"busy:", "busy:nope"}));
}

}  // namespace

}  // namespace kv::tools::calc_run
