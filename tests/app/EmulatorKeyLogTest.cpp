// The main window's side of the key log: opening and closing it from the
// toolbar, the menu and its close box, feeding it every key, its commands,
// the font steps and the question asked when it is full.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "keylog/window/CmRichEdit.h"
#include "keylog/window/ErrorDialog.h"
#include "keylog/window/KeylogEditor.h"
#include "tests/app/EmulatorFixture.h"
#include "ui/commands/CommandIds.h"
#include "ui/commands/MenuBuilder.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/toolbar/Calcrest_ToolBar.h"

namespace kv::app {
namespace {

// Call this only while the key log is open: GetKeyLogWindow() is null once it has closed.
QString LogText(const CCalcrestEmulatorDlg& window) {
    return window.GetKeyLogWindow()->LogEdit->toPlainText();
}

// The check mark of the Tools menu's "&KeyLog" as the menu shows it.
bool KeyLogMenuChecked(CCalcrestEmulatorDlg& window) {
    // Each top-level menu gets its OnInitMenuPopup before its items are read, as it would before
    // dropping down, so the mark is the current one. Only direct items are compared; submenus are
    // not searched.
    for (QAction* top : window.MenuBar()->actions()) {
        QMenu* menu = top->menu();
        if (menu == nullptr) continue;
        window.OnInitMenuPopup(menu);
        for (QAction* action : menu->actions())
            if (ui::commands::CommandIdOf(action) == ui::commands::ID_TOOLS_KEYLOG)
                return action->isChecked();
    }
    // ADD_FAILURE marks the test as failed without leaving the function. FAIL() would not compile
    // here, since it returns nothing from a function that must return a bool.
    ADD_FAILURE() << "no KeyLog item";
    return false;
}

// Answers the next key-log-full question as `yes` says, counting the
// questions; each answer re-arms itself for the questions that follow.
class QuestionAnswerer {
  public:
    // A poll is needed because the question runs its own modal loop and holds up the code that
    // opened it; the click has to come from a timer that fires inside that loop.
    explicit QuestionAnswerer(bool yes) {
        QObject::connect(&timer_, &QTimer::timeout, [this, yes] {
            auto* dialog =
                dynamic_cast<keylog::window::ErrorDialog*>(QApplication::activeModalWidget());
            // Other modal widgets fail the cast and give null. A question that is not visible yet
            // is left for a later tick.
            if (dialog == nullptr || !dialog->isVisible()) return;
            ++questions;
            (yes ? dialog->YesButton() : dialog->NoButton())->click();
        });
        timer_.start(20);
    }
    // Raised before the click, so a test that waits on the count must still wait separately for
    // what the answer does.
    int questions = 0;

  private:
    // As the sender of the connection, it ends the polling when the answerer is destroyed. A scope
    // around the object therefore limits which questions it answers.
    QTimer timer_;
};

TEST_F(EmulatorTest, KeyLogOpensAndClosesFromToolbarMenuAndCloseBox) {
    CCalcrestEmulatorDlg& window = Start();
    ASSERT_TRUE(window.MainToolBar()->HasButton(ui::commands::ID_TOOLBAR_KEYLOG));
    window.OnCommand(ui::commands::ID_TOOLBAR_KEYLOG);
    ASSERT_NE(window.GetKeyLogWindow(), nullptr);
    EXPECT_TRUE(window.GetKeyLogWindow()->isVisible());
    EXPECT_TRUE(window.MainToolBar()->IsButtonChecked(ui::commands::ID_TOOLBAR_KEYLOG));
    EXPECT_TRUE(KeyLogMenuChecked(window));

    // The same command closes an open log, and the pointer must be null as soon as it returns. The
    // close box below takes until its notice arrives.
    window.OnCommand(ui::commands::ID_TOOLS_KEYLOG);
    EXPECT_EQ(window.GetKeyLogWindow(), nullptr);
    EXPECT_FALSE(window.MainToolBar()->IsButtonChecked(ui::commands::ID_TOOLBAR_KEYLOG));
    EXPECT_FALSE(KeyLogMenuChecked(window));

    window.OnCommand(ui::commands::ID_TOOLS_KEYLOG);
    ASSERT_NE(window.GetKeyLogWindow(), nullptr);
    window.GetKeyLogWindow()
        ->close();  // the close box: hidden now, destroyed once the notice arrives
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.GetKeyLogWindow() == nullptr; }));
    EXPECT_FALSE(window.MainToolBar()->IsButtonChecked(ui::commands::ID_TOOLBAR_KEYLOG));
}

