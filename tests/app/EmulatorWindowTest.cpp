// The main window with the real calculator: typing, clicking, the reset key,
// settings and the RAM snapshot across a restart, and shut-down while the
// simulator thread waits in a send.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <array>
#include <future>
#include <thread>

#include "emu/companion/Companion.h"
#include "simu8/include/SimU8.h"
#include "tests/app/EmulatorFixture.h"
#include "tests/support/Eventually.h"
#include "ui/commands/CommandIds.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/toolbar/Calcrest_ToolBar.h"
#include "ui/toolwindow/CCalcrestDialog.h"

namespace kv::app {
namespace {

constexpr uint32_t kKeptStateSize = 0x200;  // the firmware's state kept across resets

// Copies 512 bytes of the calculator's data memory. The tests also call it after Close(), to get
// the state the last run ended with.
std::array<uint8_t, kKeptStateSize> KeptState() {
    std::array<uint8_t, kKeptStateSize> state{};
    ReadDataMemory(emu::host::CALC_RAM_ADDR, kKeptStateSize, state.data());
    return state;
}

// Searches depth first through submenus and returns the first action whose data is `id`, or null.
// An action without data reads as 0, so 0 is no usable id here.
QAction* FindAction(QMenu* menu, int id) {
    for (QAction* action : menu->actions()) {
        if (action->data().toInt() == id) return action;
        if (action->menu() != nullptr) {
            if (QAction* inner = FindAction(action->menu(), id)) return inner;
        }
    }
    return nullptr;
}

TEST_F(EmulatorTest, TypingOnThePcKeyboardComputes) {
    CCalcrestEmulatorDlg& window = Start();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("kv-770LT Emulator"));
    EXPECT_TRUE(TypeAndWait(QStringLiteral("1+2="), "3")) << Text();
    // An id0 of -1 means that no key is pressed.
    EXPECT_EQ(window.PressedKey.id0, -1) << "every key-up releases the key";
}

TEST_F(EmulatorTest, ClickedKeysShowPressedUntilReleasedAndCompute) {
    CCalcrestEmulatorDlg& window = Start();
    const KeyId one = KeyNamed("1");
    KeyRecord record{};
    ASSERT_TRUE(window.FindKey(emu::face::kFindById, record, {}, one));
    // The record is in the unscaled coordinates of the face, so its middle is multiplied by the
    // scale; the top offset then moves it below the toolbar. A key at y 100 with height 40 and a
    // scale of 0.5 has its middle 60 pixels below that offset.
    const QPoint middle(static_cast<int>((record.x + record.width / 2) * window.GetScaleX()),
                        static_cast<int>((record.y + record.height / 2) * window.GetScaleY()) +
                            window.GetTopOffset());
    // A copy, not a reference: QImage shares its pixels until one side is written, so this one
    // keeps the old picture while the window draws the key pressed.
    const QImage before = *window.ClientImage();

    QTest::mousePress(window.Client(), Qt::LeftButton, {}, middle);
    EXPECT_EQ(window.PressedKey.id0, one.id0);
    EXPECT_EQ(window.PressedKey.id1, one.id1);
    EXPECT_NE(window.ClientImage()->pixel(middle), before.pixel(middle)) << "drawn inverted";
    // Dragged off the key: released at once, and the button-up does nothing more.
    QTest::mouseMove(window.Client(), QPoint(1, window.Client()->height() - 1));
    EXPECT_EQ(window.PressedKey.id0, -1);
    EXPECT_EQ(window.ClientImage()->pixel(middle), before.pixel(middle));
    QTest::mouseRelease(window.Client(), Qt::LeftButton, {},
                        QPoint(1, window.Client()->height() - 1));

    // The 1 is not clicked again. The press that was dragged off the key has already entered it,
    // and a 3 shows that it counted exactly once.
    for (const char* name : {"+", "2", "="}) ClickKey(KeyNamed(name));
    EXPECT_TRUE(WaitForLastLine("3")) << Text();

    // A click beside every key presses nothing.
    QTest::mousePress(window.Client(), Qt::LeftButton, {}, QPoint(0, window.GetTopOffset()));
    EXPECT_EQ(window.PressedKey.id0, -1);
    QTest::mouseRelease(window.Client(), Qt::LeftButton, {}, QPoint(0, window.GetTopOffset()));
}

TEST_F(EmulatorTest, ADragShowsStripsBesideTheFaceAndItsEndTrimsTheWindow) {
    CCalcrestEmulatorDlg& window = Start();
    // A drag of the frame by the user: the window manager resizes the window,
    // which the window did not ask for.
    window.resize(window.width() + 120, window.height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.GetSizing() == 1; }, 5000));
    // Lets the pending resize and repaint happen, so that the picture below has the new size.
    QApplication::processEvents();
    const QImage& image = *window.ClientImage();
    ASSERT_EQ(image.size(), window.Client()->size());
    const COLORREF c = kv::emu::companion::GetBorderColor();
    // A COLORREF holds red in its lowest byte, then green, then blue. 0x00112233 therefore becomes
    // red 0x33, green 0x22 and blue 0x11.
    const QRgb border = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    const int w = image.width();
    const int h = image.height();
    // The face must end left of column w - 3, so that column lies in the strip beside it. The next
    // three probes find the border colour in the two rightmost columns and in the bottom row; the
    // last one, in column w - 3 at half height, must find the strip's different colour.
    EXPECT_LT(window.GetContentWidth(), w - 2) << "the face keeps its proportions";
    EXPECT_EQ(image.pixel(w - 1, window.GetTopOffset()), border);
    EXPECT_EQ(image.pixel(w - 2, h / 2), border);
    EXPECT_EQ(image.pixel(w - 3, h - 1), border);
    EXPECT_NE(image.pixel(w - 3, h / 2), border);

    // The frame keeps still: the drag has ended and the window fits the face.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.GetSizing() == 0; }, 5000));
    QApplication::processEvents();
    // The outer rectangle must be exactly the scaled face plus these extents, which means that no
    // strip is left on either axis.
    int dx = 0;
    int dy = 0;
    window.GetFrameExtents(dx, dy);
    const RECT r = window.WindowRect();
    EXPECT_EQ(r.Width(), window.GetContentWidth() + dx);
    EXPECT_EQ(r.Height(), window.GetContentHeight() + dy);
    EXPECT_EQ(window.GetScaleX(), window.GetScaleY());
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("M_DISPPOS_X2"), 0), r.right) << "stored";
}

