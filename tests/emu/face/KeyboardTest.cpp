#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "emu/display/ViewWindow.h"
#include "emu/face/Keyboard.h"
#include "tests/support/FakeFaceLayout.h"

namespace kv::emu::face {
namespace {

const QColor kTopColour(200, 30, 30);
const QColor kLowerColour(30, 30, 200);
const QColor kBackground(255, 255, 255);
constexpr COLORREF kPressColorRef = 0x0000FF00;  // green
const QColor kPressColour(0, 255, 0);

// Skin 40 x 60: rows 0-19 the display area (red), the rest the keys (blue).
constexpr tests::support::FaceNumbers kFace{.width = 40,
                                            .height = 60,
                                            .lcdX = 2,
                                            .lcdY = 2,
                                            .indicatorX = 2,
                                            .indicatorY = 0,
                                            .topHeight = 20};

class FakeKeys final : public KeySource {
  public:
    int32_t GetKeyCount() const override { return static_cast<int32_t>(records.size()); }
    KeyRecord GetKeyRecord(int32_t i) const override { return records[static_cast<size_t>(i)]; }
    QImage LoadSkinBitmap() const override {
        ++skinLoads;
        if (!hasSkin) return {};
        QImage skin(40, 60, QImage::Format_RGB32);
        skin.fill(kLowerColour);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) skin.setPixelColor(x, y, kTopColour);
        return skin;
    }
    COLORREF GetPressColor() const override { return kPressColorRef; }

    std::vector<KeyRecord> records;
    bool hasSkin = true;
    mutable int skinLoads = 0;
};

class FakeWindow final : public emu::display::ViewWindow {
  public:
    QImage* ClientImage() override { return &image; }
    void ClientImageChanged() override { ++changes; }

    QImage image{100, 140, QImage::Format_RGB32};
    int changes = 0;
};

class KeyboardTest : public ::testing::Test {
  protected:
    KeyboardTest() {
        keys.records = {
            {1, 1, 2, 24, 5, 3},    // A: window columns 4..13 (hit ..14), rows 58..63 (hit ..64)
            {2, 1, 7, 24, 5, 3},    // B: touches A, window columns 14..23
            {4, 1, 18, 38, 4, 4},   // D: overlaps C, listed first
            {8, 1, 20, 40, 10, 8},  // C
        };
        window.image.fill(kBackground);
        keyboard.SetTopOffset(10);
        keyboard.FitToSize(80, 120, true);  // scale 2.0
        keyboard.DrawFace(&window.image, false);
    }
    void Attach() { keyboard.SetOwnerWindow(&window); }
    // The face as a keyboard that has drawn nothing before draws it at
    // `scale`, on the window's background.
    QImage FaceDrawnByAFreshKeyboard(double scale) {
        FakeKeys freshKeys;
        Keyboard fresh{freshKeys, &face};
        fresh.SetTopOffset(10);
        fresh.FitToSize(static_cast<int>(40 * scale), static_cast<int>(60 * scale), true);
        QImage expected(window.image.size(), window.image.format());
        expected.fill(kBackground);
        fresh.DrawFace(&expected, false);
        return expected;
    }
    static POINT P(int x, int y) { return {x, y}; }

