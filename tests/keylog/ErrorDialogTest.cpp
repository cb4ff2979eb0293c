// The key-log-full question: its looks, and which keys answer Yes or No.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "keylog/window/ErrorDialog.h"

namespace kv::keylog::window {

namespace {

TEST(ErrorDialog, ShowsTheQuestionWithYesAsDefault) {
    ErrorDialog dialog(nullptr, QString::fromLatin1(kKeyLogFullText));
    EXPECT_EQ(dialog.windowTitle(), "Error");
    EXPECT_EQ(dialog.MessageLabel()->text(),
              "No more key logs can be added.\nDelete all current key logs?");
    EXPECT_FALSE(dialog.IconLabel()->pixmap().isNull());
    EXPECT_EQ(dialog.YesButton()->text(), "&Yes");
    EXPECT_EQ(dialog.NoButton()->text(), "&No");
    EXPECT_TRUE(dialog.YesButton()->isDefault());
    EXPECT_TRUE(dialog.isModal());
}

// A key given alone, as {Qt::Key_Return}, leaves the modifiers at none, which keeps the table rows
// short.
struct Stroke {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// One row of the table: the strokes are sent in order to a new dialog, and only the last one
// should close it with the result given.
struct Answer {
    const char* name;
    std::vector<Stroke> strokes;
    QDialog::DialogCode result;
};

TEST(ErrorDialog, KeysAnswer) {
    const Answer answers[] = {
        {"Enter", {{Qt::Key_Return}}, QDialog::Accepted},
        {"Alt+Y", {{Qt::Key_Y, Qt::AltModifier}}, QDialog::Accepted},
        {"Esc", {{Qt::Key_Escape}}, QDialog::Rejected},
        {"Alt+N", {{Qt::Key_N, Qt::AltModifier}}, QDialog::Rejected},
        // Enter and Space answer with the button that has the focus.
        {"Tab to No, Enter", {{Qt::Key_Tab}, {Qt::Key_Return}}, QDialog::Rejected},
        {"Tab to No, Space", {{Qt::Key_Tab}, {Qt::Key_Space}}, QDialog::Rejected},
        {"Tab to No and back, Enter",
         {{Qt::Key_Tab}, {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Return}},
         QDialog::Accepted},
    };
    for (const Answer& a : answers) {
        ErrorDialog dialog(nullptr, QStringLiteral("?"));
        // QDialog::Rejected is 0, which is also the result a new dialog holds. Starting from -1
        // makes sure that a No was really answered and is not just the initial value.
        dialog.setResult(-1);
        dialog.show();
        // Until the window is active there may be no focus widget, and the strokes below would
        // have no receiver.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog)) << a.name;
        // The focus widget is looked up again for each stroke, because Tab moves the focus: in
        // "Tab to No, Space" the Space must reach the No button and not the widget that took the
        // Tab.
        for (const Stroke& stroke : a.strokes)
            QTest::keyClick(QApplication::focusWidget(), stroke.key, stroke.modifiers);
        // A mnemonic clicks its button a moment later, as a mouse click looks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); })) << a.name;
        EXPECT_EQ(dialog.result(), a.result) << a.name;
    }
}

TEST(ErrorDialog, CloseBoxAnswersNo) {
    ErrorDialog dialog(nullptr, QStringLiteral("Any other text"));
    EXPECT_EQ(dialog.MessageLabel()->text(), "Any other text");
    // As above, -1 is neither answer, so the Rejected below can only come from closing the dialog
    // while it is shown.
    dialog.setResult(-1);
    dialog.show();
    dialog.close();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace

}  // namespace kv::keylog::window
