#pragma once

#include <functional>
#include <span>

#include "ui/commands/CommandTarget.h"
#include "ui/commands/MenuTable.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace kv::ui::commands {

// Qt menus made from menu tables. Every command item carries its id as the
// action's data and sends it to `target` when chosen; just before a menu
// (or sub-menu) opens, `onInit` runs with it: the owner's update walk,
// normally UpdateMenuItems.
using MenuInit = std::function<void(QMenu*)>;

// Adds one menu per sub-menu entry of `table` to the bar.
void FillMenuBar(QMenuBar& bar, std::span<const MenuItem> table, CommandTarget& target,
                 const MenuInit& onInit);
// A menu of the popup entry's items, owned by `parent`.
QMenu* BuildMenu(const MenuItem& popup, CommandTarget& target, const MenuInit& onInit,
                 QWidget* parent);

// The update walk of one menu: an item is shown while its command has a
// handler, then its update rules set its enabled state, check mark and text
// (a rule that sets no text leaves the table's). A sub-menu is shown while
// one of its items is; separators that would separate nothing are hidden.
void UpdateMenuItems(QMenu& menu, const CommandTarget& target);
// Shows each menu of the bar that holds an item with a handler.
void UpdateMenuBarTitles(QMenuBar& bar, const CommandTarget& target);
// The command id of an action made from a menu table (0 for a separator or a
// sub-menu).
int CommandIdOf(const QAction* action);

}  // namespace kv::ui::commands
