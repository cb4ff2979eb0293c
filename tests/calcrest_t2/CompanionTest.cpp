/*
 * Checks that the companion library's answers about its face fit together: the sizes, the
 * display's place, the bitmap, the colours and the key records. The tests ask through
 * kv::emu::companion and compare one answer with another, so a redrawn face passes as long as its
 * parts still agree. FaceBox and Keys ask the library anew at each call, which lets a test ask
 * twice and see that nothing changed. The key ids are also checked as matrix positions, one bit
 * for the column and one for the row.
 */
#include <algorithm>
#include <bit>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "tests/calcrest_t2/LoadedCompanion.h"

namespace kv::calcrest {

namespace {

using Face = LoadedCompanion;

struct Box {
    int32_t x, y, w, h;
};

Box FaceBox() {
    Box b{0, 0, 0, 0};
    kv::emu::companion::GetSkinSize(b.w, b.h);
    return b;
}

std::vector<KeyRecord> Keys() {
    std::vector<KeyRecord> keys;
    for (int32_t i = 0; i < kv::emu::companion::GetKeyCount(); ++i)
        keys.push_back(kv::emu::companion::GetKeyRecord(i));
    return keys;
}

TEST_F(Face, SizesArePositiveAndTheDisplayLiesInTheTopPart) {
    const Box face = FaceBox();
    ASSERT_GT(face.w, 0);
    ASSERT_GT(face.h, 0);
    // Asked a second time because callers may fetch the size whenever they need it and must get
    // the same answer.
    const Box again = FaceBox();
    EXPECT_EQ(again.w, face.w);
    EXPECT_EQ(again.h, face.h);

    int32_t lx = 0, ly = 0, ix = 0, iy = 0;
    kv::emu::companion::GetLcdPosition(lx, ly);
    kv::emu::companion::GetIndicatorPosition(ix, iy);
    const int32_t top = kv::emu::companion::GetSkinTopHeight();
    // 192 x 63 dots at two pixels per dot, the 16-pixel strip just above.
    EXPECT_GE(lx, 0);
    EXPECT_LE(lx + 384, face.w);
    EXPECT_LE(ly + 126, top);
    EXPECT_EQ(ix, lx);
    EXPECT_LE(iy + 16, ly);
    // The strip may end at most four pixels above the matrix: with ly = 60, iy must lie between 40
    // and 44.
    EXPECT_GE(iy + 16, ly - 4);
    EXPECT_GT(top, 0);
    EXPECT_LT(top, face.h);
}

TEST_F(Face, EveryBitmapIsANewCopyOfTheFaceSize) {
    const Box face = FaceBox();
    emu::companion::Skin first = kv::emu::companion::LoadSkinBitmap();
    emu::companion::Skin second = kv::emu::companion::LoadSkinBitmap();
    ASSERT_TRUE(first.pixels && second.pixels);
    EXPECT_NE(first.pixels.get(), second.pixels.get());
    for (const emu::companion::Skin* skin : {&first, &second}) {
        EXPECT_EQ(skin->width, face.w);
        EXPECT_EQ(skin->height, face.h);
        // Four bytes per pixel and no padding between rows; PixelAt relies on this when it steps
        // from row to row by the width alone.
        EXPECT_EQ(skin->stride, face.w * 4);
    }
    const std::size_t bytes =
        static_cast<std::size_t>(face.h) * static_cast<std::size_t>(first.stride);
    EXPECT_EQ(std::memcmp(first.pixels.get(), second.pixels.get(), bytes), 0);
    // A caller that spoils its copy does not spoil the next one.
    std::memset(first.pixels.get(), 0, bytes);
    // Compared with the second copy, since the first is all zeros by now.
    emu::companion::Skin third = kv::emu::companion::LoadSkinBitmap();
    EXPECT_EQ(std::memcmp(third.pixels.get(), second.pixels.get(), bytes), 0);
}

uint32_t PixelAt(const emu::companion::Skin& skin, int32_t x, int32_t y) {
    return skin.pixels.get()[static_cast<std::size_t>(y) * static_cast<std::size_t>(skin.width) +
                             static_cast<std::size_t>(x)];
}

// The host paints the dot matrix and the strip in the LCD colour over the
// face, so the painted face must have that colour there, and its rim the
// colour of the window's border strips.
TEST_F(Face, PictureAgreesWithTheDisplayAndTheBorder) {
    if (!KV_FACE_EMBEDDED) GTEST_SKIP() << "built without the face painter";
    const emu::companion::Skin skin = kv::emu::companion::LoadSkinBitmap();
    ASSERT_TRUE(skin.pixels);
    int32_t lx = 0, ly = 0, ix = 0, iy = 0;
    kv::emu::companion::GetLcdPosition(lx, ly);
    kv::emu::companion::GetIndicatorPosition(ix, iy);
    const uint32_t lcd = 0xFFD6E3D6u;  // RGB(214, 227, 214)
    // The first and last pixel of the 384 x 126 matrix and of the 384 x 16 strip, hence 383, 125
    // and 15, and one point inside the matrix.
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{
             {lx, ly}, {lx + 383, ly + 125}, {lx + 200, ly + 60}, {ix, iy}, {ix + 383, iy + 15}}) {
        EXPECT_EQ(PixelAt(skin, x, y), lcd) << x << "," << y;
    }
    const COLORREF border = kv::emu::companion::GetBorderColor();
    // A COLORREF holds red in its low byte, a pixel holds blue there: red and blue change places
    // and the alpha byte is set. 0x00332211 becomes 0xFF112233.
    const uint32_t rim =
        0xFF000000u | ((border & 0xFF) << 16) | (border & 0xFF00) | ((border >> 16) & 0xFF);
    EXPECT_EQ(PixelAt(skin, skin.width - 1, skin.height - 1), rim);
    EXPECT_NE(kv::emu::companion::GetPressColor(), border);
}

TEST_F(Face, KeysLieBelowTheTopPartInsideTheFaceWithoutOverlap) {
    const Box face = FaceBox();
    const int32_t top = kv::emu::companion::GetSkinTopHeight();
    const std::vector<KeyRecord> keys = Keys();
    // Without this an empty key list would pass the loop below unchecked.
    ASSERT_GT(keys.size(), 40u);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeyRecord& k = keys[i];
        SCOPED_TRACE(testing::Message() << "key " << i);
        EXPECT_GT(k.width, 0);
        EXPECT_GT(k.height, 0);
        // The pressed outline reaches two pixels out: three pixels of clearance.
        EXPECT_GE(k.y, top + 3);
        EXPECT_GE(k.x, 3);
        EXPECT_LE(k.x + k.width + 3, face.w);
        EXPECT_LE(k.y + k.height + 3, face.h);
        // Starting at i + 1 compares each pair once and no key with itself.
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            const KeyRecord& o = keys[j];
            // Hit rectangles include the column x + width and the row y + height.
            const bool apart = k.x + k.width < o.x || o.x + o.width < k.x || k.y + k.height < o.y ||
                               o.y + o.height < k.y;
            // A key at x = 10 with width 20 still answers at column 30, so a neighbour in the same
            // row must start at 31 or later.
            EXPECT_TRUE(apart) << "overlaps key " << j;
        }
    }
}

