#pragma once

#include <QTextEdit>

namespace kv::ui::commands {
class CommandTarget;
}  // namespace kv::ui::commands

namespace kv::keylog::window {

class KeyLogClipboard;

// The key log's text: read-only glyphs that may break onto a new line
// between any two. The keyboard can only move the caret and the selection
// (arrows, Page Up/Down, Home, End, with Shift extending), select all
// (Ctrl+A), copy (Ctrl+C, Ctrl+Insert), step the font (Ctrl+Plus or Ctrl+=,
// Ctrl+Minus, as the toolbar's font buttons) and open the context menu (the
// menu key, Shift+F10); Alt and Meta combinations are swallowed. Every other
// key is the calculator's: the main window takes it before it gets here.
// Every copy, drag and drop included, carries the key log's clipboard types.
// A right click or the menu key opens the key log's context menu, whose
// commands go to `commands`, the main window.
class CmRichEdit final : public QTextEdit {
  public:
    // What a key typed in the text does here; None for the calculator's.
    enum class OwnKey {
        None,
        Navigation,
        ContextMenu,
        ContextMenuKey,  // the menu key: Qt's context-menu request follows
        Copy,
        SelectAll,
        FontLarger,
        FontSmaller,
        Swallowed,
    };
    static OwnKey ClassifyKey(const QKeyEvent& event);
    static bool KeepsKey(const QKeyEvent& event) { return ClassifyKey(event) != OwnKey::None; }

    CmRichEdit(ui::commands::CommandTarget& commands, QWidget* parent);

    // Copies the selection in the key log's clipboard types.
    void CopySelection();
    // Where copies go; the system clipboard unless a test sets its own.
    void SetClipboard(KeyLogClipboard& clipboard) { clipboard_ = &clipboard; }
    KeyLogClipboard& Clipboard() const { return *clipboard_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

  private:
    // True when a modal dialog of the main window freezes the key log; the
    // dialog then gets the focus.
    bool HandOverToModalDialog();
    void ShowContextMenu(const QPoint& globalPos);

    ui::commands::CommandTarget& commands_;
    KeyLogClipboard* clipboard_;
};

}  // namespace kv::keylog::window