TEST_F(EmulatorTest, EveryKeyIsLoggedAndStillReachesTheCalculator) {
    CCalcrestEmulatorDlg& window = Start();
    EXPECT_EQ(window.AppendKeyLog(KeyNamed("1").id0, KeyNamed("1").id1), 0) << "no key log";
    window.OnCommand(ui::commands::ID_TOOLBAR_KEYLOG);
    QTest::keyClicks(window.Client(), QStringLiteral("1+2"));
    ClickKey(KeyNamed("="));
    // The result has to be seen before the reset key is clicked, because the reset brings back the
    // start screen.
    EXPECT_TRUE(WaitForLastLine("3")) << Text();
    ClickKey(ResetKey());
    // Five keys give five characters: three typed, one clicked, and the reset key, which is logged
    // as O.
    EXPECT_EQ(LogText(window), "1+2=O");
}

TEST_F(EmulatorTest, KeyLogCommandsActOnTheOpenLogOnly) {
    CCalcrestEmulatorDlg& window = Start();
    for (int id : {ui::commands::ID_KEYLOG_COPY, ui::commands::ID_POPUP_SELECTALL,
                   ui::commands::ID_KEYLOG_CLEARALL, ui::commands::ID_KEYLOG_FONTLARGER})
        window.OnCommand(id);  // closed: nothing happens
    // Had the larger-font command acted without a log, the default 24 would have become 48.
    EXPECT_EQ(window.Settings().KEYLOGFONT, 24);

    window.OnCommand(ui::commands::ID_TOOLBAR_KEYLOG);
    QTest::keyClicks(window.Client(), QStringLiteral("12"));
    // Ids of both the ID_KEYLOG_ and the ID_POPUP_ families must act on the same log.
    window.OnCommand(ui::commands::ID_KEYLOG_SELECTALL);
    EXPECT_EQ(window.GetKeyLogWindow()->LogEdit->textCursor().selectedText(), "12");
    window.OnCommand(ui::commands::ID_POPUP_COPY);
    // The clipboard owns this object and may drop it when its contents change, so it is read
    // before any further command.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->data("text/plain;charset=utf-8"), "12");
    EXPECT_TRUE(copied->hasFormat("HTML Format"));
    window.OnCommand(ui::commands::ID_POPUP_CLEARALL);
    EXPECT_EQ(LogText(window), "");
}

TEST_F(EmulatorTest, FontCommandsStepAndStoreTheSize) {
    // One row is a stored size, a command and the size it must lead to. The steps are 12, 24 and
    // 48: a command goes to the next step in its direction, so 36 becomes 48 or 24, and 72 made
    // smaller becomes 48. At either end the size stays.
    struct Case {
        int stored;
        int command;
        int shown;
    };
    const Case cases[] = {{24, ui::commands::ID_KEYLOG_FONTLARGER, 48},
                          {24, ui::commands::ID_KEYLOG_FONTSMALLER, 12},
                          {48, ui::commands::ID_KEYLOG_FONTLARGER, 48},
                          {12, ui::commands::ID_KEYLOG_FONTSMALLER, 12},
                          {36, ui::commands::ID_KEYLOG_FONTLARGER, 48},
                          {36, ui::commands::ID_KEYLOG_FONTSMALLER, 24},
                          {72, ui::commands::ID_KEYLOG_FONTSMALLER, 48},
                          {6, ui::commands::ID_KEYLOG_FONTLARGER, 12}};
    CCalcrestEmulatorDlg& window = Start();
    for (const Case& c : cases) {
        // Set while the log is closed, because the window takes its size when it opens.
        window.Settings().KEYLOGFONT = c.stored;
        window.Settings().WriteSetting(ui::settings::SETTING_KEYLOGFONT);
        window.OnCommand(ui::commands::ID_TOOLBAR_KEYLOG);
        ASSERT_EQ(window.GetKeyLogWindow()->FontSize, c.stored);
        window.OnCommand(c.command);
        EXPECT_EQ(window.GetKeyLogWindow()->FontSize, c.shown) << c.stored;
        EXPECT_EQ(window.GetKeyLogWindow()->LogEdit->document()->defaultFont().pointSize(),
                  c.shown);
        // A second settings object reads the profile itself, which shows that the new size was
        // stored and not just changed in the window.
        EXPECT_EQ(ui::settings::ProfileSettings(profile_, false)
                      .ReadInt(ui::settings::SETTING_KEYLOGFONT),
                  c.shown)
            << c.stored;
        // Closes the log again. The command is a toggle, so without this the next row would close
        // the log instead of opening it.
        window.OnCommand(ui::commands::ID_TOOLBAR_KEYLOG);
    }
}

