// A main window on the real simulator, firmware and companion library, with
// a profile in memory and a snapshot folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CCalcrestEmulatorDlg.h"
#include "ui/settings/MemoryProfileStore.h"

namespace kv::app {

class EmulatorTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new, shown main window; the calculator's memory starts blank, as in a
    // fresh process.
    CCalcrestEmulatorDlg& Start();
    // The same, just shown: no event handled yet, so the calculator has not
    // started (it starts in the first turn of the event loop).
    CCalcrestEmulatorDlg& Show();
    // Closes the window as the user does and destroys it.
    void Close();

    // The display's text lines once `accept` holds for them; nothing when
    // that takes longer than `maxWaitMs`.
    std::optional<std::string> WaitForText(const std::function<bool(const std::string&)>& accept,
                                           int maxWaitMs = 10000);
    // The last line of the display once it reads `line`.
    bool WaitForLastLine(const std::string& line, int maxWaitMs = 10000);
    // Types `keys` into the window on the PC keyboard; true once the
    // display's last line reads `line`.
    bool TypeAndWait(const QString& keys, const std::string& line);
    // The display's text once the calculator shows a screen that decodes.
    std::optional<std::string> WaitForFirstScreen();
    std::string Text();

    // Clicks the middle of the key with that id on the face.
    void ClickKey(KeyId key);
    static KeyId KeyNamed(const char* name);
    static KeyId ResetKey();

    std::string SnapshotFolder() const { return state_.path().toStdString(); }

    ui::settings::MemoryProfileStore profile_;
    QTemporaryDir state_;
    std::unique_ptr<CCalcrestEmulatorDlg> window_;
};

}  // namespace kv::app
