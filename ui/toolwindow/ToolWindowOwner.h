#pragma once

#include "platform/messages/WindowHandle.h"
#include "ui/commands/CommandTarget.h"

class QWidget;
namespace kv::ui::settings {
class ProfileStore;
}  // namespace kv::ui::settings

namespace kv::ui::toolwindow {

// What a tool window knows of the main window that owns it: the window
// (the tool window's Qt parent, so it stays above it and goes with it), the
// command map that carries out the commands the tool window leaves, the
// handle to post its notices to (closing, key log full, ...), and the user
// profile that keeps the tool window's place and settings.
struct ToolWindowOwner {
    QWidget* window = nullptr;
    ui::commands::CommandTarget* commands = nullptr;
    platform::messages::WindowHandle handle;
    ui::settings::ProfileStore* profile = nullptr;
};

}  // namespace kv::ui::toolwindow