// A full log asks once for a burst of keys; No keeps it, and the next key
// asks again; Yes empties it. The calculator gets every key meanwhile.
TEST_F(EmulatorTest, AFullLogAsksOnceForABurstOfKeys) {
    CCalcrestEmulatorDlg& window = Start();
    window.OnCommand(ui::commands::ID_TOOLBAR_KEYLOG);
    // With room for three keys, 1+2 just fits and the fourth key is the first to raise the
    // question.
    window.GetKeyLogWindow()->MaxKeys = 3;
    QTest::keyClicks(window.Client(), QStringLiteral("1+2"));
    {
        QuestionAnswerer no(false);
        QTest::keyClicks(window.Client(), QStringLiteral("=="));  // a double press
        ClickKey(KeyNamed("="));
        EXPECT_TRUE(QTest::qWaitFor([&] { return no.questions == 1; }));
        // Ten ticks of the answerer's 20 ms timer, enough for it to find and count a second
        // question if one came.
        QTest::qWait(200);
        EXPECT_EQ(no.questions, 1);
        EXPECT_EQ(LogText(window), "1+2");
        EXPECT_TRUE(WaitForLastLine("3")) << Text();

        QTest::keyClick(window.Client(), Qt::Key_0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return no.questions == 2; }));
        EXPECT_EQ(LogText(window), "1+2");
    }
    QuestionAnswerer yes(true);
    QTest::keyClick(window.Client(), Qt::Key_7);
    EXPECT_TRUE(QTest::qWaitFor([&] { return yes.questions == 1; }));
    // The count rises before Yes is clicked, so the emptying needs its own wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return LogText(window).isEmpty(); }));
    QTest::keyClick(window.Client(), Qt::Key_5);
    // The 7 that raised the question is not in the log either: Yes empties it without adding that
    // key.
    EXPECT_EQ(LogText(window), "5");
}

TEST_F(EmulatorTest, AnsweringYesAfterTheLogClosedClearsNothing) {
    CCalcrestEmulatorDlg& window = Start();
    window.OnCommand(ui::commands::ID_TOOLBAR_KEYLOG);
    // The 1 fills the log and the 2 raises the question.
    window.GetKeyLogWindow()->MaxKeys = 1;
    QTest::keyClicks(window.Client(), QStringLiteral("12"));
    bool asked = false;
    // Runs inside the question's modal loop. If no question is up by then, the ASSERT leaves just
    // this lambda, `asked` stays false and the wait below fails the test.
    QTimer::singleShot(50, [&] {
        auto* dialog =
            dynamic_cast<keylog::window::ErrorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        asked = true;
        EXPECT_EQ(window.GetKeyLogWindow()->ModalActive, 1) << "the key log freezes";
        window.OnCommand(ui::commands::ID_TOOLBAR_KEYLOG);  // closed meanwhile
        dialog->YesButton()->click();
    });
    // `asked` keeps the wait from ending before the question has shown; the pending flag back at 0
    // says that the question has been dealt with.
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked && window.GetKeyLogFullPending() == 0; }));
    EXPECT_EQ(window.GetKeyLogWindow(), nullptr);
}

}  // namespace
}  // namespace kv::app
