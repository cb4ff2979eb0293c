// A test fixture: the firmware machine from a cold start on blank RAM, at its
// first key wait.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/firmware_calc/FirmwareMachine.h"
#include "tests/firmware_calc/KeyLines.h"

namespace kv::firmware {

template <class Base = ::testing::Test>
class StartedMachine : public Base {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m.ok()) << "firmware image or keys.inc missing";
        m.Reset(true);
        ASSERT_TRUE(m.RunToKeyWait());
    }

    // Presses the keys of `line` in turn, each run to the next key wait
    // within `budget` instructions.
    void Type(const std::string& line, uint64_t budget = FirmwareMachine::kDefaultBudget) {
        for (const std::string& key : SplitKeys(line)) ASSERT_TRUE(m.Press(key, budget)) << key;
    }

    FirmwareMachine m;
};

}  // namespace kv::firmware