TEST_F(Face, RecordsAreStableAndIdsAreOneBitEachAndUnique) {
    const std::vector<KeyRecord> keys = Keys();
    std::set<std::pair<int32_t, int32_t>> ids;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const KeyRecord again = kv::emu::companion::GetKeyRecord(static_cast<int32_t>(i));
        // Compares whole records byte by byte, so position and size must repeat as well as the
        // ids.
        EXPECT_EQ(std::memcmp(&again, &keys[i], sizeof again), 0);
        EXPECT_EQ(std::popcount(static_cast<uint32_t>(keys[i].id0)), 1);
        EXPECT_EQ(std::popcount(static_cast<uint32_t>(keys[i].id1)), 1);
        // Together with the single bit this leaves the values 0x01 to 0x80, so the bit number is a
        // column or row from 0 to 7.
        EXPECT_LE(std::max(keys[i].id0, keys[i].id1), 0x80);  // the firmware reads one byte of each
        // Only the pair must be unique: keys in one column share id0, and keys in one row share
        // id1.
        EXPECT_TRUE(ids.insert({keys[i].id0, keys[i].id1}).second) << "key " << i;
    }
    // The key count is the first index past the end, as the indexes start at 0.
    for (const int32_t outside : {-1, kv::emu::companion::GetKeyCount(), 1000}) {
        const KeyRecord none = kv::emu::companion::GetKeyRecord(outside);
        EXPECT_EQ(none.id0, -1);
        EXPECT_EQ(none.id1, -1);
    }
}

TEST_F(Face, OnlyOnResetsAndOnlyAcBreaks) {
    int resets = 0, breaks = 0;
    // Runs over all keys and counts the matches, so a second key that also reset or broke would
    // show in the totals, even if its ids were right.
    for (const KeyRecord& k : Keys()) {
        if (kv::emu::companion::IsResetKey(k.id0, k.id1)) {
            ++resets;
            EXPECT_EQ(k.id0, 0x80);  // ON: row 0, column 7
            EXPECT_EQ(k.id1, 0x01);
        }
        if (kv::emu::companion::IsBreakKey(k.id0, k.id1)) {
            ++breaks;
            EXPECT_EQ(k.id0, 0x10);  // AC: row 3, column 4
            EXPECT_EQ(k.id1, 0x08);
        }
    }
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(breaks, 1);
    // The ids of a record outside the table. In -1 every bit is set, so a test that only masked
    // out the key's own bits would wrongly accept it.
    EXPECT_FALSE(kv::emu::companion::IsResetKey(-1, -1));
    EXPECT_FALSE(kv::emu::companion::IsBreakKey(-1, -1));
}

}  // namespace

}  // namespace kv::calcrest
