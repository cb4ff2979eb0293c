#pragma once

#include <QString>
#include <optional>

namespace kv::ui::commands {

// What a menu item shows, as the update rules of its command set it just
// before its menu opens: enabled, a check mark or none, its text or the
// menu table's own.
struct CommandUi {
    bool enabled = true;
    std::optional<bool> checked;
    std::optional<QString> text;
};

// A window that carries out menu and toolbar commands. Menus and toolbars
// show only the commands that a window handles.
class CommandTarget {
  public:
    virtual bool HandlesCommand(int commandId) const = 0;
    virtual void OnCommand(int commandId) = 0;
    // Runs the update rules of the command on `ui`; none by default.
    virtual void UpdateCommandUi(int /*commandId*/, CommandUi& /*ui*/) const {}

  protected:
    ~CommandTarget() = default;
};

}  // namespace kv::ui::commands
