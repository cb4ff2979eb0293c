#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/messages/Messages.h"
#include "platform/wintypes/WinTypes.h"
#include "ui/commands/CommandDispatcher.h"
#include "ui/toolwindow/ToolWindowOwner.h"

namespace kv::ui::toolbar {
class Calcrest_ToolBar;
}  // namespace kv::ui::toolbar

namespace kv::ui::toolwindow {

// The base of the tool windows: the pop-up display, the QR-code window and
// the key log. A tool window is a window of its own above the main window.
// Its command map handles its own commands and passes every other one to
// the main window, so its toolbar and menus can send the main window's
// commands. Enter and Esc do nothing in it.
//
// While the main window shows a modal dialog, the main window freezes every
// open tool window (SetModalState): activating it hands the keyboard focus to
// the dialog, no context menu opens in it, and it keeps its rectangle. The
// window manager moves and sizes a window as it likes on X11, so a frozen
// window cannot refuse a move: it puts its rectangle back after one.
// User-interface thread only.
class CCalcrestDialog : public QWidget {
    Q_OBJECT

  public:
    explicit CCalcrestDialog(const ToolWindowOwner& owner);
    ~CCalcrestDialog() override;
    CCalcrestDialog(const CCalcrestDialog&) = delete;
    CCalcrestDialog& operator=(const CCalcrestDialog&) = delete;

    // The window's toolbar, when it has one: the main window keeps its check
    // marks in step with its own.
    virtual ui::toolbar::Calcrest_ToolBar* ToolBar() const { return nullptr; }

    // False for a key typed in this window that the main window takes for
    // the calculator as it arrives, before any widget here sees it. A tool
    // window that keeps a key deals with it itself.
    virtual bool KeepsKey(const QKeyEvent&) const { return true; }

    // The frame rectangle (title and borders included, desktop coordinates).
    virtual RECT WindowRect() const;
    // Those of the owner's other tool windows on screen: a window that
    // opens without a rectangle of its own keeps clear of them.
    std::vector<RECT> OtherToolWindowRects() const;

    // This window's commands; what it does not handle goes to the owner.
    ui::commands::CommandDispatcher& Commands() { return commands_; }
    const ToolWindowOwner& Owner() const { return owner_; }
    // Posts a notice to the main window; false when it is gone or closing.
    bool PostToOwner(platform::messages::UINT message, platform::messages::WPARAM wParam = 0,
                     platform::messages::LPARAM lParam = 0) const;

    QWidget* GetModalDialog() const { return ModalDialog; }
    // Freezes (active 1, the dialog shown) or frees (0, null) the window and
    // returns active; with query, changes nothing and returns ModalActive.
    int SetModalState(int active, QWidget* dialog, bool query);

    int ModalActive = 0;
    // The window rectangle (frame included, desktop coordinates) taken when
    // the window froze; the window goes back to it while frozen. Empty while
    // there is none to keep (free, or frozen before it was ever shown).
    RECT SavedRect{};
    QPointer<QWidget> ModalDialog;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void HandFocusToModalDialog();
    // Moved or sized while frozen: back to SavedRect once the event is done.
    void KeepSavedRect();
    void RestoreSavedRect();

    ToolWindowOwner owner_;
    ui::commands::CommandDispatcher commands_;
    bool filtering_ = false;
    bool restorePending_ = false;
    QSize savedSize_;
};

}  // namespace kv::ui::toolwindow
