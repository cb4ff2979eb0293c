#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

#include "ui/commands/CommandTarget.h"

namespace kv::ui::commands {

// The command map of one window: a handler per command id and the update
// rules that set a menu item's marks and text as its menu opens. A command
// without a handler here goes on to `next`, the owner window, as a tool
// window's toolbar and menus pass the commands they leave to the main window.
// User-interface thread only.
class CommandDispatcher final : public CommandTarget {
  public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<void(CommandUi&)>;

    explicit CommandDispatcher(CommandTarget* next = nullptr) : next_(next) {}

    // The handler of one or several ids; a later call for an id replaces it.
    void SetHandler(int commandId, Handler handler);
    void SetHandler(std::initializer_list<int> commandIds, const Handler& handler);
    // Adds an update rule of the id; the rules run in the order added.
    void AddUpdateRule(int commandId, UpdateRule rule);

    // Handled here or by `next`.
    bool HandlesCommand(int commandId) const override;
    // The handler here, else `next`'s; a command nobody handles does nothing.
    void OnCommand(int commandId) override;
    // The rules here when the command is handled here, else `next`'s.
    void UpdateCommandUi(int commandId, CommandUi& ui) const override;

  private:
    CommandTarget* next_;
    std::map<int, Handler> handlers_;
    std::map<int, std::vector<UpdateRule>> rules_;
};

}  // namespace kv::ui::commands