TEST_F(EmulatorTest, ResetKeyRestartsTheFirmware) {
    Start();
    const KeyId reset = ResetKey();
    ASSERT_NE(reset.id0, -1) << "the companion library names a reset key";
    // The text of the first screen is kept as the reference for the screen after the reset.
    const auto fresh = WaitForFirstScreen();
    ASSERT_TRUE(fresh.has_value());

    ASSERT_TRUE(TypeAndWait(QStringLiteral("1+2="), "3")) << Text();
    // Keys still waiting in the queue are dropped by the reset.
    for (int i = 0; i < 5; ++i) window_->PushKey(KeyNamed("9").id0, KeyNamed("9").id1);
    ClickKey(reset);
    // Read directly after the click, without a wait, so the click itself must have emptied the
    // queue of the five 9s.
    EXPECT_EQ(window_->QueueCount(), 0);
    // A 9 that survived the reset would be typed into the restarted calculator and show beside the
    // start screen's text.
    EXPECT_TRUE(WaitForText([&](const std::string& text) { return text == *fresh; }).has_value())
        << "after the reset: " << Text() << "\nat start: " << *fresh;
}

TEST_F(EmulatorTest, SettingsAndCalculatorMemorySurviveARestart) {
    CCalcrestEmulatorDlg& first = Start();
    // A fresh profile gives the defaults.
    EXPECT_EQ(first.Settings().OSUPDATE, 1);
    EXPECT_EQ(first.Settings().CAPTZOOM, 1);
    EXPECT_EQ(first.Settings().FRAME, 0);
    EXPECT_EQ(first.Settings().KEYLOGFONT, 24);
    EXPECT_EQ(first.MainToolBar()->HasButton(ui::commands::ID_TOOLBAR_CAPTURE), true);
    EXPECT_TRUE(first.MainToolBar()->HasButton(ui::commands::ID_TOOLBAR_POPUPDISPLAY));

    first.OnCommand(ui::commands::ID_CAPTURESETTING_OUTERFRAME);
    first.OnCommand(ui::commands::ID_CAPTURESETTING_ZOOM3);
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("FRAME"), 0), 1) << "written at once";
    first.SetWindowRect({40, 50, 300, 560});
    QApplication::processEvents();
    // The request was 260 by 510 pixels, but the face keeps its proportions and the window may
    // settle on another size. The checks after the restart therefore use the rectangle read back
    // here.
    const RECT placed = first.WindowRect();
    // Gives the calculator an answer and a history entry, so that the kept state differs from that
    // of a cold start.
    ASSERT_TRUE(TypeAndWait(QStringLiteral("1+2="), "3")) << Text();
    Close();

    // Taken after the close, when the calculator no longer changes its memory.
    const auto saved = KeptState();
    // One run leaves exactly one file in the folder; hidden files are counted too.
    EXPECT_EQ(
        QDir(QString::fromStdString(SnapshotFolder())).entryList(QDir::Files | QDir::Hidden).size(),
        1);
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("M_DISPPOS_X1"), 0), placed.left);
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("M_DISPPOS_Y2"), 0), placed.bottom);
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("CAPTZOOM"), 0), 3);
    // The default -1 shows that the 0 is really stored and the entry not just missing.
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("QRPOS_X2"), -1), 0)
        << "forgotten at every start";

    CCalcrestEmulatorDlg& second = Start();
    EXPECT_EQ(second.Settings().FRAME, 1);
    EXPECT_EQ(second.MainToolBar()->IsButtonChecked(ui::commands::ID_TOOLBAR_CAPTUREFRAME), true);
    EXPECT_EQ(second.WindowRect(), placed);
    // The firmware must have started before its memory is read: a start that wiped the restored
    // state would otherwise go unnoticed.
    ASSERT_TRUE(WaitForFirstScreen().has_value());
    EXPECT_EQ(KeptState(), saved) << "the answer and history came back from the snapshot";

    // The menus show what this window handles, with marks from the settings.
    QMenu* tools = nullptr;
    for (QAction* top : second.MenuBar()->actions()) {
        if (top->text() == QStringLiteral("&Tools")) tools = top->menu();
        if (top->text() == QStringLiteral("&Help")) {
            EXPECT_TRUE(top->isVisible()) << "every Help item has its handler";
        }
    }
    ASSERT_NE(tools, nullptr);
    QAction* zoom3 = FindAction(tools, ui::commands::ID_CAPTURESETTING_ZOOM3);
    QAction* zoom1 = FindAction(tools, ui::commands::ID_CAPTURESETTING_ZOOM1);
    QAction* frame = FindAction(tools, ui::commands::ID_CAPTURESETTING_OUTERFRAME);
    ASSERT_TRUE(zoom3 && zoom1 && frame);
    // Marks are brought up to date one pop-up at a time, so the submenu that holds the zoom items
    // is prepared as if it were about to open. The action's parent is that submenu.
    second.OnInitMenuPopup(qobject_cast<QMenu*>(zoom3->parent()));
    EXPECT_TRUE(zoom3->isChecked());
    EXPECT_FALSE(zoom1->isChecked());
    EXPECT_TRUE(frame->isChecked());
}

