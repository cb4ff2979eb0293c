// The main window's side of the pop-up display and the QR-code window, on
// the real calculator: opening and closing them, feeding them, what they
// leave in the settings, and the QR window's states as the firmware shows
// and ends its QR code.
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "emu/display/DisplayManager.h"
#include "emu/lcd/IndicatorTable.h"
#include "keylog/window/KeylogEditor.h"
#include "tests/app/EmulatorFixture.h"
#include "ui/commands/CommandIds.h"
#include "ui/popup/DisplayDialog.h"
#include "ui/qr/QRDialog.h"
#include "ui/qr/QrPictureImage.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/toolbar/Calcrest_ToolBar.h"

namespace kv::app {
namespace {

// Runs the events of `ms` milliseconds, and the deletions a running event
// loop would have made by then.
void Idle(int ms) {
    QElapsedTimer timer;
    timer.start();
    // The body runs once even for 0 ms, so Idle(0) still delivers what is already posted.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() called outside a running event loop leaves deleteLater() requests
        // undelivered. Without this line, closed windows would still turn up in the findChildren()
        // counts below.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (timer.elapsed() < ms);
}

// Asks the menu's update rule directly, without opening the menu. A rule that leaves `checked`
// unset counts as not checked.
bool PopupMenuChecked(CCalcrestEmulatorDlg& window) {
    ui::commands::CommandUi ui;
    window.UpdateCommandUi(ui::commands::ID_WINDOW_POPUPDISPLAY, ui);
    return ui.checked.value_or(false);
}

// What the pop-up display shows below its toolbar, and what it must show:
// the display memory as the display drawing draws it at the pop-up's scale.
QImage Shown(ui::popup::DisplayDialog& popup) {
    // The toolbar's rows are cut off and the format is the one Expected() uses, since QImages of
    // different formats or sizes never compare equal.
    return popup
        .grab(QRect(0, popup.GetTopOffset(), popup.width(), popup.height() - popup.GetTopOffset()))
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage Expected(ui::popup::DisplayDialog& popup, const emu::host::U8Control::Vram& vram) {
    // A display manager of its own, fitted to the pop-up's content size, draws the reference, so
    // the result does not depend on the pop-up's painting.
    emu::display::DisplayManager view(true);
    view.FitToSize(popup.GetContentWidth(), popup.GetContentHeight(), true);
    QImage image(popup.width(), popup.height() - popup.GetTopOffset(), QImage::Format_RGB32);
    // The drawing may not cover the whole area below the toolbar; what it leaves free must show
    // the LCD background.
    image.fill(QColor(QRgb(emu::lcd::kLcdBackground)));
    view.DrawLcd(&image, vram.data(), 0);
    return image;
}

TEST_F(EmulatorTest, PopupDisplayOpensAndClosesFromTheMenuAndTheToolbarAlike) {
    CCalcrestEmulatorDlg& window = Start();
    ui::toolbar::Calcrest_ToolBar& bar = *window.MainToolBar();
    EXPECT_TRUE(bar.HasButton(ui::commands::ID_TOOLBAR_POPUPDISPLAY));
    // The order lets each of the two commands open the window once and close it once, so both must
    // toggle the same state.
    struct Step {
        int command;
        bool open;
    } const steps[] = {{ui::commands::ID_WINDOW_POPUPDISPLAY, true},
                       {ui::commands::ID_TOOLBAR_POPUPDISPLAY, false},
                       {ui::commands::ID_TOOLBAR_POPUPDISPLAY, true},
                       {ui::commands::ID_WINDOW_POPUPDISPLAY, false}};
    for (const Step& step : steps) {
        window.OnCommand(step.command);
        EXPECT_EQ(window.GetPopupDisplay() != nullptr, step.open);
        EXPECT_EQ(PopupMenuChecked(window), step.open);
        EXPECT_EQ(bar.IsButtonChecked(ui::commands::ID_TOOLBAR_POPUPDISPLAY), step.open);
        // The setting follows every toggle at once. The default -1 tells a missing entry from a
        // stored 0.
        EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("POPUPDISP"), -1), step.open ? 1 : 0);
        // A closed window is deleted later, so its deletion must be delivered before the children
        // are counted; the count then shows that it is gone and not merely hidden.
        Idle(0);
        EXPECT_EQ(window.findChildren<ui::popup::DisplayDialog*>().size(), step.open ? 1 : 0);
    }
}

TEST_F(EmulatorTest, PopupDisplayFollowsEveryKeyTypedInEitherWindow) {
    CCalcrestEmulatorDlg& window = Start();
    window.OnCommand(ui::commands::ID_TOOLBAR_POPUPDISPLAY);
    ui::popup::DisplayDialog& popup = *window.GetPopupDisplay();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    // The rows build on each other: the pop-up's +4= continues from 36 and gives 40 only if its
    // keys reach the same calculator. The last row has no result, just the started line.
    const struct {
        QWidget* typedIn;
        const char* keys;
        const char* line;
    } steps[] = {
        {window.Client(), "12*3=", "36"},
        {&popup, "+4=", "40"},  // the pop-up hands its keys to the calculator
        {window.Client(), "*", "Ans×"},
    };
    for (const auto& step : steps) {
        QTest::keyClicks(step.typedIn, QString::fromLatin1(step.keys));
        ASSERT_TRUE(WaitForLastLine(step.line)) << Text();
        // Gives the pop-up time to repaint, since the calculator's text can be ready before the
        // picture is.
        Idle(100);
        EXPECT_EQ(Shown(popup), Expected(popup, window.VramCopy())) << step.keys;
    }
}

TEST_F(EmulatorTest, PopupDisplayOpenAtExitOpensAgainWhereItWas) {
    CCalcrestEmulatorDlg& first = Start();
    first.OnCommand(ui::commands::ID_WINDOW_POPUPDISPLAY);
    ui::popup::DisplayDialog* popup = first.GetPopupDisplay();
    ASSERT_NE(popup, nullptr);
    // Moves the window by 30 and 40 pixels and doubles its size, as a drag by the user might.
    popup->setGeometry(QRect(popup->pos() + QPoint(30, 40), popup->size() * 2));
    Idle(700);  // the drag ends and the frame is fitted
    // Read after the fitting, because the fitted frame can differ from the geometry asked for. The
    // second run is compared with this one.
    const RECT placed = popup->WindowRect();
    const double scale = popup->GetScaleX();
    EXPECT_GT(scale, 1.0);
    Close();
    // Closing the main window leaves the setting at 1, whereas closing the pop-up by its own close
    // box makes it stay closed at the next start.
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("POPUPDISP"), 0), 1);

    CCalcrestEmulatorDlg& second = Start();
    ASSERT_NE(second.GetPopupDisplay(), nullptr);
    EXPECT_EQ(second.GetPopupDisplay()->WindowRect(), placed);
    EXPECT_EQ(second.GetPopupDisplay()->GetScaleX(), scale);
    EXPECT_TRUE(second.MainToolBar()->IsButtonChecked(ui::commands::ID_TOOLBAR_POPUPDISPLAY));

    // Closed by its close box: closed at the next start too.
    second.GetPopupDisplay()->close();
    Idle(50);
    EXPECT_EQ(second.GetPopupDisplay(), nullptr);
    EXPECT_FALSE(second.MainToolBar()->IsButtonChecked(ui::commands::ID_TOOLBAR_POPUPDISPLAY));
    Close();
    EXPECT_EQ(Start().GetPopupDisplay(), nullptr);
}

