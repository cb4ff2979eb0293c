// A message box is captioned as the program's main window, from whichever of
// its windows it comes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QWidget>

#include "platform/messagebox/MessageBoxCaption.h"

namespace kv::platform::messagebox {

namespace {

TEST(MessageBoxCaption, IsTheMainWindowsTitle) {
    QWidget main;
    main.setWindowTitle(QStringLiteral("kv-770LT Emulator"));
    QDialog tool(&main);  // a window of its own, owned by the main window
    tool.setWindowTitle(QStringLiteral("KeyLog"));
    QDialog dialogOfTool(&tool);
    dialogOfTool.setWindowTitle(QStringLiteral("About kv-770LT Emulator"));
    auto* button = new QPushButton(&dialogOfTool);

    struct Case {
        const char* name;
        const QWidget* parent;
    };
    for (const Case& c : {Case{"the main window", &main}, Case{"a tool window", &tool},
                          Case{"a dialog of a tool window", &dialogOfTool},
                          Case{"a button in that dialog", button}}) {
        EXPECT_EQ(MessageBoxCaption(c.parent), "kv-770LT Emulator") << c.name;
    }
}

TEST(MessageBoxCaption, WithoutATitledWindowIsTheDisplayName) {
    QWidget untitled;
    EXPECT_EQ(MessageBoxCaption(nullptr), QApplication::applicationDisplayName());
    EXPECT_EQ(MessageBoxCaption(&untitled), QApplication::applicationDisplayName());
}

}  // namespace

}  // namespace kv::platform::messagebox