TEST_F(EmulatorTest, WithoutASnapshotTheCalculatorStartsCold) {
    Start();
    ASSERT_TRUE(TypeAndWait(QStringLiteral("1+2="), "3")) << Text();
    Close();
    // The reference for the comparison at the end. With the snapshot removed, the state must
    // differ from it, which shows that the match in the restart test comes from the file and not
    // from memory left over in this process.
    const auto saved = KeptState();
    QDir folder(QString::fromStdString(SnapshotFolder()));
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) folder.remove(name);

    Start();
    ASSERT_TRUE(WaitForFirstScreen().has_value());
    EXPECT_NE(KeptState(), saved);
}

// The calculator starts in the first turn of the event loop after the show.
// A window closed before that has no memory of its own to keep: the
// snapshot of the last run stays as it was and comes back at the next start.
TEST_F(EmulatorTest, AWindowClosedBeforeItsCalculatorStartedKeepsTheLastSnapshot) {
    Start();
    ASSERT_TRUE(TypeAndWait(QStringLiteral("1+2="), "3")) << Text();
    Close();
    const auto saved = KeptState();
    QDir folder(QString::fromStdString(SnapshotFolder()));
    // The names are kept as well as the bytes, so a snapshot added under another name is noticed
    // too.
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(files.size(), 1);
    QFile file(folder.filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray snapshot = file.readAll();
    file.close();

    // Show() instead of Start(): the event loop gets no turn, so the calculator is not started.
    // The display update count of 0 confirms it.
    CCalcrestEmulatorDlg& early = Show();
    EXPECT_EQ(early.GetLcdUpdateCount(), 0) << "no calculator yet";
    Close();
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden), files);
    // Opening the file again reads it from the beginning, so the whole content is compared with
    // the bytes saved before the early close.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), snapshot);
    file.close();

    // The third run has to find the first run's state, although a window was opened and closed in
    // between.
    Start();
    ASSERT_TRUE(WaitForFirstScreen().has_value());
    EXPECT_EQ(KeptState(), saved);
}

