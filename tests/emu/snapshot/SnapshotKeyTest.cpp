// Each step of making the snapshot's key, failing in turn: LAST_ER names the
// step by its stage code, with the crypto library's reason beside it.
#include <gtest/gtest.h>

#include "emu/snapshot/SnapshotKey.h"
#include "platform/settings/MemoryHostSettings.h"
#include "tests/emu/snapshot/FailingCrypto.h"

namespace kv::emu::snapshot {
namespace {

using platform::crypto::test::CryptoStep;

// Each stage code leaves its low twelve bits clear, so the reason fits beneath it and the OR loses
// nothing: OpenContext must give 0x11000 | 0x0AB = 0x110AB. HashData and FinishHash share stage
// 0x13000, so the code alone does not tell those two apart.
TEST(SnapshotKey, AFailingStepRecordsItsStageAndTheReason) {
    constexpr uint32_t kReason = 0x0AB;
    const struct {
        platform::crypto::test::CryptoStep step;
        int32_t stage;
    } cases[] = {
        {platform::crypto::test::CryptoStep::OpenContext, 0x11000},
        {platform::crypto::test::CryptoStep::CreateHash, 0x12000},
        {platform::crypto::test::CryptoStep::HashData, 0x13000},
        {platform::crypto::test::CryptoStep::FinishHash, 0x13000},
        {platform::crypto::test::CryptoStep::CreateRc4, 0x14000},
    };
    for (const auto& c : cases) {
        platform::crypto::test::FailCryptoAt(c.step, kReason);
        // Fresh settings for each row, so an error recorded by an earlier step cannot satisfy a
        // later one.
        platform::settings::MemoryHostSettings settings;
        EXPECT_EQ(AcquireSnapshotKey("TulipCat", settings), nullptr);
        // ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(settings.LastError().has_value()) << "stage " << std::hex << c.stage;
        EXPECT_EQ(*settings.LastError(), c.stage | static_cast<int32_t>(kReason))
            << "want stage " << std::hex << c.stage << ", got " << *settings.LastError();
    }
    platform::crypto::test::FailCryptoAt(platform::crypto::test::CryptoStep::None, 0);
}

TEST(SnapshotKey, WhenEveryStepWorksThereIsACipherAndNoError) {
    // Set here as well, because a failed ASSERT in the test above returns before that test's own
    // reset.
    platform::crypto::test::FailCryptoAt(platform::crypto::test::CryptoStep::None, 0);
    platform::settings::MemoryHostSettings settings;
    EXPECT_NE(AcquireSnapshotKey("TulipCat", settings), nullptr);
    EXPECT_FALSE(settings.LastError().has_value());
}

}  // namespace
}  // namespace kv::emu::snapshot