TEST_F(EmulatorTest, ThePopupDisplaysKeyLogButtonFollowsTheKeyLog) {
    CCalcrestEmulatorDlg& window = Start();
    window.OnCommand(ui::commands::ID_TOOLBAR_POPUPDISPLAY);
    window.OnCommand(ui::commands::ID_TOOLBAR_KEYLOG);
    ASSERT_NE(window.GetKeyLogWindow(), nullptr);
    EXPECT_TRUE(
        window.GetPopupDisplay()->ToolBar()->IsButtonChecked(ui::commands::ID_TOOLBAR_KEYLOG));
    // The pop-up has no key log of its own: its command must travel to the main window, which
    // closes the log and updates both bars.
    window.GetPopupDisplay()->Commands().OnCommand(
        ui::commands::ID_TOOLBAR_KEYLOG);  // its own button
    EXPECT_EQ(window.GetKeyLogWindow(), nullptr);
    EXPECT_FALSE(
        window.GetPopupDisplay()->ToolBar()->IsButtonChecked(ui::commands::ID_TOOLBAR_KEYLOG));

    // The pop-up is closed while the key log opens, so the new pop-up cannot have seen the change
    // and must read the state when it is created.
    window.OnCommand(ui::commands::ID_TOOLBAR_POPUPDISPLAY);
    window.OnCommand(ui::commands::ID_TOOLBAR_KEYLOG);
    window.OnCommand(ui::commands::ID_TOOLBAR_POPUPDISPLAY);
    EXPECT_TRUE(
        window.GetPopupDisplay()->ToolBar()->IsButtonChecked(ui::commands::ID_TOOLBAR_KEYLOG))
        << "checked from the start";
}

