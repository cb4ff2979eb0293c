/*
 * Runs the key log window, with its toolbar on top and the text filling the rest. Create must come
 * before keys are added, as it sets the glyph format, measures the toolbar and places the window
 * from the profile. AppendKey adds at the end without scrolling; ScrollToEnd is a separate step.
 * Size and state changes are passed on to frame_, whose rectangle the destructor saves.
 */
#include "keylog/window/KeylogEditor.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <vector>

#include "emu/companion/Companion.h"
#include "keylog/export/KeyLogPlacement.h"
#include "keylog/window/CmRichEdit.h"
#include "keylog/window/KeyLogCopy.h"
#include "res/app/AppPictures.h"
#include "ui/commands/CommandIds.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/toolbar/Calcrest_ToolBar.h"
#include "ui/toolbar/ToolBarButton.h"
#include "ui/windowing/WindowFrame.h"

namespace kv::keylog::window {

namespace {

// The monitors' work areas, the primary's first.
std::vector<RECT> WorkAreas() {
    std::vector<RECT> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // With no screen the list stays empty, which the placement code takes as no monitor known.
    if (primary != nullptr) areas.push_back(ui::windowing::ToRect(primary->availableGeometry()));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) areas.push_back(ui::windowing::ToRect(screen->availableGeometry()));
    return areas;
}

}  // namespace

KeylogEditor::KeylogEditor(const ui::toolwindow::ToolWindowOwner& owner)
    : ui::toolwindow::CCalcrestDialog(owner),
      // The key log handles none of its toolbar's commands: they go on to
      // the main window.
      toolBar_(std::make_unique<ui::toolbar::Calcrest_ToolBar>(
          ui::toolbar::KeyLogToolBarButtons(), this, Commands(), ui::commands::IDR_TOOLBAR_KEYLOG)),
      // A resize by the user needs nothing more than the layout.
      frame_(
          *this, owner.window, [] {},
          [this](const RECT& intended) {
              // The minimum depends on the frame's margins, so it is refreshed first; an outdated,
              // larger one could keep the window from taking the intended size.
              ApplyMinimumSize();
              frame_.SetFrameRect(intended);
          }) {
    // The window is the Qt parent and deletes the edit.
    LogEdit = new CmRichEdit(Commands(), this);
}

// The position is saved on destruction, not on closing, while frame_ still exists.
KeylogEditor::~KeylogEditor() {
    ui::settings::ProfileSettings settings(*Owner().profile, false);
    settings.KEYLOGPOS = frame_.FrameRect();
    settings.WriteRect(ui::settings::SETTING_KEYLOGPOS);
}

void KeylogEditor::Create() {
    setWindowIcon(res::app::AppIcon());
    setWindowTitle(QStringLiteral("KeyLog"));
    FontSize = ui::settings::ProfileSettings(*Owner().profile, false)
                   .ReadInt(ui::settings::SETTING_KEYLOGFONT);
    SetKeyLogFont(FontSize);
    if (toolBar_) {
        toolBar_->CreateBar();
        // Needed before GetKeyLogRect, which adds it to the default height, and before
        // LayoutKeyLog, which starts the text below it.
        ToolBarHeight = toolBar_->BarHeight();
    }
    ApplyMinimumSize();
    frame_.SetFrameRect(GetKeyLogRect());
    // Qt holds back the resize event of a hidden window until it is shown, so the first layout is
    // done here.
    LayoutKeyLog();
    show();
}

// The limits count the whole frame, while setMinimumSize counts the inside. With margins of 8 left
// and right, 120 becomes 104; max keeps the result at 1 or more when the margins are larger than
// the limit.
void KeylogEditor::ApplyMinimumSize() {
    const QMargins m = frame_.Margins();
    setMinimumSize(std::max(1, keylog::export_::kKeyLogMinWidth - m.left() - m.right()),
                   std::max(1, keylog::export_::kKeyLogMinHeight - m.top() - m.bottom()));
}

