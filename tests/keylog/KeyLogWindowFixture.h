#pragma once

#include <gtest/gtest.h>

#include <QMimeData>
#include <QStringList>
#include <memory>
#include <vector>

#include "calcrest_t2/include/CALCREST_T2.h"
#include "keylog/window/KeyLogClipboard.h"
#include "keylog/window/KeylogEditor.h"
#include "platform/messages/MessageReceiver.h"
#include "platform/messages/MessageWindow.h"
#include "ui/commands/CommandTarget.h"
#include "ui/settings/MemoryProfileStore.h"

namespace kv::keylog::window {

// KeyIds of the real companion library (row and column of the key matrix).
inline constexpr KeyId kKey1{1, 32};
inline constexpr KeyId kKeyAdd{8, 32};
inline constexpr KeyId kKeyEq{16, 64};
inline constexpr KeyId kKeyAns{8, 64};

// The main window's side, as far as the key log sees it: commands recorded.
class RecordingCommands final : public ui::commands::CommandTarget {
  public:
    bool HandlesCommand(int) const override { return true; }
    void OnCommand(int commandId) override { commands.push_back(commandId); }
    std::vector<int> commands;
};

// The main window's message side: posted notices recorded.
class RecordingReceiver final : public platform::messages::MessageReceiver {
  public:
    platform::messages::LRESULT HandleMessage(const platform::messages::Message& message) override {
        messages.push_back(message.id);
        return 0;
    }
    bool IsReceiverThread() const override;
    void PostToReceiverThread(std::function<void()> task) override;
    std::vector<platform::messages::UINT> messages;
};

// A clipboard that keeps what it is given, or refuses it.
class RecordingClipboard final : public KeyLogClipboard {
  public:
    bool Publish(std::unique_ptr<QMimeData> data) override {
        ++publishCount;
        if (!accept) return false;
        last = std::move(data);
        return true;
    }
    void ReportFailure(const QString& text) override { failures << text; }

    bool accept = true;
    int publishCount = 0;
    std::unique_ptr<QMimeData> last;
    QStringList failures;
};

// A key log on the real companion library and key font, with a profile in
// memory and a clipboard of its own.
class KeyLogWindowTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    void TearDown() override;

    // Makes and shows the key log.
    KeylogEditor& Open();
    void Append(std::initializer_list<KeyId> keys);
    QString Text() const;

    ui::settings::MemoryProfileStore profile_;
    RecordingCommands commands_;
    RecordingClipboard clipboard_;
    RecordingReceiver receiver_;
    platform::messages::MessageWindow messages_{receiver_};
    std::unique_ptr<QWidget> owner_;
    std::unique_ptr<KeylogEditor> log_;
};

}  // namespace kv::keylog::window
