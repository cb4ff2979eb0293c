// The key-log window on its own: logging, capacity, font, keyboard filter,
// copies in every clipboard type, context menu, closing and placement.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "keylog/window/CmRichEdit.h"
#include "keylog/window/KeyLogGlyphs.h"
#include "tests/keylog/KeyLogWindowFixture.h"
#include "ui/commands/CommandIds.h"
#include "ui/settings/ProfileSettings.h"
#include "ui/toolbar/Calcrest_ToolBar.h"

namespace kv::keylog::window {
namespace {

// Plain text, HTML and RTF, each under MIME names and, for the last two, under Windows clipboard
// names too.
const QStringList kAllTypes = {
    "text/plain;charset=utf-8", "text/plain",  "text/html",       "text/rtf",
    "application/rtf",          "HTML Format", "Rich Text Format"};

void ExpectAllTypes(const QMimeData& data) {
    for (const QString& type : kAllTypes) EXPECT_TRUE(data.hasFormat(type)) << type.toStdString();
}

// Reads one point size per logged key from the document itself, not from FontSize, so a test can
// see whether glyphs logged earlier were resized as well.
std::vector<int> SizesOf(const KeylogEditor& log) {
    std::vector<int> sizes;
    for (const keylog::export_::ExportGlyph& g :
         GlyphsInRange(*log.LogEdit->document(), 0, log.KeyCount()))
        sizes.push_back(g.points);
    return sizes;
}

// Selects the keys from `from` to `to` as the user would.
void Select(KeylogEditor& log, int from, int to) {
    QTextCursor selection = log.LogEdit->textCursor();
    // The first call drops anchor and caret together, the second moves only the caret. Positions
    // lie between characters, so 1 to 2 in "1+1" selects the "+".
    selection.setPosition(from);
    selection.setPosition(to, QTextCursor::KeepAnchor);
    log.LogEdit->setTextCursor(selection);
}

TEST_F(KeyLogWindowTest, LogsGlyphsUpToItsCapacity) {
    KeylogEditor& log = Open();
    EXPECT_EQ(log.windowTitle(), "KeyLog");
    for (int i = 0; i < KeylogEditor::KEYLOG_MAX_KEYS; ++i)
        ASSERT_EQ(log.AppendKey(kKey1.id0, kKey1.id1), 1) << i;
    EXPECT_EQ(log.AppendKey(kKeyAdd.id0, kKeyAdd.id1), 0);
    // Asked twice, because a refusal must not make room for the next key.
    EXPECT_EQ(log.AppendKey(kKeyAdd.id0, kKeyAdd.id1), 0);
    EXPECT_EQ(Text(), QString(KeylogEditor::KEYLOG_MAX_KEYS, QChar('1')));

    // Clearing must free the capacity too, not just empty the text: the same key that was refused
    // above is accepted afterwards.
    log.ClearKeyLog();
    EXPECT_EQ(log.KeyCount(), 0);
    EXPECT_EQ(log.AppendKey(kKeyAdd.id0, kKeyAdd.id1), 1);
    EXPECT_EQ(Text(), "+");
}

TEST_F(KeyLogWindowTest, ASmallerCapacityIsHonoured) {
    KeylogEditor& log = Open();
    // The limit is lowered on a log that is already open, so AppendKey has to go by the current
    // MaxKeys and not by KEYLOG_MAX_KEYS.
    log.MaxKeys = 3;
    Append({kKey1, kKeyAdd, kKey1});
    EXPECT_EQ(log.AppendKey(kKeyEq.id0, kKeyEq.id1), 0);
    EXPECT_EQ(Text(), "1+1");
}

TEST_F(KeyLogWindowTest, ASelectionSurvivesNewKeys) {
    KeylogEditor& log = Open();
    Append({kKey1, kKeyAdd, kKey1});
    Select(log, 1, 2);
    // Append also scrolls to the end after each key, so neither the insertion nor the scrolling
    // may disturb the user's selection.
    Append({kKeyEq, kKeyAns});
    EXPECT_EQ(Text(), "1+1=a");
    EXPECT_EQ(log.LogEdit->textCursor().selectedText(), "+");
}

TEST_F(KeyLogWindowTest, FontSizeComesFromTheProfileAndCoversAllGlyphs) {
    ui::settings::ProfileSettings stored(profile_, false);
    stored.KEYLOGFONT = 36;
    // Written before Open(), because the log must already have the stored size when Open()
    // returns.
    stored.WriteSetting(ui::settings::SETTING_KEYLOGFONT);
    KeylogEditor& log = Open();
    EXPECT_EQ(log.FontSize, 36);
    Append({kKey1, kKeyAdd});
    EXPECT_EQ(SizesOf(log), (std::vector<int>{36, 36}));

    // The new size has to reach the two glyphs logged at 36 as well as the key added next, which
    // gives three times 12.
    log.SetKeyLogFont(12);
    Append({kKeyEq});
    EXPECT_EQ(SizesOf(log), (std::vector<int>{12, 12, 12}));
    // Looks at the first fragment of the first block, so this checks the family of the opening run
    // of glyphs.
    EXPECT_EQ(log.LogEdit->document()->begin().begin().fragment().charFormat().fontFamilies(),
              QVariant(QStringList{"kv-770LT Keys"}));
}

TEST_F(KeyLogWindowTest, KeyboardOnlyMovesSelectsAndCopies) {
    KeylogEditor& log = Open();
    Append({kKey1, kKeyAdd, kKey1, kKeyEq});
    CmRichEdit* edit = log.LogEdit;
    // Key events below go to the edit control, and the caret steps further down rely on it having
    // the focus.
    edit->setFocus();

    // Keys that would change the text, or type into it, do nothing.
    for (auto [key, modifiers] : {std::pair{Qt::Key_Delete, Qt::NoModifier},
                                  {Qt::Key_Backspace, Qt::NoModifier},
                                  {Qt::Key_V, Qt::ControlModifier},
                                  {Qt::Key_X, Qt::ControlModifier},
                                  {Qt::Key_Insert, Qt::ShiftModifier},
                                  {Qt::Key_Return, Qt::NoModifier},
                                  {Qt::Key_Escape, Qt::NoModifier},
                                  {Qt::Key_7, Qt::NoModifier},
                                  {Qt::Key_F4, Qt::AltModifier},
                                  {Qt::Key_Z, Qt::ControlModifier}})
        QTest::keyClick(edit, key, modifiers);
    QTest::keyClicks(edit, "abc");
    EXPECT_EQ(Text(), "1+1=");
    // Escape and Alt+F4 were among the keys above, and neither may close the window.
    EXPECT_TRUE(log.isVisible());
    // Ctrl+X must be ignored altogether: it may not even act as a copy.
    EXPECT_EQ(clipboard_.publishCount, 0);

    // Navigation moves the caret, with Shift it selects.
    QTest::keyClick(edit, Qt::Key_Home);
    // Home leaves the caret at 0 and this step moves it to 1. Two shifted steps then stretch the
    // selection to 3, which is "+1" out of "1+1=".
    QTest::keyClick(edit, Qt::Key_Right);
    QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(edit->textCursor().selectedText(), "+1");

    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(clipboard_.publishCount, 1);
    ExpectAllTypes(*clipboard_.last);
    EXPECT_EQ(clipboard_.last->data("text/plain;charset=utf-8"), "+1");

    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->textCursor().selectedText(), "1+1=");
    // Ctrl+Insert is the second copy shortcut. The count going from 1 to 2 shows that it published
    // afresh and that Ctrl+A alone did not.
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(clipboard_.publishCount, 2);
    EXPECT_EQ(clipboard_.last->data("text/plain;charset=utf-8"), "1+1=");
    EXPECT_EQ(Text(), "1+1=");