TEST_F(EmulatorTest, CtrlCCapturesTheDisplayAtTheChosenZoom) {
    CCalcrestEmulatorDlg& window = Start();
    ASSERT_TRUE(TypeAndWait(QStringLiteral("1+2="), "3")) << Text();
    window.OnCommand(ui::commands::ID_CAPTURESETTING_ZOOM2);
    // Replaces whatever the clipboard held, so a picture found later can only come from this
    // capture.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    // Key events as the keyboard gives them, without the modifier presses
    // that QTest adds on its own.
    auto send = [&window](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                          QString text) {
        // sendEvent() delivers the event before it returns, so each check below sees its effect
        // without waiting.
        QKeyEvent event(type, key, modifiers, text);
        QApplication::sendEvent(window.Client(), &event);
    };
    send(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, {});
    // The text is the control character 3 that a keyboard gives for Ctrl+C: the code of C, 67,
    // minus 64.
    send(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    const QImage picture = QGuiApplication::clipboard()->image();
    int width = 0;
    int height = 0;
    // The expected size comes from the window at the current zoom, so the picture must follow the
    // setting chosen above.
    window.GetCapturePictureSize(width, height);
    EXPECT_EQ(window.GetCaptureZoom(), 2);
    EXPECT_EQ(picture.size(), QSize(width, height));
    // The C key's release ends the Ctrl state though Ctrl is still held: a
    // further C captures nothing.
    send(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_EQ(window.GetCtrlDown(), 0);
    // The clipboard must hold text again; otherwise the first picture would still be there and
    // hide whether the second C captured anything.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    send(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());
    send(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    send(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, {});
}

// A tool window with the pop-up display's toolbar.
class BarWindow final : public ui::toolwindow::CCalcrestDialog {
  public:
    // Passing this and Commands() to the bar is possible because the base class is constructed
    // before the members.
    explicit BarWindow(const ui::toolwindow::ToolWindowOwner& owner)
        : ui::toolwindow::CCalcrestDialog(owner),
          bar_(ui::toolbar::PopupToolBarButtons(), this, Commands(),
               ui::commands::IDR_TOOLBAR_POPUP) {
        bar_.CreateBar();
    }
    ui::toolbar::Calcrest_ToolBar* ToolBar() const override { return &bar_; }

  private:
    // Mutable because the const ToolBar() hands out a pointer through which the bar can be
    // changed.
    mutable ui::toolbar::Calcrest_ToolBar bar_;
};

TEST_F(EmulatorTest, ToolBarMarksFollowTheMenuRulesOnEveryBar) {
    CCalcrestEmulatorDlg& window = Start();
    bool keyLogOpen = false;
    // The rule is set for the menu's id, while the marks are synchronised by the toolbar's id, so
    // the bars must find the rule of the matching menu item. The rule reads keyLogOpen when it is
    // asked; changing the variable alone moves no button.
    window.Commands().AddUpdateRule(ui::commands::ID_TOOLS_KEYLOG,
                                    [&](ui::commands::CommandUi& ui) { ui.checked = keyLogOpen; });
    // Allocated without a delete: the main window owns its tool windows.
    auto* tool = new BarWindow(window.AsToolWindowOwner());
    keyLogOpen = true;
    window.SyncToolBarChecks(ui::commands::ID_TOOLBAR_KEYLOG);
    EXPECT_TRUE(window.MainToolBar()->IsButtonChecked(ui::commands::ID_TOOLBAR_KEYLOG));
    EXPECT_TRUE(tool->ToolBar()->IsButtonChecked(ui::commands::ID_TOOLBAR_KEYLOG));
    // Here the command itself has to refresh the other bar; no call to SyncToolBarChecks()
    // follows.
    window.OnCommand(ui::commands::ID_CAPTURESETTING_OUTERFRAME);
    EXPECT_TRUE(tool->ToolBar()->IsButtonChecked(ui::commands::ID_TOOLBAR_CAPTUREFRAME));
    keyLogOpen = false;
    window.SyncToolBarChecks(ui::commands::ID_TOOLBAR_KEYLOG);
    EXPECT_FALSE(tool->ToolBar()->IsButtonChecked(ui::commands::ID_TOOLBAR_KEYLOG));
}

TEST_F(EmulatorTest, ToolWindowsSendTheirCommandsHereAndFreezeWithAModalDialog) {
    CCalcrestEmulatorDlg& window = Start();
    auto* tool =
        new ui::toolwindow::CCalcrestDialog(window.AsToolWindowOwner());  // owned by the window
    // The tool window has no capture setting of its own, so the changed zoom in the main window
    // shows that the command was passed on.
    tool->Commands().OnCommand(ui::commands::ID_CAPTURESETTING_ZOOM2);
    EXPECT_EQ(window.Settings().CAPTZOOM, 2);

    QDialog dialog(&window);
    // Freezes by hand what RunModalDialog() freezes by itself further down: the tool window learns
    // both the state and the dialog, and the second call undoes both.
    window.SetModalDialog(&dialog, 1);
    EXPECT_EQ(tool->ModalActive, 1);
    EXPECT_EQ(tool->GetModalDialog(), &dialog);
    EXPECT_EQ(window.GetModalDialog(), &dialog);
    window.SetModalDialog(nullptr, 0);
    EXPECT_EQ(tool->ModalActive, 0);
    EXPECT_EQ(window.GetModalDialog(), nullptr);

    // Around a modal loop, and a tool window that opens during it starts free.
    ui::toolwindow::CCalcrestDialog* late = nullptr;
    // Queued now but run by the dialog's own loop, since no other event loop turns before
    // RunModalDialog().
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_EQ(tool->ModalActive, 1);
        late = new ui::toolwindow::CCalcrestDialog(window.AsToolWindowOwner());
        // The freeze reaches the tool windows that exist when the loop begins; one created later
        // is not included.
        EXPECT_EQ(late->ModalActive, 0);
        dialog.done(7);
    });
    // The result is the code given to done(), so the 7 shows that it is handed through unchanged.
    EXPECT_EQ(window.RunModalDialog(dialog), 7);
    EXPECT_EQ(tool->ModalActive, 0);
    ASSERT_NE(late, nullptr);
}

TEST_F(EmulatorTest, KeysReachTheCalculatorAfterAMenuWasClosedWithEsc) {
    CCalcrestEmulatorDlg& window = Start();
    QMenuBar* bar = window.MenuBar();
    QAction* tools = nullptr;
    for (QAction* top : bar->actions()) {
        if (top->text() == QStringLiteral("&Tools")) tools = top;
    }
    ASSERT_NE(tools, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tools).center());
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    // The menu bar now holds the keyboard, as after Esc in any menu.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // Sent to the widget that has the focus, not to the client area, because that is where a real
    // keyboard's keys would go. The menu bar has to pass them on.
    QTest::keyClicks(focus, QStringLiteral("3+3"));
    // The focus is asked for again, as the keys before may have moved it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Enter opened a menu";
    EXPECT_TRUE(WaitForLastLine("6")) << Text();
    // Left moves the calculator's cursor, not the menu bar's highlight.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(EmulatorTest, AStoredSizeBelowNormalOpensAndIsStoredAsNormal) {
    // The stored corners (40, 50) and (41, 51) describe a window of one pixel, far below the
    // normal size. They are written before Start(), which reads them.
    const std::pair<const char*, int> stored[] = {
        {"M_DISPPOS_X1", 40}, {"M_DISPPOS_Y1", 50}, {"M_DISPPOS_X2", 41}, {"M_DISPPOS_Y2", 51}};
    for (const auto& [name, value] : stored)
        profile_.WriteProfileInt(QString::fromLatin1(name), value);
    CCalcrestEmulatorDlg& window = Start();
    int faceWidth = 0;
    int faceHeight = 0;
    window.GetBaseSize(faceWidth, faceHeight);
    int dx = 0;
    int dy = 0;
    window.GetFrameExtents(dx, dy);
    // The stored top left corner stays and the size becomes half the face's base size plus the
    // frame. With a face 600 wide and a dx of 10, the right edge would be 40 + 300 + 10 = 350.
    const RECT normal{40, 50, 40 + faceWidth / 2 + dx, 50 + faceHeight / 2 + dy};
    EXPECT_EQ(window.WindowRect(), normal);
    Close();
    // The corrected corner replaces the stored one, so the next start no longer depends on the
    // correction.
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("M_DISPPOS_X2"), 0), normal.right);
    EXPECT_EQ(profile_.GetProfileInt(QStringLiteral("M_DISPPOS_Y2"), 0), normal.bottom);
}

