// The pop-up display on its own, with a plain widget as its main window: its
// size, the picture it is handed and keeps, its keys and what it stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <array>
#include <memory>
#include <vector>

#include "emu/display/DisplayManager.h"
#include "emu/lcd/IndicatorTable.h"
#include "emu/lcd/LcdLayout.h"
#include "tests/support/ToolWindowTest.h"
#include "ui/popup/DisplayDialog.h"
#include "ui/settings/ProfileSettings.h"

namespace kv::ui::popup {

namespace {

using tests::support::SettleFrame;
using Vram = std::array<uint8_t, emu::lcd::kLcdVramSize>;

// Every other dot of the first dot row lit, and an indicator.
Vram Picture() {
    Vram vram{};
    for (int b = 0; b < emu::lcd::kLcdShownRowBytes; ++b) vram[32 + b] = 0xAA;
    vram[0] = 0x01;
    return vram;
}

// The display area as the pop-up display must show it at scale 1: the
// display drawn by the display drawing itself on its background.
QImage Expected(const Vram& vram, int blank) {
    emu::display::DisplayManager view(true);
    QImage image(194, 73, QImage::Format_RGB32);
    image.fill(QColor(QRgb(emu::lcd::kLcdBackground)));
    view.DrawLcd(&image, vram.data(), blank);
    return image;
}

QImage DisplayArea(DisplayDialog& popup) {
    return popup
        .grab(QRect(0, popup.GetTopOffset(), popup.width(), popup.height() - popup.GetTopOffset()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Runs the event loop until `done` holds; false when it did not within 5 s.
template <class Done>
bool WaitFor(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 5000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

struct PopupTest : tests::support::ToolWindowTest<DisplayDialog> {
    DisplayDialog& Open() {
        window = std::make_unique<DisplayDialog>(Owner(), true);
        window->Create();
        window->PlaceAndShow();
        return *window;
    }
};

TEST_F(PopupTest, FirstOpensAtOnePixelADotBesideTheMainWindow) {
    DisplayDialog& popup = Open();
    const QRect mainFrame = main.frameGeometry();
    EXPECT_EQ(popup.frameGeometry().topLeft(), QPoint(mainFrame.right() + 2, mainFrame.top()));
    EXPECT_EQ(popup.size(), QSize(194, 73 + popup.GetTopOffset()));
    EXPECT_EQ(popup.GetScaleX(), 1.0);
    EXPECT_EQ(popup.minimumSize(), popup.size());
}

TEST_F(PopupTest, ShowsTheLastPictureItWasGivenWhateverRepaintsIt) {
    DisplayDialog& popup = Open();
    const Vram vram = Picture();
    popup.RefreshLcd(vram.data(), 0);
    EXPECT_EQ(DisplayArea(popup), Expected(vram, 0));
    // Uncovered, or repainted for any other reason: still the picture.
    popup.repaint();
    EXPECT_EQ(DisplayArea(popup), Expected(vram, 0));
    // The busy display: indicators only.
    popup.RefreshLcd(vram.data(), 1);
    EXPECT_EQ(DisplayArea(popup), Expected(vram, 1));
}

TEST_F(PopupTest, ADragShowsTheBackgroundAndItsEndTheLatestPictureFittedToTheFrame) {
    DisplayDialog& popup = Open();
    popup.RefreshLcd(Vram{}.data(), 0);
    // The user drags a corner: the tighter way sets the scale.
    popup.resize(2 * 194, 2 * 73 + popup.GetTopOffset() + 9);
    ASSERT_EQ(popup.Sizing, 1);
    const Vram vram = Picture();
    popup.RefreshLcd(vram.data(), 0);
    const QImage during = DisplayArea(popup);
    EXPECT_EQ(during.pixel(5, 30), QRgb(0xFF000000u | emu::lcd::kLcdBackground));
    EXPECT_EQ(during.pixel(2, 40), during.pixel(3, 40));  // no dots drawn

    SettleFrame();
    EXPECT_EQ(popup.Sizing, 0);
    EXPECT_EQ(popup.GetScaleX(), 2.0);
    EXPECT_EQ(popup.GetScaleY(), 2.0);
    EXPECT_EQ(popup.size(), QSize(388, 146 + popup.GetTopOffset()));
    emu::display::DisplayManager view(true);
    view.FitToSize(388, 146, true);
    QImage expected(388, 146, QImage::Format_RGB32);
    expected.fill(QColor(QRgb(emu::lcd::kLcdBackground)));
    view.DrawLcd(&expected, vram.data(), 0);
    EXPECT_EQ(DisplayArea(popup), expected);
}

// Dragged to these sizes, the display used to come back a pixel apart, or
// in a window a pixel smaller, when the window was opened again: the scale
// was fitted anew from the window each way.
TEST_F(PopupTest, OpenedAgainAfterADragTheDisplayIsDrawnPixelForPixelAsBefore) {
    const QSize drawingAreas[] = {{213, 83}, {351, 137}, {496, 190}, {260, 98}, {700, 300}};
    const Vram vram = Picture();
    for (const QSize area : drawingAreas) {
        SCOPED_TRACE(testing::Message() << area.width() << " x " << area.height());
        DisplayDialog& popup = Open();
        popup.RefreshLcd(vram.data(), 0);
        popup.resize(area.width(), area.height() + popup.GetTopOffset());
        ASSERT_EQ(popup.Sizing, 1);
        ASSERT_TRUE(WaitFor([&] { return popup.Sizing == 0; }));
        const QRect before = popup.geometry();
        const QImage drawn = DisplayArea(popup);
        window.reset();
        DisplayDialog& again = Open();
        again.RefreshLcd(vram.data(), 0);
        EXPECT_EQ(again.geometry(), before);
        EXPECT_EQ(DisplayArea(again), drawn);
        window.reset();
    }
}

TEST_F(PopupTest, KeysGoToTheMainWindowButAltKeysStayWithTheWindowManager) {
    DisplayDialog& popup = Open();
    QTest::keyClick(&popup, Qt::Key_5);
    QTest::keyClick(&popup, Qt::Key_Escape);
    QTest::keyClick(&popup, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(main.keys, (std::vector<int>{Qt::Key_5, Qt::Key_Escape}));
    EXPECT_TRUE(popup.isVisible());
}

TEST_F(PopupTest, TheCloseBoxTellsTheMainWindowAndTheRectangleIsKeptForNextTime) {
    DisplayDialog& popup = Open();
    popup.close();
    EXPECT_TRUE(popup.ClosedByUser());
    ASSERT_TRUE(notices.WaitForCount(1, 5000));
    EXPECT_EQ(notices.Received().front().id, platform::messages::WM_EMU_POPUP_CLOSED);

    const QRect before(QPoint(300, 200), QSize(194 * 2, 73 * 2 + popup.GetTopOffset()));
    popup.setGeometry(before);
    popup.show();
    SettleFrame();
    ASSERT_EQ(popup.geometry(), before);
    const QRect frame = popup.frameGeometry();
    window.reset();
    EXPECT_EQ(ui::settings::ProfileSettings(profile, false).ReadRect(ui::settings::SETTING_DISPPOS),
              (RECT{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1}));
    DisplayDialog& again = Open();
    EXPECT_EQ(again.geometry(), before);
    EXPECT_EQ(again.GetScaleX(), 2.0);
}

}  // namespace

}  // namespace kv::ui::popup
