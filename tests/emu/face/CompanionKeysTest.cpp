/*
 * Checks the key source against the real companion library: its skin against the raw pixels, and
 * its key table through the keyboard's lookups by point and by id.
 */
#include <gtest/gtest.h>

#include "emu/companion/Companion.h"
#include "emu/face/CompanionKeySource.h"
#include "emu/face/Keyboard.h"

namespace kv::emu::face {
namespace {

class CompanionKeysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        // Runs before each test; a failed load is fatal here, so the test body, which calls into
        // the library, is skipped.
        ASSERT_TRUE(emu::companion::Load(std::string(KV_BIN_DIR) + "/libCALCREST_T2.so", error))
            << error;
    }
};

TEST_F(CompanionKeysTest, SkinArrivesAsAnImageOfTheLibrarysSize) {
    int32_t width = 0, height = 0;
    emu::companion::GetSkinSize(width, height);
    const QImage skin = CompanionKeySource().LoadSkinBitmap();
    ASSERT_FALSE(skin.isNull());
    EXPECT_EQ(skin.size(), QSize(width, height));
    // The stride is in bytes and a pixel takes four, so stride / 4 is the step from one row to the
    // next.
    const emu::companion::Skin raw = emu::companion::LoadSkinBitmap();
    EXPECT_EQ(skin.pixel(width / 2, height / 2),
              raw.pixels.get()[(height / 2) * (raw.stride / 4) + width / 2]);
}

// Every key of the real face is found at its centre and by its KeyId: no key
// hides behind an earlier one in the table.
TEST_F(CompanionKeysTest, EveryKeyIsFoundAtItsCentreAndById) {
    Keyboard keyboard(CompanionKeySource());
    // At scale 1.0 the records' skin pixels serve as lookup points without conversion.
    keyboard.SetScale(1.0, 1.0);
    const int32_t count = CompanionKeySource().GetKeyCount();
    ASSERT_GT(count, 0);
    for (int32_t i = 0; i < count; ++i) {
        const KeyRecord key = CompanionKeySource().GetKeyRecord(i);
        KeyRecord found{};
        const POINT centre{key.x + key.width / 2, key.y + key.height / 2};
        ASSERT_TRUE(keyboard.FindKey(kFindByPoint, found, centre, {})) << i;
        EXPECT_EQ(found.id0, key.id0) << i;
        EXPECT_EQ(found.id1, key.id1) << i;
        ASSERT_TRUE(keyboard.FindKey(kFindById, found, {}, {key.id0, key.id1})) << i;
        EXPECT_EQ(found.x, key.x) << i;
    }
}

}  // namespace
}  // namespace kv::emu::face
