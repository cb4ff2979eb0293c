/*
 * Looks up a command id in two maps, one of handlers and one of update rules, and passes it along
 * the next_ chain when no handler is found here. The handler map alone decides who owns a command,
 * so execution and menu state come from the same window.
 */
#include "ui/commands/CommandDispatcher.h"

namespace kv::ui::commands {

void CommandDispatcher::SetHandler(int commandId, Handler handler) {
    handlers_[commandId] = std::move(handler);
}

void CommandDispatcher::SetHandler(std::initializer_list<int> commandIds, const Handler& handler) {
    for (int id : commandIds) handlers_[id] = handler;
}

void CommandDispatcher::AddUpdateRule(int commandId, UpdateRule rule) {
    rules_[commandId].push_back(std::move(rule));
}

bool CommandDispatcher::HandlesCommand(int commandId) const {
    return handlers_.contains(commandId) || (next_ != nullptr && next_->HandlesCommand(commandId));
}

void CommandDispatcher::OnCommand(int commandId) {
    if (auto it = handlers_.find(commandId); it != handlers_.end()) {
        // A copy: the handler may replace itself or close the window it runs in.
        const Handler handler = it->second;
        handler();
    } else if (next_ != nullptr) {
        next_->OnCommand(commandId);
    }
}

void CommandDispatcher::UpdateCommandUi(int commandId, CommandUi& ui) const {
    // Rules added here for an id without a handler here are passed over whenever there is a next
    // target.
    if (!handlers_.contains(commandId) && next_ != nullptr) {
        next_->UpdateCommandUi(commandId, ui);
        return;
    }
    if (auto it = rules_.find(commandId); it != rules_.end()) {
        for (const UpdateRule& rule : it->second) rule(ui);
    }
}

}  // namespace kv::ui::commands
