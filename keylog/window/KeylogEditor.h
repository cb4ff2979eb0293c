#pragma once

#include <QTextCharFormat>
#include <memory>

#include "platform/wintypes/WinTypes.h"
#include "ui/toolwindow/CCalcrestDialog.h"
#include "ui/windowing/FrameTracker.h"

namespace kv::ui::toolbar {
class Calcrest_ToolBar;
}  // namespace kv::ui::toolbar

namespace kv::keylog::window {

class CmRichEdit;

// The key log: a resizable tool window of the main window that shows every
// key pressed on the calculator as one glyph of the key font, in the order
// of pressing, with no separators. It holds at most MaxKeys glyphs. Its
// toolbar (copy, select all, clear all, larger and smaller font) and the
// context menu of its text send their commands to the main window, which
// carries them out. It opens where it was last closed (KEYLOGPOS) at the
// font size KEYLOGFONT. Closing it by its close box hides it and posts
// WM_EMU_KEYLOG_CLOSED to the main window, which then destroys it.
// User-interface thread only.
class KeylogEditor final : public ui::toolwindow::CCalcrestDialog {
  public:
    static constexpr int KEYLOG_MAX_KEYS = 1500;

    explicit KeylogEditor(const ui::toolwindow::ToolWindowOwner& owner);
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
    RECT WindowRect() const override { return frame_.FrameRect(); }
    int KeyCount() const;
    ui::toolbar::Calcrest_ToolBar* ToolBar() const override { return toolBar_.get(); }
    // The text's own keys (see CmRichEdit::KeepsKey); the rest are the
    // calculator's.
    bool KeepsKey(const QKeyEvent& key) const override;

    int FontSize = 24;
    int ToolBarHeight = 0;
    int MaxKeys = KEYLOG_MAX_KEYS;
    CmRichEdit* LogEdit = nullptr;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void LayoutKeyLog();
    // The smallest frame the user may drag it to: the one the next opening
    // makes of a smaller stored rectangle. Set again once the frame is known.
    void ApplyMinimumSize();

    std::unique_ptr<ui::toolbar::Calcrest_ToolBar> toolBar_;
    QTextCharFormat glyphFormat_;
    // KEYLOGPOS and GetKeyLogRect are frame rectangles, as the main window's.
    ui::windowing::FrameTracker frame_;
};

}  // namespace kv::keylog::window
