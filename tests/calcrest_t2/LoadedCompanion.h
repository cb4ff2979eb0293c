// Tests that go through the program's loader load the freshly built library.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "emu/companion/Companion.h"

namespace kv::calcrest {

class LoadedCompanion : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(emu::companion::Load(KV_BIN_DIR "/libCALCREST_T2.so", error)) << error;
    }
};

}  // namespace kv::calcrest
