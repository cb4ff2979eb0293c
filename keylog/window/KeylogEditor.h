#pragma once

#include <QTextCharFormat>
#include <QWidget>
#include <functional>
#include <memory>

#include "WinTypes.h"

class Calcrest_ToolBar;
class CmRichEdit;
class CommandTarget;

// The key log: a resizable tool window of the main window that shows every
// key pressed on the calculator as one glyph of the key font, in the order
// of pressing, with no separators. It holds at most MaxKeys glyphs. Its
// toolbar (copy, select all, clear all, larger and smaller font) and the
// context menu of its text send their commands to the main window, which
// carries them out. It opens where it was last closed (KEYLOGPOS) at the
// font size KEYLOGFONT. User-interface thread only.
class KeylogEditor final : public QWidget {
  public:
    static constexpr int KEYLOG_MAX_KEYS = 1500;

    // `owner` is the main window and `commands` its command target;
    // `onUserClose` runs when the user closes the window, which then hides;
    // the owner destroys it afterwards.
    KeylogEditor(QWidget* owner, CommandTarget& commands, std::function<void()> onUserClose);
    // Stores the window's rectangle as KEYLOGPOS.
    ~KeylogEditor() override;

    // Title, icon, font size from KEYLOGFONT, toolbar; then places and shows
    // the window.
    void Create();

    // Adds the key's glyph at the end; 1 when it was added, 0 when the log
    // is full. A selection stays as it is.
    int AppendKey(int32_t id0, int32_t id1);
    // Brings the last glyph into view: with no selection the caret moves
    // behind it, a selection is kept.
    void ScrollToEnd();
    void ClearKeyLog();
    // The key font at `points` for the whole text and the keys added later.
    // The caller sets FontSize itself.
    void SetKeyLogFont(int points);
    void SelectAllKeys();
    // Copies the selection in the key log's clipboard types.
    void CopyToClipboard();
    // Where the key log belongs now (see keylog::GetKeyLogRect).
    RECT GetKeyLogRect() const;
    int KeyCount() const;

    int FontSize = 24;
    int ToolBarHeight = 0;
    int MaxKeys = KEYLOG_MAX_KEYS;
    CmRichEdit* LogEdit = nullptr;
    std::unique_ptr<Calcrest_ToolBar> ToolBar;
    // Set by the main window while it shows a modal dialog.
    int ModalActive = 0;
    QWidget* ModalDialog = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void LayoutKeyLog();

    QWidget* Owner;
    std::function<void()> onUserClose_;
    QTextCharFormat glyphFormat_;
};
