/*
 * Checks how a tool window works with its main window: commands it does not handle go on to the
 * owner's dispatcher, and notices are posted to the owner's receiver. SetModalState freezes it
 * while a dialog is open; frozen, it opens no context menus and passes activation to that dialog.
 * It also reports where the owner's other visible tool windows are. Activation and posted notices
 * arrive later, so those checks wait with a time limit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QTest>
#include <vector>

#include "platform/messages/HeadlessReceiver.h"
#include "ui/commands/CommandIds.h"
#include "ui/toolwindow/CCalcrestDialog.h"

namespace kv::ui::toolwindow {

namespace {

// A child that counts the context menus it is asked for.
class MenuCounter final : public QWidget {
  public:
    using QWidget::QWidget;
    int menus = 0;

  protected:
    void contextMenuEvent(QContextMenuEvent* event) override {
        ++menus;
        // Accepting the event keeps Qt from offering it to the parent widget as well.
        event->accept();
    }
};

struct ToolWindowFixture : ::testing::Test {
    QWidget main;
    ui::commands::CommandDispatcher mainCommands;
    platform::messages::HeadlessReceiver notices;
    // Declared after the main window, so it is destroyed first. As a child of that window it would
    // otherwise be deleted by its parent and then again by this pointer.
    std::unique_ptr<CCalcrestDialog> tool;
    // Owned by the tool window through its parent, so it must not be deleted here.
    MenuCounter* child = nullptr;

    void SetUp() override {
        main.resize(200, 200);
        tool = std::make_unique<CCalcrestDialog>(
            ToolWindowOwner{&main, &mainCommands, notices.Handle()});
        child = new MenuCounter(tool.get());
        child->resize(50, 50);
    }

    void AskForContextMenu() {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                child->mapToGlobal(QPoint(5, 5)));
        // The event goes to the child and not to the tool window, so a frozen window has to stop
        // menus for its children too. sendEvent returns after delivery, and the count can be read
        // at once.
        QApplication::sendEvent(child, &event);
    }
};

TEST_F(ToolWindowFixture, StaysAboveItsOwnerAndSendsItTheCommandsItLeaves) {
    EXPECT_EQ(tool->parentWidget(), &main);
    EXPECT_TRUE(tool->isWindow());
    std::vector<int> ran;
    mainCommands.SetHandler(ui::commands::ID_TOOLBAR_CAPTURE,
                            [&] { ran.push_back(ui::commands::ID_TOOLBAR_CAPTURE); });
    tool->Commands().SetHandler(ui::commands::ID_QR_FIT,
                                [&] { ran.push_back(ui::commands::ID_QR_FIT); });
    // The tool window has no handler for this command, so the entry in the list comes from the
    // main window's handler.
    tool->Commands().OnCommand(ui::commands::ID_TOOLBAR_CAPTURE);
    tool->Commands().OnCommand(ui::commands::ID_QR_FIT);
    EXPECT_EQ(ran, (std::vector<int>{ui::commands::ID_TOOLBAR_CAPTURE, ui::commands::ID_QR_FIT}));

    EXPECT_TRUE(tool->PostToOwner(platform::messages::WM_EMU_POPUP_CLOSED));
    ASSERT_TRUE(notices.WaitForCount(1, 5000));
    EXPECT_EQ(notices.Received().front().id, platform::messages::WM_EMU_POPUP_CLOSED);
}

TEST_F(ToolWindowFixture, FrozenItHandsTheFocusToTheDialogAndOpensNoContextMenu) {
    main.show();
    tool->show();
    QDialog dialog(&main);
    dialog.show();
    QApplication::processEvents();

    AskForContextMenu();
    EXPECT_EQ(child->menus, 1) << "a free tool window has its context menus";

    EXPECT_EQ(tool->SetModalState(1, &dialog, false), 1);
    // With the third argument true, the 0 and the null dialog are ignored and the current state,
    // still 1, comes back.
    EXPECT_EQ(tool->SetModalState(0, nullptr, true), 1) << "a query changes nothing";
    EXPECT_EQ(tool->GetModalDialog(), &dialog);
    tool->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 5000))
        << "activating the frozen window gave the focus to the dialog";
    AskForContextMenu();
    EXPECT_EQ(child->menus, 1);
    EXPECT_EQ(QApplication::activeWindow(), &dialog);

    // Frozen without a dialog: no menu, and nothing to hand the focus to.
    tool->SetModalState(1, nullptr, false);
    AskForContextMenu();
    EXPECT_EQ(child->menus, 1);

    tool->SetModalState(0, nullptr, false);
    AskForContextMenu();
    EXPECT_EQ(child->menus, 2);
    // Once released, the window keeps the activation it is given.
    tool->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == tool.get(); }, 5000));
}

TEST_F(ToolWindowFixture, EnterAndEscDoNothing) {
    tool->show();
    // A plain QDialog closes on Esc and presses its default button on Enter. The tool window has
    // to stay open for all three keys.
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(tool.get(), static_cast<Qt::Key>(key));
        EXPECT_TRUE(tool->isVisible());
    }
}

TEST_F(ToolWindowFixture, TheDialogGoingAwayLeavesNoDanglingPointer) {
    auto dialog = std::make_unique<QDialog>(&main);
    tool->SetModalState(1, dialog.get(), false);
    // The dialog is destroyed without a call that releases the tool window. It therefore stays
    // frozen, which is why the menu count below remains 0.
    dialog.reset();
    EXPECT_EQ(tool->GetModalDialog(), nullptr);
    tool->show();
    tool->activateWindow();
    QApplication::processEvents();
    AskForContextMenu();
    EXPECT_EQ(child->menus, 0);
}

TEST_F(ToolWindowFixture, KeepsClearOfTheOwnersOtherToolWindowsOnScreen) {
    const ToolWindowOwner owner{&main, &mainCommands, notices.Handle()};
    CCalcrestDialog shown(owner);
    CCalcrestDialog hidden(owner);  // as one closed by the user, not yet deleted
    main.show();
    shown.setGeometry(300, 40, 120, 80);
    shown.show();
    tool->show();
    QApplication::processEvents();
    const std::vector<RECT> others = tool->OtherToolWindowRects();
    // Of the owner's three tool windows, the one asking and the hidden one are left out, which
    // leaves a single rectangle.
    ASSERT_EQ(others.size(), 1U);
    EXPECT_EQ(others.front(), shown.WindowRect());
    EXPECT_EQ(shown.OtherToolWindowRects().size(), 1U);  // the fixture's tool window
}

}  // namespace

}  // namespace kv::ui::toolwindow