TEST_F(EmulatorTest, AScreenChangeIsLookedAtOnceTheScreensSettle) {
    CCalcrestEmulatorDlg& window = Start();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(window.MonitorCheckPending());
    // The signal is emitted by hand with the geometry the screen already has, so the signal alone
    // has to start the check.
    emit screen->availableGeometryChanged(screen->availableGeometry());
    EXPECT_TRUE(window.MonitorCheckPending()) << "the screen's signal reached the window";
    // The event loop runs on meanwhile: display updates keep coming.
    const int updates = window.GetLcdUpdateCount();
    QTest::keyClicks(window.Client(), QStringLiteral("2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.GetLcdUpdateCount() > updates; }, 5000));
    // The check must also finish by itself, without a second signal.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.MonitorCheckPending(); }, 5000));
}

TEST_F(EmulatorTest, ClosingWhileTheSimulatorWaitsInASendDoesNotHang) {
    CCalcrestEmulatorDlg& window = Start();
    // A key makes the firmware update the display; with no event loop
    // running here, the simulator thread waits in that send.
    QTest::keyClicks(window.Client(), QStringLiteral("7"));
    // Waits until the simulator thread's message is queued. Closing earlier could miss the case
    // this test is about.
    tests::support::waitUntil([&] { return window.GetQueuedMessages() > 0; },
                              "the simulator thread to wait in a send to the window");
    // Set when the window is gone. The wait for it runs on a second thread, because a close that
    // hung would hold this one and leave nobody to report it.
    std::promise<void> closed;
    std::thread watchdog([done = closed.get_future()] {
        tests::support::waitReady(done, "the window to close while the simulator waited in a send");
    });
    window_->close();
    // Destroys the window here, not at the fixture's end, so that the destruction falls within the
    // watched time as well.
    window_.reset();  // returns: the waiting send was let go
    closed.set_value();
    // The thread must be joined before it goes out of scope; destroying a joinable std::thread
    // ends the program.
    watchdog.join();
}

}  // namespace
}  // namespace kv::app
