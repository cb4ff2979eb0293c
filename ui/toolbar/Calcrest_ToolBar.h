#pragma once

#include <QImage>
#include <QPointer>
#include <QToolBar>
#include <map>
#include <span>
#include <vector>

#include "ui/commands/CommandTarget.h"
#include "ui/toolbar/ToolBarButton.h"

class QAction;
class QWidget;

namespace kv::ui::toolbar {

// The toolbar of the main window and of each tool window: buttons from a
// button table, pictures cut from the bar's bitmap in 17 x 15 cells with
// cyan as the transparent colour. A button sends its command to the bar's
// command target; a button whose command no window handles is hidden until
// one does. Buttons never take the keyboard focus.
// Owners set check and enable states explicitly; a click never changes a
// check mark by itself. User-interface thread only.
class Calcrest_ToolBar {
  public:
    static constexpr int kCellWidth = 17;
    static constexpr int kCellHeight = 15;

    // The main window's bar (bitmap 130, five buttons).
    Calcrest_ToolBar(QWidget* mainWindow, ui::commands::CommandTarget& target);
    // A tool window's bar.
    Calcrest_ToolBar(std::span<const ToolBarButton> table, QWidget* toolWindow,
                     ui::commands::CommandTarget& target, int bitmapId);
    ~Calcrest_ToolBar();
    Calcrest_ToolBar(const Calcrest_ToolBar&) = delete;
    Calcrest_ToolBar& operator=(const Calcrest_ToolBar&) = delete;

    // Makes the bar window at the top of the owner, with its buttons.
    void CreateBar();
    // Lays the bar across the top of the owner and gives FocusWindow the focus.
    void FitToOwner();
    // Shows the buttons whose command has a handler now, with their marks.
    void UpdateButtons();
    void SetFocusWindow(QWidget* window) { focusWindow_ = window; }

    void CheckButton(int commandId, bool on);
    // Enables or disables the key-log button.
    void EnableButton(bool enabled);
    bool IsButtonEnabled() const;
    bool IsButtonChecked(int commandId) const;
    // Whether the bar shows a button for the command (one with a handler).
    bool HasButton(int commandId) const;

    // Height of the bar once created (0 before).
    int BarHeight() const;
    QToolBar* Bar() const { return bar_; }
    // The picture of one button cell, transparent where the bitmap is cyan.
    static QImage CellImage(const QImage& strip, int index);

  private:
    QAction* ActionFor(int commandId) const;
    void Triggered(int commandId);

    int bitmapId_;
    std::vector<ToolBarButton> buttons_;
    QWidget* owner_;
    ui::commands::CommandTarget& target_;
    QPointer<QToolBar> bar_;
    QPointer<QWidget> focusWindow_;
    std::map<int, QAction*> actions_;
    std::map<int, bool> checks_;
    bool keyLogEnabled_ = true;
};

}  // namespace kv::ui::toolbar
