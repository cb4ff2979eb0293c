/*
 * Checks the menu tables and the Qt menus built from them. The tables are compared item by item,
 * then menus are filled from them with a dispatcher that handles chosen commands. An update walk
 * then hides items without a handler and separators with nothing to divide, and applies the marks,
 * texts and enabled states set by the update rules. The walk has to run each time a menu opens,
 * because the rules may answer differently by then.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <string>
#include <vector>

#include "ui/commands/CommandDispatcher.h"
#include "ui/commands/CommandIds.h"
#include "ui/commands/MenuBuilder.h"

namespace kv::ui::commands {

namespace {

// The menu as the user sees it: shown items by text, "-" for a separator,
// a sub-menu's items in brackets after its title.
std::string Shown(const QMenu& menu) {
    std::string out;
    for (const QAction* action : menu.actions()) {
        // Hidden items leave no trace in the text, so a stray separator shows up as a "-" at
        // either end or as two in a row.
        if (!action->isVisible()) continue;
        if (!out.empty()) out += ' ';
        if (action->isSeparator()) {
            out += '-';
        } else {
            out += action->text().toStdString();
            if (action->menu() != nullptr) out += "[" + Shown(*action->menu()) + "]";
        }
    }
    return out;
}

// Every item of a table with its id, in order, sub-menus flattened.
void Flatten(std::span<const MenuItem> items, std::vector<std::pair<std::string, int>>& out) {
    // A parent is added before its children, and the recursion ends at an item whose own list is
    // empty. An item without text counts as a separator.
    for (const MenuItem& item : items) {
        out.emplace_back(item.text != nullptr ? item.text : "-", item.id);
        Flatten(item.items, out);
    }
}

// The title is compared with its "&" included. The result is null when no menu matches, so callers
// assert on it before use.
QMenu* MenuTitled(QMenuBar& bar, const char* title) {
    for (QAction* action : bar.actions()) {
        if (action->text() == QString::fromUtf8(title)) return action->menu();
    }
    return nullptr;
}

// Opens every menu as the user would, so the update walk runs.
void OpenAll(QMenu& menu, const CommandTarget& target) {
    // The parent is updated before its sub-menus, and hidden sub-menus are visited too.
    UpdateMenuItems(menu, target);
    for (QAction* action : menu.actions()) {
        if (action->menu() != nullptr) OpenAll(*action->menu(), target);
    }
}

TEST(MenuTables, HoldEveryItemInOrder) {
    std::vector<std::pair<std::string, int>> items;
    Flatten(MainMenuTable(), items);
    // The ids are written as numbers and not as the named constants, so a changed constant fails
    // here just as a moved or renamed item does.
    const std::vector<std::pair<std::string, int>> expected = {
        {"&Window", kMenuPopup},
        {"&Normal", 32772},
        {"&Fit", 32773},
        {"-", 0},
        {"&Pop-up Display", 32771},
        {"-", 0},
        {"&Exit", 32793},
        {"&Tools", kMenuPopup},
        {"&Capture Screen", 32774},
        {"Capture &Setting", kMenuPopup},
        {"&Outer Frame", 32775},
        {"-", 0},
        {"x&1 Zoom", 32809},
        {"x&2 Zoom", 32810},
        {"x&3 Zoom", 32811},
        {"-", 0},
        {"&KeyLog", 32781},
        {"&Help", kMenuPopup},
        {"&Manual", 32812},
        {"&Emulator Manual", 32777},
        {"-", 0},
        {"Auto Notification of &Update", 32807},
        {"-", 0},
        {"&License", 32778},
        {"&About", 57664},
    };
    EXPECT_EQ(items, expected);

    items.clear();
    // A span of one item lets the pop-up's root pass as a table, so its own title comes first in
    // the result.
    Flatten(std::span(&KeyLogPopupMenu(), 1), items);
    EXPECT_EQ(items, (std::vector<std::pair<std::string, int>>{{"POPUP MENU", kMenuPopup},
                                                               {"&Copy", 32800},
                                                               {"&Select All", 32801},
                                                               {"-", 0},
                                                               {"Clear &All", 32802}}));
}

TEST(MenuBuilder, ShowsWhatHasAHandlerWithoutStraySeparators) {
    // The expected strings use the notation of Shown; an empty one also means that the title must
    // be gone from the bar. For Help only the visibility of the title is checked.
    struct Case {
        std::vector<int> handled;
        std::string window, tools;
        bool help;
    };
    // In the third case Pop-up Display stands between two separators in the table, but nothing
    // else in that menu is handled, so both disappear. In the fourth a single zoom item is enough
    // to keep its sub-menu, again without separators, while Window is left empty and hidden.
    const std::vector<Case> cases = {
        {{ID_WINDOW_EXIT}, "&Exit", "", false},
        {{ID_WINDOW_NORMAL, ID_WINDOW_EXIT}, "&Normal - &Exit", "", false},
        {{ID_WINDOW_POPUPDISPLAY, ID_TOOLS_KEYLOG}, "&Pop-up Display", "&KeyLog", false},
        {{ID_CAPTURESETTING_ZOOM2, ID_APP_ABOUT}, "", "Capture &Setting[x&2 Zoom]", true},
        {{ID_WINDOW_NORMAL, ID_WINDOW_FIT, ID_WINDOW_POPUPDISPLAY, ID_WINDOW_EXIT,
          ID_TOOLS_CAPTURESCREEN, ID_CAPTURESETTING_OUTERFRAME, ID_CAPTURESETTING_ZOOM1,
          ID_TOOLS_KEYLOG},
         "&Normal &Fit - &Pop-up Display - &Exit",
         "&Capture Screen Capture &Setting[&Outer Frame - x&1 Zoom] - &KeyLog",
         false},
    };
    for (const Case& c : cases) {
        CommandDispatcher commands;
        for (int id : c.handled) commands.SetHandler(id, [] {});
        QMenuBar bar;
        // No callback is passed for opening, so this test has to run the update walk itself
        // through OpenAll.
        FillMenuBar(bar, MainMenuTable(), commands, {});
        // The titles on the bar are updated on their own, since the walk over a menu covers only
        // the items inside it.
        UpdateMenuBarTitles(bar, commands);
        QMenu* window = MenuTitled(bar, "&Window");
        QMenu* tools = MenuTitled(bar, "&Tools");
        QMenu* help = MenuTitled(bar, "&Help");
        ASSERT_TRUE(window && tools && help);
        for (QMenu* menu : {window, tools, help}) OpenAll(*menu, commands);
        EXPECT_EQ(Shown(*window), c.window);
        EXPECT_EQ(Shown(*tools), c.tools);
        EXPECT_EQ(window->menuAction()->isVisible(), !c.window.empty());
        EXPECT_EQ(help->menuAction()->isVisible(), c.help);
    }
}

TEST(MenuBuilder, ItemsSendTheirCommandAndTakeMarksAndTextFromTheRules) {
    std::vector<int> sent;
    // The rules capture this flag and the one for the manual's name by reference, so changing them
    // between two openings shows that the rules run again each time.
    bool frame = true;
    CommandDispatcher commands;
    for (int id : {ID_CAPTURESETTING_OUTERFRAME, ID_TOOLS_KEYLOG, ID_HELP_MANUAL})
        commands.SetHandler(id, [&sent, id] { sent.push_back(id); });
    commands.AddUpdateRule(ID_CAPTURESETTING_OUTERFRAME,
                           [&](CommandUi& ui) { ui.checked = frame; });
    commands.AddUpdateRule(ID_TOOLS_KEYLOG, [](CommandUi& ui) { ui.enabled = false; });
    bool named = true;
    commands.AddUpdateRule(ID_HELP_MANUAL, [&](CommandUi& ui) {
        if (named) ui.text = QStringLiteral("kv-770LT &Manual");
    });
    std::vector<QMenu*> opened;
    QMenuBar bar;
    // The callback receives the menu that is about to open, sub-menus included, and updates that
    // menu alone.
    FillMenuBar(bar, MainMenuTable(), commands, [&](QMenu* menu) {
        opened.push_back(menu);
        UpdateMenuItems(*menu, commands);
    });
    QMenu* tools = MenuTitled(bar, "&Tools");
    QMenu* help = MenuTitled(bar, "&Help");
    ASSERT_TRUE(tools && help);
    // Positions count hidden items too: Capture Setting is the second entry of Tools whether or
    // not Capture Screen is shown.
    QMenu* capture = tools->actions().at(1)->menu();
    ASSERT_NE(capture, nullptr);

    emit capture->aboutToShow();
    EXPECT_EQ(opened, std::vector<QMenu*>{capture});
    QAction* frameItem = capture->actions().at(0);
    EXPECT_TRUE(frameItem->isCheckable());
    EXPECT_TRUE(frameItem->isChecked());
    frame = false;
    emit capture->aboutToShow();
    EXPECT_FALSE(frameItem->isChecked());
    // Qt flips a checkable action when it is triggered, but the handler here only records the
    // command. The mark that counts is the one the rule sets at the next opening.
    frameItem->trigger();

    emit tools->aboutToShow();
    QAction* keyLog = tools->actions().back();
    EXPECT_FALSE(keyLog->isEnabled());
    // An item becomes checkable only once a rule gives it a checked value, be it true or false.
    // Disabling it does not count.
    EXPECT_FALSE(keyLog->isCheckable()) << "no rule sets a mark";

    emit help->aboutToShow();
    QAction* manual = help->actions().at(0);
    EXPECT_EQ(manual->text(), QStringLiteral("kv-770LT &Manual"));
    // The rule still runs but now leaves the text unset, so the earlier name must not linger on
    // the item.
    named = false;
    emit help->aboutToShow();
    EXPECT_EQ(manual->text(), QStringLiteral("&Manual"))
        << "the table's text when no rule sets one";
    manual->trigger();
    // Two items were triggered and two commands arrived, so opening and updating the menus sends
    // nothing.
    EXPECT_EQ(sent, (std::vector<int>{ID_CAPTURESETTING_OUTERFRAME, ID_HELP_MANUAL}));
    EXPECT_EQ(CommandIdOf(manual), ID_HELP_MANUAL);
    // An entry that opens a sub-menu carries no command of its own and reports 0.
    EXPECT_EQ(CommandIdOf(tools->actions().at(1)), 0);
}

}  // namespace

}  // namespace kv::ui::commands