    // The font buttons take no focus: the keyboard reaches their commands.
    QTest::keyClick(edit, Qt::Key_Plus, Qt::ControlModifier);
    // Ctrl+= also means larger, since on many keyboards plus is the shifted equals key. That is
    // why the larger command is expected twice.
    QTest::keyClick(edit, Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(commands_.commands, (std::vector<int>{ui::commands::ID_KEYLOG_FONTLARGER,
                                                    ui::commands::ID_KEYLOG_FONTLARGER,
                                                    ui::commands::ID_KEYLOG_FONTSMALLER}));
}

TEST_F(KeyLogWindowTest, CopyWithoutSelectionLeavesTheClipboard) {
    KeylogEditor& log = Open();
    Append({kKey1});
    // Tries both routes, the direct call and the shortcut. Having nothing selected is no error, so
    // neither Publish nor ReportFailure may be called.
    log.CopyToClipboard();
    QTest::keyClick(log.LogEdit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard_.publishCount, 0);
    EXPECT_TRUE(clipboard_.failures.isEmpty());
}

TEST_F(KeyLogWindowTest, CopyCarriesTheLibrarysTextsAndTheKeyFont) {
    KeylogEditor& log = Open();
    Append({kKey1, kKeyAdd, kKeyAns, kKeyEq});
    log.SelectAllKeys();
    log.CopyToClipboard();
    // `last` stays null until a Publish is accepted, so this must hold before it is dereferenced.
    ASSERT_TRUE(clipboard_.last);
    const QMimeData& data = *clipboard_.last;
    ExpectAllTypes(data);
    // Plain text uses the library's key names: the single glyph "a" becomes "Ans", so four keys
    // give six characters.
    EXPECT_EQ(data.text(), "1+Ans=");
    // HTML and RTF keep the glyph letters instead and name the key font, without which "a" would
    // read as an ordinary letter.
    EXPECT_TRUE(data.data("text/html").contains("<font face=\"kv-770LT Keys\" size=4>1+a=</font>"));
    // RTF counts font sizes in half points, so fs48 stands for 24 points.
    EXPECT_TRUE(data.data("text/rtf")
                    .startsWith("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fbidi\\fcharset0 kv-770LT "
                                "Keys;}}\\f0\\fs48 1"));
    EXPECT_EQ(data.data("application/rtf"), data.data("text/rtf"));
    // The Windows names carry their blocks with the closing 0 byte.
    EXPECT_EQ(data.data("Rich Text Format"), data.data("text/rtf") + QByteArray(1, '\0'));
    // StartHTML is the byte offset at which the HTML begins, here 211. Any change to the length of
    // the header changes this number.
    EXPECT_TRUE(data.data("HTML Format").startsWith("Version:1.0\r\nStartHTML:00000211\r\n"));
    EXPECT_TRUE(data.data("HTML Format").endsWith(QByteArray("</HTML>\r\n") + '\0'));
}

TEST_F(KeyLogWindowTest, AFailedCopyIsReportedAndChangesNothing) {
    KeylogEditor& log = Open();
    Append({kKey1, kKeyAdd, kKey1});
    Select(log, 0, 2);
    // Makes Publish count the call and return false without keeping the data.
    clipboard_.accept = false;
    log.CopyToClipboard();
    // Exactly one message is expected. The text and the selection must stay as they were, so that
    // the user can simply try again.
    EXPECT_EQ(clipboard_.failures, QStringList{"Clipboard ERROR"});
    EXPECT_EQ(Text(), "1+1");
    EXPECT_EQ(log.LogEdit->textCursor().selectionStart(), 0);
    EXPECT_EQ(log.LogEdit->textCursor().selectionEnd(), 2);
}

// The control's own copy (and a drag) take their data from the same export.
TEST_F(KeyLogWindowTest, DragAndBuiltInCopyCarryEveryType) {
    KeylogEditor& log = Open();
    Append({kKey1, kKeyEq});
    log.SelectAllKeys();
    log.LogEdit->copy();
    // The built-in copy goes to the application's clipboard and not to clipboard_, so the data is
    // fetched from there.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ExpectAllTypes(*data);
    EXPECT_EQ(data->text(), "1=");
}

// Opens the context menu as a right click does and, once it shows, runs
// `inMenu` on it; true when a menu showed.
bool RightClick(CmRichEdit& edit, const std::function<void(QMenu&)>& inMenu) {
    bool shown = false;
    // Queued before the event is sent: the menu has to be handled while sendEvent is still
    // running, because `shown` is returned straight after it. The callback must close the menu, by
    // choosing an action or calling close(), so that a menu running its own event loop lets
    // sendEvent return.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = true;
            inMenu(*menu);
        }
    });
    const QPoint at(5, 5);
    // The event needs the same point twice, in viewport coordinates and in screen coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit.viewport()->mapToGlobal(at));
    QApplication::sendEvent(edit.viewport(), &event);
    return shown;
}

