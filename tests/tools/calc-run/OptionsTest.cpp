/*
 * Checks that a command line is turned into options or refused with a message. The key text
 * gathered by ParseOptions is passed on to ParseKeys, so one test covers the path from arguments
 * and key file to the final key list.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tools/calc-run/KeyNames.h"
#include "tools/calc-run/Options.h"

namespace kv::tools::calc_run {

namespace {

std::optional<Options> Parse(std::vector<std::string> args, std::string* error = nullptr) {
    // ParseOptions needs somewhere to put its message even when the caller passes no error
    // pointer.
    std::string message;
    auto options = ParseOptions(args, message);
    if (error) *error = message;
    return options;
}

TEST(Options, KeysFromTextAndFileInOrder) {
    std::string path = ::testing::TempDir() + "calc_run_keys.txt";
    {
        // The inner block closes the file, so its text is flushed before ParseOptions reads it.
        std::ofstream file(path);
        file << "2 # the second\n+ 3\n";
    }
    auto options = Parse({"--keys", "1 +", "--keys-file", path, "--fast", "--timeout", "5"});
    ASSERT_TRUE(options);
    std::vector<std::string> unknown;
    auto keys = ParseKeys(options->keys, unknown);
    // Two keys come from --keys and three from the file; the text after # yields neither keys nor
    // unknown words.
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[2].name, "D2");
    EXPECT_EQ(keys[4].name, "D3");
    EXPECT_TRUE(unknown.empty());
    EXPECT_TRUE(options->fast);
    EXPECT_EQ(options->timeoutMs, 5000);
    std::remove(path.c_str());
}

TEST(Options, WrongCommandLinesAreRefused) {
    const std::vector<std::vector<std::string>> wrong = {
        {"--keys"},
        {"--bogus"},
        {"--timeout", "0"},
        {"--timeout", "5s"},
        {"--keys-file", "/nonexistent/k"},
        {"--qr-png"},
        {"--qr-png", ""},
    };
    for (const auto& args : wrong) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(Options, QrPictureFile) {
    auto options = Parse({"--keys", "SHIFT ANS", "--qr-png", "code.png", "--text"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->qrPng, "code.png");
    EXPECT_TRUE(Parse({})->qrPng.empty());
}

}  // namespace

}  // namespace kv::tools::calc_run
