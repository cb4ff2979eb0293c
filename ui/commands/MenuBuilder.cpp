/*
 * Turns menu tables into Qt menus and refreshes them against a command target. Building goes down
 * through the sub-menus and stores the id and the table text on each action; the update walk later
 * reads both back. A walk covers one menu level, since each sub-menu announces its own opening
 * through the same callback.
 */
#include "ui/commands/MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace kv::ui::commands {

namespace {

// The text a table gave the action, kept so that a rule's text can be undone.
constexpr const char* kTableText = "kvTableText";

void AddItems(QMenu& menu, std::span<const MenuItem> items, CommandTarget& target,
              const MenuInit& onInit) {
    for (const MenuItem& item : items) {
        if (item.id == kMenuSeparator) {
            menu.addSeparator();
        } else if (item.id == kMenuPopup) {
            // BuildMenu calls back into AddItems, so tables may nest to any depth; the enclosing
            // menu owns the sub-menu.
            menu.addMenu(BuildMenu(item, target, onInit, &menu));
        } else {
            QAction* action = menu.addAction(QString::fromUtf8(item.text));
            action->setData(item.id);
            action->setProperty(kTableText, action->text());
            const int id = item.id;
            // The target is held by reference and must outlive the menu, while the id is copied
            // because the lambda runs long after the loop.
            QObject::connect(action, &QAction::triggered, &menu,
                             [&target, id] { target.OnCommand(id); });
        }
    }
}

// Whether the command items of a menu, sub-menus included, hold one that a
// window handles.
bool HoldsHandledCommand(const QMenu& menu, const CommandTarget& target) {
    for (const QAction* action : menu.actions()) {
        if (action->menu() != nullptr) {
            if (HoldsHandledCommand(*action->menu(), target)) return true;
        } else if (const int id = CommandIdOf(action); id != 0 && target.HandlesCommand(id)) {
            return true;
        }
    }
    return false;
}

// A separator shows only between two shown items.
void TidySeparators(QMenu& menu) {
    // A separator waits in pending until a visible item follows. With A, separator, hidden item,
    // separator, B, the second separator replaces the first and is the one shown; leading and
    // trailing separators stay hidden.
    QAction* pending = nullptr;
    bool shownBefore = false;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            action->setVisible(false);
            if (shownBefore) pending = action;
        } else if (action->isVisible()) {
            if (pending != nullptr) pending->setVisible(true);
            pending = nullptr;
            shownBefore = true;
        }
    }
}

}  // namespace

int CommandIdOf(const QAction* action) {
    if (action == nullptr || action->menu() != nullptr || action->isSeparator()) return 0;
    return action->data().toInt();
}

QMenu* BuildMenu(const MenuItem& popup, CommandTarget& target, const MenuInit& onInit,
                 QWidget* parent) {
    auto* menu = new QMenu(QString::fromUtf8(popup.text), parent);
    AddItems(*menu, popup.items, target, onInit);
    // The callback is captured by value, so the caller's MenuInit need not live as long as the
    // menu.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, onInit] {
        if (onInit) onInit(menu);
    });
    return menu;
}

void FillMenuBar(QMenuBar& bar, std::span<const MenuItem> table, CommandTarget& target,
                 const MenuInit& onInit) {
    for (const MenuItem& item : table) {
        // Only sub-menu entries reach the bar; a command or separator at the top level of the
        // table is skipped.
        if (item.id == kMenuPopup) bar.addMenu(BuildMenu(item, target, onInit, &bar));
    }
}

void UpdateMenuItems(QMenu& menu, const CommandTarget& target) {
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu()) {
            // Judged by the handlers rather than by the visibility of the sub-menu's actions,
            // which is not brought up to date until that sub-menu opens.
            action->setVisible(HoldsHandledCommand(*sub, target));
            continue;
        }
        const int id = CommandIdOf(action);
        if (id == 0) continue;
        action->setVisible(target.HandlesCommand(id));
        CommandUi ui;
        target.UpdateCommandUi(id, ui);
        action->setEnabled(ui.enabled);
        // An unset mark makes the item uncheckable, while false leaves it checkable but unmarked.
        action->setCheckable(ui.checked.has_value());
        action->setChecked(ui.checked.value_or(false));
        // Falls back to the stored table text, because the action's current text may come from a
        // rule in an earlier walk.
        action->setText(ui.text.value_or(action->property(kTableText).toString()));
    }
    // Must follow the loop, as it relies on the visibility just set for the other items.
    TidySeparators(menu);
}

void UpdateMenuBarTitles(QMenuBar& bar, const CommandTarget& target) {
    for (QAction* action : bar.actions()) {
        if (QMenu* menu = action->menu()) action->setVisible(HoldsHandledCommand(*menu, target));
    }
}

}  // namespace kv::ui::commands
