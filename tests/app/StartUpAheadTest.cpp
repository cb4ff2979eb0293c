// The start-up work done on threads ahead of the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "app/StartUpAhead.h"
#include "emu/snapshot/SnapshotCipher.h"
#include "emu/snapshot/SnapshotKey.h"
#include "platform/settings/MemoryHostSettings.h"
#include "tests/emu/host/FakeSimulator.h"

namespace kv::app {

namespace {

using kv::platform::settings::MemoryHostSettings;

// The first bytes of the keystream a cipher gives.
std::vector<uint8_t> Keystream(kv::emu::snapshot::SnapshotCipher& cipher) {
    std::vector<uint8_t> bytes(32, 0);
    EXPECT_TRUE(cipher.Transform(bytes));
    return bytes;
}

std::vector<uint8_t> KeystreamOf(const std::string& password) {
    MemoryHostSettings settings;
    auto cipher = kv::emu::snapshot::AcquireSnapshotKey(password, settings);
    EXPECT_NE(cipher, nullptr);
    return cipher ? Keystream(*cipher) : std::vector<uint8_t>{};
}

TEST(StartUpAhead, PreparesTheSimulatorWithoutStartingIt) {
    emu::host::fake::FakeSimulator sim;
    StartUpAhead ahead(sim.Bindings());
    ahead.WaitForSimulator();
    const std::vector<std::string> log = sim.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "Load10"), 1);
    for (const char* call : {"SetCallbackFunc", "SimReset", "SimStart"})
        EXPECT_EQ(std::count(log.begin(), log.end(), call), 0) << call;
    ahead.WaitForSimulator();  // a second wait returns at once
}

// The restore takes the key made ahead; every later operation (the save at
// the end) makes its own from the pass phrase the settings hold then.
TEST(StartUpAhead, TheKeyMadeAheadServesOnceThenTheSettingsPassPhrase) {
    emu::host::fake::FakeSimulator sim;
    StartUpAhead ahead(sim.Bindings());
    ahead.StartSnapshotKey("first phrase");
    MemoryHostSettings settings;
    settings.SetSnapshotPassword("later phrase");

    auto restore = ahead.TakeSnapshotKey(settings);
    auto save = ahead.TakeSnapshotKey(settings);

    ASSERT_NE(restore, nullptr);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(Keystream(*restore), KeystreamOf("first phrase"));
    EXPECT_EQ(Keystream(*save), KeystreamOf("later phrase"));
    EXPECT_FALSE(settings.LastError().has_value());
}

TEST(StartUpAhead, WithoutAKeyAheadTheSettingsPassPhraseServes) {
    emu::host::fake::FakeSimulator sim;
    StartUpAhead ahead(sim.Bindings());
    MemoryHostSettings settings;
    auto cipher = ahead.TakeSnapshotKey(settings);
    ASSERT_NE(cipher, nullptr);
    EXPECT_EQ(Keystream(*cipher),
              KeystreamOf(std::string(kv::platform::settings::kDefaultSnapshotPassword)));
}

}  // namespace

}  // namespace kv::app
