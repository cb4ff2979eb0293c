#pragma once

#include <QTextEdit>

class CommandTarget;

namespace keylog {
class KeyLogClipboard;
}

// The key log's text: read-only glyphs that may break onto a new line
// between any two. The keyboard can only move the caret and the selection
// (arrows, Page Up/Down, Home, End, with Shift extending), select all
// (Ctrl+A), copy (Ctrl+C, Ctrl+Insert) and step the font (Ctrl+Plus or
// Ctrl+=, Ctrl+Minus, as the toolbar's font buttons); every other key and every Alt
// combination is swallowed. Every copy, drag and drop included, carries the
// key log's clipboard types. A right click or the menu key opens the key
// log's context menu, whose commands go to `commands`, the main window.
class CmRichEdit final : public QTextEdit {
  public:
    CmRichEdit(CommandTarget& commands, QWidget* parent);

    // Copies the selection in the key log's clipboard types.
    void CopySelection();
    // Where copies go; the system clipboard unless a test sets its own.
    void SetClipboard(keylog::KeyLogClipboard& clipboard) { clipboard_ = &clipboard; }
    keylog::KeyLogClipboard& Clipboard() const { return *clipboard_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;

  private:
    // True when a modal dialog of the main window freezes the key log; the
    // dialog then gets the focus.
    bool HandOverToModalDialog();
    void ShowContextMenu(const QPoint& globalPos);

    CommandTarget& commands_;
    keylog::KeyLogClipboard* clipboard_;
};
