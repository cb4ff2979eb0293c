// The QR-code window on its own, with a plain widget as its main window:
// what it shows, captures and opens, its zoom commands and what it stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QTest>
#include <array>
#include <memory>

#include "emu/lcd/LcdLayout.h"
#include "tests/support/RecordingUrlOpener.h"
#include "tests/support/ToolWindowTest.h"
#include "ui/commands/CommandIds.h"
#include "ui/qr/QRDialog.h"
#include "ui/qr/QrZoom.h"
#include "ui/settings/ProfileSettings.h"

namespace kv::ui::qr {

namespace {

using tests::support::SettleFrame;
using Vram = std::array<uint8_t, emu::lcd::kLcdVramSize>;

// These kinds choose the picture's side in dots: 58 for the small one and 61 for the large one.
constexpr int32_t kSmall = 3;
constexpr int32_t kLarge = 11;
const char* const kLink = "https://www.example.com/calc?e=1%2B2&r=3&u=D";

// The display memory with picture pixel (0, 0) dark.
Vram TopLeftDot() {
    // The picture starts at row 2 and byte 8 of the display memory, and the highest bit of a byte
    // is its leftmost dot.
    Vram vram{};
    vram[2 * emu::lcd::kLcdRowBytes + 8] = 0x80;
    return vram;
}

// A threshold in place of an exact colour, so the tests hold for any dark and light shades.
bool Black(QRgb pixel) { return qGray(pixel) < 128; }

struct QrWindowTest : tests::support::ToolWindowTest<QRDialog> {
    // Assigning to window builds the new dialog before the old one is destroyed. A dialog writes
    // its zoom and rectangle when it is destroyed, so a test that opens a second one to read them
    // back must reset window first.
    QRDialog& Open(int32_t kind = kLarge, const std::string& link = kLink,
                   const Vram& vram = TopLeftDot()) {
        window = std::make_unique<QRDialog>(Owner());
        window->Create();
        window->SetQrContent(kind, link);
        window->ShowQrPicture(vram.data(), false);
        return *window;
    }