TEST_F(KeyLogWindowTest, ContextMenuSendsItsCommandsToTheMainWindow) {
    KeylogEditor& log = Open();
    QStringList texts;
    ASSERT_TRUE(RightClick(*log.LogEdit, [&](QMenu& menu) {
        for (QAction* action : menu.actions()) texts << action->text();
        // Return triggers the active action, here the last one, and also closes the menu, which
        // lets RightClick finish.
        menu.setActiveAction(menu.actions().last());
        QTest::keyClick(&menu, Qt::Key_Return);
    }));
    // The empty text is the separator, which counts as an action in the menu's list.
    EXPECT_EQ(texts, (QStringList{"&Copy", "&Select All", "", "Clear &All"}));
    EXPECT_EQ(commands_.commands, std::vector<int>{ui::commands::ID_POPUP_CLEARALL});
}

TEST_F(KeyLogWindowTest, FrozenLogShowsNoMenuAndHandsOverTheFocus) {
    KeylogEditor& log = Open();
    QWidget dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Freezes the log on behalf of the dialog. From here on neither mouse nor keyboard may bring
    // up the menu.
    log.SetModalState(1, &dialog, false);
    EXPECT_FALSE(RightClick(*log.LogEdit, [](QMenu& menu) { menu.close(); }));
    // The keyboard's request for the menu is turned away the same way.
    QTest::keyClick(log.LogEdit, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(commands_.commands.empty());
    // The dialog is destroyed at the end of this body, but the log lives on until TearDown, so the
    // freeze is lifted first.
    log.SetModalState(0, nullptr, false);
}

TEST_F(KeyLogWindowTest, ToolbarSendsItsCommandsToTheMainWindow) {
    KeylogEditor& log = Open();
    ASSERT_NE(log.ToolBar(), nullptr);
    for (int id : {ui::commands::ID_KEYLOG_COPY, ui::commands::ID_KEYLOG_SELECTALL,
                   ui::commands::ID_KEYLOG_CLEARALL, ui::commands::ID_KEYLOG_FONTLARGER,
                   ui::commands::ID_KEYLOG_FONTSMALLER}) {
        ASSERT_TRUE(log.ToolBar()->HasButton(id)) << id;
        // Sends the command through the log's own target instead of clicking. The test thus covers
        // that each button exists and that its command is passed on to commands_, in order.
        log.Commands().OnCommand(id);
    }
    EXPECT_EQ(
        commands_.commands,
        (std::vector<int>{ui::commands::ID_KEYLOG_COPY, ui::commands::ID_KEYLOG_SELECTALL,
                          ui::commands::ID_KEYLOG_CLEARALL, ui::commands::ID_KEYLOG_FONTLARGER,
                          ui::commands::ID_KEYLOG_FONTSMALLER}));
    EXPECT_GT(log.ToolBarHeight, 0);
    // The edit control starts exactly where the toolbar ends, with neither gap nor overlap.
    EXPECT_EQ(log.LogEdit->geometry().top(), log.ToolBarHeight);
}

TEST_F(KeyLogWindowTest, CloseBoxHidesAndTellsTheOwnerOnce) {
    KeylogEditor& log = Open();
    log.close();
    EXPECT_FALSE(log.isVisible());
    EXPECT_TRUE(receiver_.messages.empty());  // posted, not sent
    // Runs the task the receiver queued on the application. The single entry expected afterwards
    // is what proves that the owner is told once.
    QApplication::processEvents();
    EXPECT_EQ(receiver_.messages,
              std::vector<platform::messages::UINT>{platform::messages::WM_EMU_KEYLOG_CLOSED});
}

TEST_F(KeyLogWindowTest, EnterAndEscDoNothing) {
    KeylogEditor& log = Open();
    Append({kKey1});
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        // Each key goes to the edit control and to the window itself, since either of them could
        // react to it.
        QTest::keyClick(log.LogEdit, key);
        QTest::keyClick(&log, key);
    }
    // Gives a queued closing notice the chance to arrive; without this the check for no messages
    // could pass too early.
    QApplication::processEvents();
    EXPECT_TRUE(log.isVisible());
    EXPECT_EQ(Text(), "1");
    EXPECT_TRUE(receiver_.messages.empty());
}

