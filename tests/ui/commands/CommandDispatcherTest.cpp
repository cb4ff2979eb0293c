/*
 * Checks how commands and menu state requests travel between a window's dispatcher and that of its
 * owner. A dispatcher built with a pointer to another one uses its own handler first and otherwise
 * passes the command on, never the other way round. Update rules follow the same path, so the
 * dispatcher that handles a command also decides its state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/commands/CommandDispatcher.h"
#include "ui/commands/CommandIds.h"

namespace kv::ui::commands {

namespace {

TEST(CommandDispatcher, AToolWindowsCommandsGoToItsOwnerUnlessItHandlesThem) {
    std::vector<int> ran;
    CommandDispatcher main;
    main.SetHandler({ID_TOOLBAR_CAPTURE, ID_TOOLS_CAPTURESCREEN}, [&] { ran.push_back(1); });
    main.SetHandler(ID_TOOLBAR_KEYLOG, [&] { ran.push_back(2); });
    CommandDispatcher tool(&main);
    tool.SetHandler(ID_TOOLBAR_KEYLOG, [&] { ran.push_back(3); });

    EXPECT_TRUE(tool.HandlesCommand(ID_TOOLS_CAPTURESCREEN));
    EXPECT_FALSE(tool.HandlesCommand(ID_APP_ABOUT));
    EXPECT_FALSE(main.HandlesCommand(ID_QR_FIT)) << "an owner never asks its tool windows";
    tool.OnCommand(ID_TOOLBAR_CAPTURE);  // passed on
    tool.OnCommand(ID_TOOLBAR_KEYLOG);   // the tool window's own handler wins
    tool.OnCommand(ID_APP_ABOUT);        // nobody: nothing happens
    main.OnCommand(ID_TOOLS_CAPTURESCREEN);
    // The capture command reaches the owner (1), the key log command stays in the tool window (3),
    // the About command adds nothing, and the second capture id shares the owner's first handler
    // (1).
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 1}));

    main.SetHandler(ID_TOOLBAR_CAPTURE, [&] { ran.push_back(4); });  // replaces
    tool.OnCommand(ID_TOOLBAR_CAPTURE);
    EXPECT_EQ(ran.back(), 4);
}

TEST(CommandDispatcher, UpdateRulesRunInOrderWhereTheCommandIsHandled) {
    CommandDispatcher main;
    main.SetHandler(ID_TOOLS_KEYLOG, [] {});
    main.AddUpdateRule(ID_TOOLS_KEYLOG, [](CommandUi& ui) { ui.enabled = false; });
    main.AddUpdateRule(ID_TOOLS_KEYLOG, [](CommandUi& ui) { ui.checked = true; });
    main.AddUpdateRule(ID_HELP_MANUAL, [](CommandUi& ui) { ui.text = QStringLiteral("M"); });
    CommandDispatcher tool(&main);
    // This rule must have no effect: the tool window has no handler for the command, so its rules
    // are passed over.
    tool.AddUpdateRule(ID_TOOLS_KEYLOG, [](CommandUi& ui) { ui.checked = false; });

    CommandUi ui;
    tool.UpdateCommandUi(ID_TOOLS_KEYLOG, ui);
    EXPECT_FALSE(ui.enabled);
    EXPECT_EQ(ui.checked, true) << "the owner handles it, so the owner's rules decide";

    CommandUi manual;
    main.UpdateCommandUi(ID_HELP_MANUAL, manual);  // a rule runs before its handler exists
    EXPECT_EQ(manual.text, QStringLiteral("M"));
    EXPECT_TRUE(manual.enabled);
    EXPECT_FALSE(manual.checked.has_value());
}

TEST(CommandDispatcher, AHandlerMayReplaceItselfWhileRunning) {
    CommandDispatcher commands;
    int runs = 0;
    // The handler replaces itself in the middle of its own call, so the running function has to
    // stay alive until it returns. The first command adds 1 and the second runs the replacement,
    // which adds 10.
    commands.SetHandler(ID_WINDOW_EXIT, [&] {
        ++runs;
        commands.SetHandler(ID_WINDOW_EXIT, [&] { runs += 10; });
    });
    commands.OnCommand(ID_WINDOW_EXIT);
    commands.OnCommand(ID_WINDOW_EXIT);
    EXPECT_EQ(runs, 11);
}

}  // namespace

}  // namespace kv::ui::commands
