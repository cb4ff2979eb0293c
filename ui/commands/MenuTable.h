#pragma once

#include <span>

namespace kv::ui::commands {

// One entry of a menu table: a command item (text and command id), a
// separator (no text, id kMenuSeparator) or a sub-menu (text, id kMenuPopup
// and its items). '&' in a text marks the access key.
struct MenuItem {
    const char* text;
    int id;
    std::span<const MenuItem> items;
};

inline constexpr int kMenuSeparator = 0;
inline constexpr int kMenuPopup = -1;

// The main window's menu bar (menu 129): Window, Tools and Help.
std::span<const MenuItem> MainMenuTable();
// The key log's context menu (menu 151): one popup with Copy, Select All and
// Clear All, whose commands go to the main window.
const MenuItem& KeyLogPopupMenu();

}  // namespace kv::ui::commands
