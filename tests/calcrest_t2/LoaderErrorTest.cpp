/*
 * Opens shared libraries through CompanionLibrary::Open and checks both outcomes: a null result
 * with an error that holds the path and the particular fault, or a usable library with the error
 * left empty. The failing libraries are rows of a table run through one parameterized body, so
 * another fault needs another row and no new code. The successful case also calls one resolved
 * function, to show that it can really be reached.
 */
#include <gtest/gtest.h>

#include "emu/companion/CompanionLibrary.h"

namespace kv::calcrest {

namespace {

struct BrokenLibrary {
    const char* path;
    const char* messagePart;  // the error must name what is wrong
};

class LoaderError : public testing::TestWithParam<BrokenLibrary> {};

TEST_P(LoaderError, NamesTheLibraryAndTheFault) {
    std::string error;
    EXPECT_EQ(emu::companion::CompanionLibrary::Open(GetParam().path, error), nullptr);
    EXPECT_NE(error.find(GetParam().path), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().messagePart), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Companion, LoaderError,
                         testing::Values(BrokenLibrary{KV_BIN_DIR "/no-such-libCALCREST_T2.so",
                                                       "cannot load"},
                                         BrokenLibrary{FAKE_NOENTRY, "CalcrestT2_Ordinals"},
                                         BrokenLibrary{FAKE_GAP, "ordinal 9 (GetKeyRecord)"}));

TEST(Loader, ResolvesEveryOrdinalOfTheRealLibrary) {
    std::string error;
    const auto library =
        emu::companion::CompanionLibrary::Open(KV_BIN_DIR "/libCALCREST_T2.so", error);
    // Stops the test here on failure, because the call through library below would dereference
    // null.
    ASSERT_NE(library, nullptr) << error;
    EXPECT_TRUE(error.empty());
    // The zeros make the call prove itself: a function that wrote nothing would leave them and
    // fail both checks.
    int32_t width = 0, height = 0;
    library->ordinals().getSkinSize(&width, &height);
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}

}  // namespace

}  // namespace kv::calcrest
