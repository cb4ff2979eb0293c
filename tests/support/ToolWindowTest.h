// For tests of a tool window on its own: a plain widget stands in for the
// main window (and notes the keys it is handed), the profile lives in memory
// and the notices posted to the main window are received headlessly.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/messages/HeadlessReceiver.h"
#include "ui/commands/CommandDispatcher.h"
#include "ui/settings/MemoryProfileStore.h"
#include "ui/toolwindow/ToolWindowOwner.h"

namespace kv::tests::support {

class KeyTaker final : public QWidget {
  public:
    std::vector<int> keys;

  protected:
    void keyPressEvent(QKeyEvent* event) override { keys.push_back(event->key()); }
};

template <class Window>
struct ToolWindowTest : ::testing::Test {
    ui::settings::MemoryProfileStore profile;
    KeyTaker main;
    ui::commands::CommandDispatcher mainCommands;
    platform::messages::HeadlessReceiver notices;
    std::unique_ptr<Window> window;

    void SetUp() override {
        main.setGeometry(100, 100, 300, 500);
        main.show();
    }
    // The window goes first: it writes its settings as it is destroyed.
    void TearDown() override { window.reset(); }
    ui::toolwindow::ToolWindowOwner Owner() {
        return {&main, &mainCommands, notices.Handle(), &profile};
    }
};

// Long enough for the end of a drag of the frame to be noticed and for a
// placement to settle.
inline void SettleFrame() {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 600) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace kv::tests::support