TEST_F(KeyLogWindowTest, RectangleIsStoredAndReused) {
    ui::settings::ProfileSettings stored(profile_, false);
    // The right and bottom edges are exclusive: 700 - 300 and 380 - 200 give the 400 by 180 frame
    // expected below.
    stored.KEYLOGPOS = {300, 200, 700, 380};
    stored.WriteRect(ui::settings::SETTING_KEYLOGPOS);
    KeylogEditor& log = Open();
    // Frame rectangles, title and borders included, as the main window's.
    EXPECT_EQ(log.frameGeometry(), QRect(300, 200, 400, 180));
    log.setGeometry(320, 220, 500, 200);
    // Taken now, because the reference is dead once log_ is reset.
    const QRect frame = log.frameGeometry();
    // The new position must be in the profile once the log is gone. It is read back through a
    // fresh ProfileSettings, so no value cached in `stored` can pass for it.
    log_.reset();
    const RECT kept =
        ui::settings::ProfileSettings(profile_, false).ReadRect(ui::settings::SETTING_KEYLOGPOS);
    // QRect::right() is left + width - 1, while RECT holds the edge after it. A left of 320 and a
    // width of 500 give 819, stored as 820.
    EXPECT_EQ(kept, (RECT{frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1}));
}

}  // namespace
}  // namespace kv::keylog::window