    tests::support::FakeFaceLayout face{kFace};
    FakeKeys keys;
    FakeWindow window;
    Keyboard keyboard{keys, &face};
};

TEST_F(KeyboardTest, FindKeyByPointUsesInclusiveEdgesAndFirstMatch) {
    struct Case {
        POINT point;
        int32_t id0;  // 0: no key
    };
    const Case cases[] = {
        {P(4, 58), 1},  {P(13, 63), 1},  // the drawn rectangle
        {P(14, 64), 1},                  // right column and bottom row: still A
        {P(14, 58), 1},                  // A's hit column is B's first: A is earlier
        {P(15, 58), 2}, {P(3, 58), 0},  {P(4, 57), 0},
        {P(4, 65), 0},  {P(40, 90), 4},  // shared by D and C: D comes first
        {P(45, 95), 8},                  // C only
    };
    for (const Case& c : cases) {
        KeyRecord found{-9, -9, -9, -9, -9, -9};
        const bool hit = keyboard.FindKey(kFindByPoint, found, c.point, {});
        EXPECT_EQ(hit, c.id0 != 0) << c.point.x << "," << c.point.y;
        EXPECT_EQ(found.id0, hit ? c.id0 : -9) << c.point.x << "," << c.point.y;
    }
    KeyRecord found{};
    ASSERT_TRUE(keyboard.FindKey(kFindById, found, {}, {8, 1}));
    EXPECT_EQ(found.x, 20);  // unscaled skin pixels
    EXPECT_FALSE(keyboard.FindKey(kFindById, found, {}, {8, 2}));
    EXPECT_FALSE(keyboard.FindKey(3, found, P(4, 58), {1, 1}));
}

TEST_F(KeyboardTest, RectanglesTruncateEachProductOnItsOwn) {
    keys.records = {{1, 1, 3, 0, 3, 3}};
    keyboard.SetTopOffset(0);
    keyboard.SetScale(1.3, 1.3);
    // X = trunc(3.9) = 3 and W = trunc(3.9) = 3: hit columns 3..6, not ..7.
    KeyRecord found{};
    EXPECT_TRUE(keyboard.FindKey(kFindByPoint, found, P(6, 3), {}));
    EXPECT_FALSE(keyboard.FindKey(kFindByPoint, found, P(7, 3), {}));
    keys.records.clear();
    EXPECT_FALSE(keyboard.FindKey(kFindByPoint, found, P(0, 0), {}));
    EXPECT_FALSE(keyboard.PressKey(nullptr, nullptr));
}

// The stepped outline around the drawn rectangle columns 8..17, rows 8..15.
TEST_F(KeyboardTest, OutlinePixelSet) {
    Attach();
    window.image.fill(kBackground);
    keyboard.DrawKeyOutline({8, 8, 17, 15});
    const std::vector<std::string> golden = {
        //          1111111111
        // 01234567890123456789
        "                    ",  // 5
        "          ######    ",  // 6  = T-2
        "        ##########  ",  // 7
        "       ####    #### ",  // 8  = T
        "       ##        ## ",  // 9
        "      ###        ###",  // 10
        "      ##          ##",  // 11
        "      ##          ##",  // 12
        "      ###        ###",  // 13
        "       ##        ## ",  // 14
        "       ####    #### ",  // 15 = B
        "        ##########  ",  // 16
        "          ######    ",  // 17 = B+2
        "                    ",  // 18
    };
    std::vector<std::string> drawn;
    for (int y = 5; y <= 18; ++y) {
        std::string row;
        for (int x = 0; x < 20; ++x)
            row += window.image.pixelColor(x, y) == kPressColour ? '#' : ' ';
        drawn.push_back(row);
    }
    EXPECT_EQ(drawn, golden);
    EXPECT_EQ(window.changes, 1);
}

TEST_F(KeyboardTest, PressInvertsAndOutlinesReleaseRestoresOnlyTheKeys) {
    Attach();
    // Something the display drew over the top part must survive a release.
    window.image.setPixelColor(20, 20, Qt::black);
    const QImage unpressed = window.image;
    const QColor inverted(255 - kLowerColour.red(), 255 - kLowerColour.green(),
                          255 - kLowerColour.blue());

    const POINT onA = P(6, 60);
    ASSERT_TRUE(keyboard.PressKey(&onA, nullptr));
    EXPECT_EQ(keyboard.PressedKey.id0, 1);
    EXPECT_EQ(window.image.pixelColor(6, 60), inverted);
    EXPECT_EQ(window.image.pixelColor(4, 58), kPressColour) << "corner step covers the key";
    EXPECT_EQ(window.image.pixelColor(14, 61), kPressColour) << "right side just outside";

    const QImage pressed = window.image;
    const int changes = window.changes;
    EXPECT_TRUE(keyboard.PressKey(&onA, nullptr)) << "same key again";
    EXPECT_EQ(window.image, pressed);
    EXPECT_EQ(window.changes, changes);

    const POINT miss = P(90, 130);
    EXPECT_FALSE(keyboard.PressKey(&miss, nullptr));
    EXPECT_EQ(keyboard.PressedKey.id0, 1);
    EXPECT_EQ(window.image, pressed);

    const KeyId c{8, 1};
    ASSERT_TRUE(keyboard.PressKey(nullptr, &c)) << "another key, by id";
    EXPECT_EQ(keyboard.PressedKey.id0, 8);
    EXPECT_EQ(window.image.pixelColor(6, 60), kLowerColour) << "A released first";
    EXPECT_EQ(window.image.pixelColor(50, 100), inverted);

    ASSERT_TRUE(keyboard.ReleaseKey());
    EXPECT_EQ(keyboard.PressedKey.id0, -1);
    EXPECT_EQ(window.image, unpressed);
    EXPECT_EQ(window.image.pixelColor(20, 20), QColor(Qt::black));
}

TEST_F(KeyboardTest, ReleaseRules) {
    const POINT onA = P(6, 60);
    ASSERT_TRUE(keyboard.PressKey(&onA, nullptr)) << "found even with no window to draw in";
    EXPECT_FALSE(keyboard.ReleaseKey()) << "no owner window yet";
    EXPECT_EQ(keyboard.PressedKey.id0, 1);

    Attach();
    window.image.setPixelColor(6, 60, Qt::black);  // a mark on the key
    keys.records.erase(keys.records.begin());      // the pressed key left the table
    EXPECT_TRUE(keyboard.ReleaseKey());
    EXPECT_EQ(keyboard.PressedKey.id0, -1);
    EXPECT_EQ(window.image.pixelColor(6, 60), kLowerColour)
        << "the lower face is redrawn all the same";

    const int changes = window.changes;
    EXPECT_TRUE(keyboard.ReleaseKey()) << "nothing pressed";
    EXPECT_EQ(window.changes, changes);
}

TEST_F(KeyboardTest, IsOnPressedKey) {
    Attach();
    EXPECT_FALSE(keyboard.IsOnPressedKey(P(50, 100))) << "nothing pressed";
    const KeyId c{8, 1};
    ASSERT_TRUE(keyboard.PressKey(nullptr, &c));
    EXPECT_TRUE(keyboard.IsOnPressedKey(P(50, 100)));
    EXPECT_TRUE(keyboard.IsOnPressedKey(P(60, 106))) << "inclusive far corner";
    EXPECT_FALSE(keyboard.IsOnPressedKey(P(41, 91))) << "on D, which comes first";
    EXPECT_FALSE(keyboard.IsOnPressedKey(P(61, 100)));
}

TEST_F(KeyboardTest, DrawFaceWholeOrLowerPart) {
    // Content 80 x 120 at TopOffset 10: the top 40 rows are the display area.
    struct Case {
        bool lowerOnly;
        QColor top;
    };
    for (const Case c : {Case{false, kTopColour}, Case{true, kBackground}}) {
        window.image.fill(kBackground);
        keyboard.DrawFace(&window.image, c.lowerOnly);
        EXPECT_EQ(window.image.pixelColor(40, 25), c.top);
        EXPECT_EQ(window.image.pixelColor(40, 100), kLowerColour);
        EXPECT_EQ(window.image.pixelColor(40, 5), kBackground) << "above TopOffset";
        EXPECT_EQ(window.image.pixelColor(90, 100), kBackground) << "right of the content";
        EXPECT_EQ(keyboard.SkinWidth, 40);
        EXPECT_EQ(keyboard.SkinHeight, 60);
    }

    FakeKeys noSkin;
    noSkin.hasSkin = false;
    Keyboard bare{noSkin, &face};
    bare.FitToSize(80, 120, true);
    window.image.fill(kBackground);
    bare.DrawFace(&window.image, false);
    EXPECT_EQ(window.image.pixelColor(40, 100), kBackground) << "no skin: nothing drawn";
}

// The skin is loaded once; releases and redraws, also at another size, draw
// the face as a first drawing at that size does.
// The skin is four times the Normal face: it is loaded for a new size only,
// and let go once stretched; presses, releases and redraws at one size copy
// the face kept for it.
TEST_F(KeyboardTest, TheSkinIsLoadedPerNewSizeAndTheFaceKeptPerSize) {
    Attach();
    const KeyId a{1, 1};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(keyboard.PressKey(nullptr, &a));
        ASSERT_TRUE(keyboard.ReleaseKey());
    }
    const int loadsAtOneSize = keys.skinLoads;
    EXPECT_LE(loadsAtOneSize, 1);
    int loads = loadsAtOneSize;
    for (double scale : {1.25, 2.0, 1.25}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        keyboard.FitToSize(static_cast<int>(40 * scale), static_cast<int>(60 * scale), true);
        for (int redraw = 0; redraw < 2; ++redraw) {
            window.image.fill(kBackground);
            keyboard.DrawFace(&window.image, false);
        }
        EXPECT_EQ(keys.skinLoads, ++loads) << "one load for the new size, none for the redraw";

        EXPECT_EQ(window.image, FaceDrawnByAFreshKeyboard(scale));
    }
}

// The start-up stretches the face on a thread while the window renders its
// menu bar: the drawing after it shows the same face, made once.
TEST_F(KeyboardTest, AFacePreparedAheadIsTheFaceDrawnAndMadeOnce) {
    for (double scale : {1.25, 2.0}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const int loads = keys.skinLoads;
        keyboard.FitToSize(static_cast<int>(40 * scale), static_cast<int>(60 * scale), true);
        keyboard.PrepareFace(window.image.format());
        window.image.fill(kBackground);
        keyboard.DrawFace(&window.image, false);
        keyboard.DrawFace(&window.image, false);
        EXPECT_EQ(keys.skinLoads, loads + 1);

        EXPECT_EQ(window.image, FaceDrawnByAFreshKeyboard(scale));
    }
}

}  // namespace
}  // namespace kv::emu::face