    // The client area that fits the picture; while it opens, the window
    // counts with the large picture, whatever kind comes.
    QSize FittedClient(int side = 0) const {
        // A side of 0 stands for the window's own current side. The zoom is also read at the time
        // of the call, so the expected size follows every change of Zoom. The frame extents are
        // passed as zero to get a client size, and the toolbar's height is added separately.
        const ui::windowing::WindowSize w =
            FittedWindow(side != 0 ? side : window->Side(), window->Zoom, {0, 0});
        return {w.width, w.height + window->ToolBarHeight};
    }
};

TEST_F(QrWindowTest, OpensBesideTheMainWindowAtTheStoredZoomWithThePictureInsideItsMargins) {
    ui::settings::ProfileSettings stored(profile, false);
    stored.QR_ZOOM = 3;
    // Written before Open, since the dialog has to find the zoom in the profile when it opens.
    stored.WriteSetting(ui::settings::SETTING_QR_ZOOM);
    QRDialog& qr = Open(kSmall);
    EXPECT_EQ(qr.Zoom, 3);
    // QRect::right() is the last pixel inside the frame, so + 2 leaves one free pixel between the
    // two windows.
    EXPECT_EQ(qr.frameGeometry().left(), main.frameGeometry().right() + 2);
    EXPECT_EQ(qr.frameGeometry().top(), main.frameGeometry().top());
    EXPECT_EQ(qr.size(), FittedClient(58));

    qr.OnQrNormal();
    // FittedClient uses whatever zoom Normal left behind, so this checks that the window and its
    // zoom agree, not that the size stayed the same.
    EXPECT_EQ(qr.size(), FittedClient(58));

    qr.Zoom = 3;  // as Fit or a resize would leave it
    const QImage shown = qr.grab().toImage();
    const int top = qr.ToolBarHeight + 40;
    // The picture begins after a margin of 40 pixels, and at zoom 3 its first dot covers 40 to 42
    // in both directions. The pixels at 43, at 39 and one row above must be light, so a shift or a
    // block one pixel too large fails.
    EXPECT_TRUE(Black(shown.pixel(40, top)));
    EXPECT_TRUE(Black(shown.pixel(42, top + 2)));
    EXPECT_FALSE(Black(shown.pixel(43, top)));
    EXPECT_FALSE(Black(shown.pixel(39, top)));
    EXPECT_FALSE(Black(shown.pixel(40, top - 1)));
}

TEST_F(QrWindowTest, CaptureCopiesThePictureAloneAtItsZoom) {
    QRDialog& qr = Open(kSmall);
    qr.Zoom = 2;
    qr.Commands().OnCommand(ui::commands::ID_QR_CAPTURE);
    const QImage copied = QGuiApplication::clipboard()->image();
    // 58 dots at zoom 2 make 116 pixels. Any margin or toolbar in the copy would make it larger,
    // and would move the dark block away from (0, 0).
    ASSERT_EQ(copied.size(), QSize(116, 116));
    EXPECT_TRUE(Black(copied.pixel(0, 0)));
    EXPECT_TRUE(Black(copied.pixel(1, 1)));
    EXPECT_FALSE(Black(copied.pixel(2, 0)));
    EXPECT_FALSE(Black(copied.pixel(115, 115)));
}

TEST_F(QrWindowTest, AClickOnThePictureOrAMarginOpensTheLinkTheToolbarDoesNot) {
    tests::support::RecordingUrlOpener opener;
    QRDialog& qr = Open();
    const int top = qr.ToolBarHeight;
    QTest::mouseClick(&qr, Qt::LeftButton, {}, QPoint(60, top + 60));  // the picture
    QTest::mouseClick(&qr, Qt::LeftButton, {}, QPoint(5, top + 5));    // a margin
    QTest::mouseClick(&qr, Qt::LeftButton, {}, QPoint(5, top - 5));    // the toolbar
    // Runs whatever the clicks may have queued before anything is counted, so that an opening
    // caused by the toolbar click would show up as a third one.
    QApplication::processEvents();
    ASSERT_EQ(opener.opened.size(), 2u);
    EXPECT_EQ(opener.opened[0], QUrl(QString::fromLatin1(kLink)));
    EXPECT_EQ(opener.opened[1], QUrl(QString::fromLatin1(kLink)));
    EXPECT_TRUE(opener.messages.isEmpty());
}

// Each link ends in exactly one of two ways: opened once with no message, or refused with one
// message and nothing opened. The table covers the scheme, the host, forbidden characters, the
// decoding of bytes above 0x7F and the length, where the long link has 20 + 2100 = 2120
// characters.
TEST_F(QrWindowTest, OnlyAStrictHttpOrHttpsLinkIsHandedOver) {
    struct Link {
        const char* name;
        // Raw bytes, not UTF-8. When adding a case, mind that a \x escape takes in every hex digit
        // that follows it, so text after one may need a string literal of its own.
        std::string bytes;
        const char16_t* opened;  // null: refused
    } const cases[] = {
        {"https", kLink, u"https://www.example.com/calc?e=1%2B2&r=3&u=D"},
        {"http", "http://example.com/a", u"http://example.com/a"},
        // The product's code page, not Latin-1: byte 0x80 is the euro sign.
        {"code page 0x80", "https://example.com/\x80", u"https://example.com/\u20AC"},
        {"code page 0xE9", "https://example.com/caf\xE9", u"https://example.com/caf\u00E9"},
        {"ftp", "ftp://example.com/a", nullptr},
        {"script", "javascript:alert(1)", nullptr},
        {"local file", "file:///etc/passwd", nullptr},
        {"no host", "https:///calc", nullptr},
        {"option-like", "-https://example.com/", nullptr},
        {"space", "https://example.com/a b", nullptr},
        {"control character", "https://example.com/\x01", nullptr},
        {"C1 control (unassigned byte 0x81)", "https://example.com/\x81", nullptr},
        {"empty", "", nullptr},
        {"too long", "https://example.com/" + std::string(2100, 'a'), nullptr},
    };
    QRDialog& qr = Open();
    for (const Link& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each link starts both counts at zero, while the one window is used
        // throughout and must replace its former link.
        tests::support::RecordingUrlOpener opener;
        qr.SetQrContent(kLarge, c.bytes);
        qr.OpenLink();
        QApplication::processEvents();
        if (c.opened != nullptr) {
            ASSERT_EQ(opener.opened.size(), 1u);
            EXPECT_EQ(opener.opened[0], QUrl(QString::fromUtf16(c.opened)));
            EXPECT_TRUE(opener.messages.isEmpty());
        } else {
            EXPECT_TRUE(opener.opened.empty());
            EXPECT_EQ(opener.messages.size(), 1);
        }
    }
}

TEST_F(QrWindowTest, NormalFitAndAResizeByTheUserEndFittedToTheirZoom) {
    QRDialog& qr = Open();
    qr.Commands().OnCommand(ui::commands::ID_QR_FIT);
    const QRect area = qr.screen()->availableGeometry();
    int dx = 0;
    int dy = 0;
    qr.GetFrameExtents(dx, dy);
    // The work area is passed with exclusive right and bottom edges, hence the + 1 on QRect's
    // inclusive ones. The side is 61 because Open shows the large picture.
    const int fit = ZoomToFitWorkArea(
        {area.left(), area.top(), area.right() + 1, area.bottom() + 1}, {dx, dy}, 61, 1);
    // Without a fit above 1, the later check that Normal returns to zoom 1 would prove nothing.
    EXPECT_GT(fit, 1);
    EXPECT_EQ(qr.Zoom, fit);
    EXPECT_EQ(qr.frameGeometry().topLeft(), area.topLeft());
    EXPECT_EQ(qr.size(), FittedClient());

    qr.Commands().OnCommand(ui::commands::ID_QR_NORMAL);
    EXPECT_EQ(qr.Zoom, 1);
    EXPECT_EQ(qr.size(), FittedClient());

    // The user drags the right edge out by two sides and a bit.
    qr.resize(qr.width() + 2 * 61 + 10, qr.height());
    // The resize counts as a drag still going on; the zoom is settled only once SettleFrame has
    // let it end.
    EXPECT_EQ(qr.Sizing, 1);
    SettleFrame();
    EXPECT_EQ(qr.Sizing, 0);
    // The drag added 2 * 61 + 10 = 132 pixels, room for two more pixels a dot, so zoom 1 becomes 3
    // and the 10 left over are dropped. The height was not dragged, so the window has to grow that
    // way to fit.
    EXPECT_EQ(qr.Zoom, 3);
    EXPECT_EQ(qr.size(), FittedClient());
}

TEST_F(QrWindowTest, TheWindowStoresItsZoomAndRectangleAndOpensThereAgain) {
    QRDialog& qr = Open();
    qr.Zoom = 2;
    // Zoom must be set before this line, because FittedClient reads it. A rectangle that already
    // fits its zoom is left alone when the frame settles.
    const QRect before(QPoint(150, 120), FittedClient());
    qr.setGeometry(before);  // as the user may leave it
    SettleFrame();
    ASSERT_EQ(qr.geometry(), before);
    const QRect frame = qr.frameGeometry();
    window.reset();  // destroyed: writes QR_ZOOM and QRPOS

    ui::settings::ProfileSettings stored(profile, false);
    EXPECT_EQ(stored.ReadInt(ui::settings::SETTING_QR_ZOOM), 2);
    EXPECT_EQ(stored.ReadRect(ui::settings::SETTING_QRPOS),
              (RECT{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1}));

    // At the same zoom, square to the smaller picture of its kind.
    QRDialog& again = Open(kSmall);
    EXPECT_EQ(again.Zoom, 2);
    // The client's corner stays where it was, but the small picture makes the window 2 * (61 - 58)
    // = 6 pixels smaller each way.
    EXPECT_EQ(again.geometry(), QRect(before.topLeft(), FittedClient(58)));
}

TEST_F(QrWindowTest, AStoredPlaceOffEveryScreenOrAGiantZoomComesBackOntoTheScreen) {
    ui::settings::ProfileSettings stored(profile, false);
    stored.QR_ZOOM = 1000000;
    stored.WriteSetting(ui::settings::SETTING_QR_ZOOM);
    // Right minus left does not fit in 32 bits here, so the rectangle tests the arithmetic as well
    // as a place off the screen.
    stored.QRPOS = {-30000, 50000, INT32_MAX - 5, INT32_MAX};
    stored.WriteRect(ui::settings::SETTING_QRPOS);
    QRDialog& qr = Open();
    const QRect area = qr.screen()->availableGeometry();
    const QSize screen = qr.screen()->geometry().size();
    // The zoom is limited by the whole screen, while the place is checked against the available
    // area, of which the window need only cover some part.
    EXPECT_LE(qr.Zoom, LargestZoom({screen.width(), screen.height()}));
    EXPECT_TRUE(area.intersects(qr.geometry()));
    EXPECT_EQ(qr.size(), FittedClient());
}

TEST_F(QrWindowTest, TheCloseBoxHidesTheWindowAndTellsTheMainWindowLater) {
    QRDialog& qr = Open();
    qr.close();
    EXPECT_FALSE(qr.isVisible());
    EXPECT_TRUE(qr.ClosedByUser());
    // The notice comes after close() has returned, so the test waits for it, for up to 5 seconds.
    // The dialog is only hidden and still belongs to window, which keeps qr valid.
    ASSERT_TRUE(notices.WaitForCount(1, 5000));
    EXPECT_EQ(notices.Received().front().id, platform::messages::WM_EMU_QR_CLOSED);
}

// Escape would close a plain QDialog. Here neither key may hide the window or mark it as closed by
// the user.
TEST_F(QrWindowTest, EnterAndEscapeLeaveTheWindowOpenAndItsPictureAsItWas) {
    QRDialog& qr = Open();
    QTest::keyClick(&qr, Qt::Key_Escape);
    QTest::keyClick(&qr, Qt::Key_Return);
    EXPECT_TRUE(qr.isVisible());
    EXPECT_FALSE(qr.ClosedByUser());
    // Nothing is taken in while the user drags the frame.
    qr.resize(qr.width() + 5, qr.height());
    // The check below means something only while the drag lasts, so SettleFrame must not be called
    // before it.
    ASSERT_EQ(qr.Sizing, 1);
    const Vram empty{};
    qr.ShowQrPicture(empty.data(), false);
    // This is the byte TopLeftDot sets; had the empty picture been taken in, it would now be 0.
    EXPECT_EQ(qr.PictureVram[2 * emu::lcd::kLcdRowBytes + 8], 0x80);
}

}  // namespace

}  // namespace kv::ui::qr