// The QR window as the firmware shows and ends its code: one row a step,
// from one state to the next.
TEST_F(EmulatorTest, QrWindowFollowsTheFirmwaresQrDisplayAndTheUsersClosing) {
    CCalcrestEmulatorDlg& window = Start();
    ASSERT_TRUE(TypeAndWait(QStringLiteral("1+2="), "3")) << Text();

    const KeyId shift = KeyNamed("SHIFT");
    const KeyId ans = KeyNamed("ANS");
    const KeyId five = KeyNamed("5");
    const KeyId ac = KeyNamed("AC");
    const KeyId reset = ResetKey();
    enum Action { kQrKey, kOtherKey, kAc, kUserCloses, kResetKey };
    // `open` and `allowed` are what must hold after the step. Closing by hand sets `allowed` to 0,
    // which keeps the window shut while the same code is still displayed; AC ends the code and
    // sets it back to 1, so the next QR key opens the window again.
    const struct Step {
        const char* name;
        Action action;
        bool open;
        int allowed;
    } steps[] = {
        {"QR key: opens", kQrKey, true, 1},
        {"another key: the code stays, the window too", kOtherKey, true, 1},
        {"closed by hand", kUserCloses, false, 0},
        {"another key: stays closed", kOtherKey, false, 0},
        {"AC ends the QR display", kAc, false, 1},
        {"QR key again: opens again", kQrKey, true, 1},
        {"AC closes it", kAc, false, 1},
        {"QR key", kQrKey, true, 1},
        {"the reset key closes it", kResetKey, false, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        switch (step.action) {
            case kQrKey:
                ClickKey(shift);
                ClickKey(ans);
                // The predicate ignores the text it is given; WaitForText serves here as the wait
                // for the firmware to show its code.
                ASSERT_TRUE(WaitForText([&](const std::string&) {
                                return window.QrText() != nullptr;
                            }).has_value());
                break;
            case kOtherKey:
                ClickKey(five);
                break;
            case kAc:
                ClickKey(ac);
                // The first calculation's 3 on the last line shows that the QR display has given
                // way to the normal one.
                ASSERT_TRUE(WaitForLastLine("3")) << Text();
                break;
            case kUserCloses:
                ASSERT_NE(window.GetQrWindow(), nullptr);
                window.GetQrWindow()->close();
                break;
            case kResetKey:
                ClickKey(reset);
                // A reset does not bring the 3 back, so the end of the code itself is awaited.
                ASSERT_TRUE(WaitForText([&](const std::string&) {
                                return window.QrText() == nullptr;
                            }).has_value());
                break;
        }
        Idle(300);  // the key waits that follow
        EXPECT_EQ(window.GetQrWindow() != nullptr, step.open);
        EXPECT_EQ(window.GetQrAllowed(), step.allowed);
        // Guards against a second window beside the current one and against a closed one that was
        // never deleted.
        EXPECT_EQ(window.findChildren<ui::qr::QRDialog*>().size(), step.open ? 1 : 0);
        if (step.open && window.GetQrWindow() != nullptr) {
            const ui::qr::QRDialog& qr = *window.GetQrWindow();
            // The typed 1+2 is in e with its plus sign percent-encoded as %2B, and its result 3 is
            // in r.
            EXPECT_EQ(qr.LinkText, QStringLiteral("https://www.example.com/calc?e=1%2B2&r=3&u=D"));
            EXPECT_EQ(qr.Kind, window.QrKind());
            const emu::host::U8Control::Vram vram = window.VramCopy();
            // Both sides go through QrPictureImage(), so the window's own picture data is compared
            // with the display memory as a picture, not byte by byte.
            EXPECT_EQ(ui::qr::QrPictureImage(qr.PictureVram.data(), qr.Kind),
                      ui::qr::QrPictureImage(vram.data(), window.QrKind()));
        }
    }
}

TEST_F(EmulatorTest, AQrWindowOpenAtExitKeepsItsZoomButNotItsPlace) {
    CCalcrestEmulatorDlg& first = Start();
    QTest::keyClicks(first.Client(), QStringLiteral("7"));
    ClickKey(KeyNamed("SHIFT"));
    ClickKey(KeyNamed("ANS"));
    ASSERT_TRUE(WaitForText([&](const std::string&) {
                    return first.GetQrWindow() != nullptr;
                }).has_value());
    first.GetQrWindow()->Commands().OnCommand(ui::commands::ID_QR_FIT);
    const int zoom = first.GetQrWindow()->Zoom;
    // A zoom above 1 is needed for the later comparisons to show that a changed value was kept.
    EXPECT_GT(zoom, 1);
    Close();
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("QR_ZOOM"), 0), zoom);
    // The place is written at exit, so the 0 found after the next start comes from that start
    // clearing it.
    EXPECT_NE(profile_.GetProfileInt(QStringLiteral("QRPOS_X2"), 0), 0);

    Start();
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("QRPOS_X2"), -1), 0)
        << "the first QR window of a run opens beside the main window";
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("QR_ZOOM"), 0), zoom);
}

}  // namespace
}  // namespace kv::app