RECT KeylogEditor::GetKeyLogRect() const {
    const RECT stored = ui::settings::ProfileSettings(*Owner().profile, false)
                            .ReadRect(ui::settings::SETTING_KEYLOGPOS);
    const QWidget* main = Owner().window;
    // frameGeometry includes the title bar and borders. Without a main window the owner is an
    // all-zero rectangle.
    const RECT owner = main != nullptr ? ui::windowing::ToRect(main->frameGeometry()) : RECT{};
    return keylog::export_::GetKeyLogRect(stored, owner, WorkAreas(), ToolBarHeight,
                                          OtherToolWindowRects());
}

bool KeylogEditor::KeepsKey(const QKeyEvent& key) const { return CmRichEdit::KeepsKey(key); }

// Qt counts the final paragraph mark, so an empty document has one character and gives 0 keys. The
// count holds because AppendKey inserts one UTF-16 unit per key.
int KeylogEditor::KeyCount() const { return LogEdit->document()->characterCount() - 1; }

int KeylogEditor::AppendKey(int32_t id0, int32_t id1) {
    // A full log returns 0 and is left unchanged; the caller has to make room or drop the key.
    if (KeyCount() >= MaxKeys) return 0;
    const QChar glyph(emu::companion::GetKeyGlyph(id0, id1));
    // Inserted at the end by a cursor of its own: the user's caret and
    // selection stay, and no key costs more than its own glyph.
    QTextCursor end(LogEdit->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString(glyph), glyphFormat_);
    return 1;
}

void KeylogEditor::ScrollToEnd() {
    QTextCursor caret = LogEdit->textCursor();
    // Moving the caret would drop the user's selection, so with one present only the scroll bar
    // moves.
    if (!caret.hasSelection()) {
        caret.movePosition(QTextCursor::End);
        LogEdit->setTextCursor(caret);
        LogEdit->ensureCursorVisible();
    }
    QScrollBar* bar = LogEdit->verticalScrollBar();
    bar->setValue(bar->maximum());
}

void KeylogEditor::ClearKeyLog() {
    QTextCursor all(LogEdit->document());
    all.select(QTextCursor::Document);
    // This also ends any selection in the view, so ScrollToEnd is free to move the caret.
    // glyphFormat_ is kept, and new keys look as before.
    all.removeSelectedText();
    ScrollToEnd();
}

// The font is set in three places: the document default, the format for keys still to come, and
// the glyphs already there. Leaving one out would mix sizes on screen or in copies. FontSize is
// not updated here.
void KeylogEditor::SetKeyLogFont(int points) {
    const QString family = QString::fromStdU16String(KeyFontName());
    QFont font(family);
    font.setPointSize(points);
    LogEdit->document()->setDefaultFont(font);
    glyphFormat_ = QTextCharFormat();
    glyphFormat_.setFontFamilies({family});
    glyphFormat_.setFontPointSize(points);
    QTextCursor all(LogEdit->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(glyphFormat_);
}

void KeylogEditor::SelectAllKeys() { LogEdit->selectAll(); }

// The result can be dropped because CopyKeyLog reports failures itself.
void KeylogEditor::CopyToClipboard() { CopyKeyLog(*LogEdit, LogEdit->Clipboard()); }

void KeylogEditor::LayoutKeyLog() {
    if (toolBar_) toolBar_->FitToOwner();
    // A window lower than its toolbar gives the text height 0, not a negative one.
    LogEdit->setGeometry(0, ToolBarHeight, width(), std::max(0, height() - ToolBarHeight));
    // A new width rewraps the text and changes its line count, so the end has to be found again.
    ScrollToEnd();
}

void KeylogEditor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutKeyLog();
    frame_.Resized();
}

void KeylogEditor::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    frame_.Moved();
}

void KeylogEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    frame_.Shown();
}

void KeylogEditor::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Other changes, such as font or style, arrive here too and do not concern the frame.
    if (event->type() == QEvent::WindowStateChange) frame_.StateChanged();
}

void KeylogEditor::closeEvent(QCloseEvent* event) {
    // The window hides at once; the main window destroys it when the notice
    // arrives.
    event->accept();
    // A notice instead of a direct call, since destroying the window at this point would delete it
    // inside its own event handler.
    PostToOwner(platform::messages::WM_EMU_KEYLOG_CLOSED);
}

}  // namespace kv::keylog::window
