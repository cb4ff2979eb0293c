/*
 * Checks that the tool bar shows buttons only for commands its target handles, keeps the marks its
 * owner sets, and cuts its pictures from a strip. A click travels from the button's action to the
 * target's OnCommand, and the bar leaves the check mark alone. The bar does not notice new
 * handlers by itself: UpdateButtons has to ask the target again. The tests build the bar with
 * CreateBar, then fit it to its owner, and never show a window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QWidget>
#include <vector>

#include "res/app/AppPictures.h"
#include "ui/commands/CommandIds.h"
#include "ui/toolbar/Calcrest_ToolBar.h"

namespace kv::ui::toolbar {

namespace {

class Target final : public ui::commands::CommandTarget {
  public:
    explicit Target(QSet<int> handled) : handled_(std::move(handled)) {}
    bool HandlesCommand(int id) const override { return handled_.contains(id); }
    void OnCommand(int id) override { sent.push_back(id); }
    // Adds a handler without telling the bar, as when a command becomes available after the bar
    // was made.
    void Handle(int id) { handled_.insert(id); }
    std::vector<int> sent;

  private:
    QSet<int> handled_;
};

QAction* ActionAt(const Calcrest_ToolBar& bar, int index) {
    const QToolBar* widget = bar.Bar();
    // Both a bar not yet created and an index out of range give null, since value() returns a
    // default for a missing entry.
    return widget != nullptr ? widget->actions().value(index) : nullptr;
}

// The buttons shown, in order.
std::vector<int> Shown(const Calcrest_ToolBar& bar) {
    std::vector<int> ids;
    for (const QAction* action : bar.Bar()->actions()) {
        // Buttons without a handler stay in the action list but hidden, so visibility has to be
        // tested. The command id is kept in the action's data.
        if (action->isVisible()) ids.push_back(action->data().toInt());
    }
    return ids;
}

TEST(ToolBar, ShowsOnlyHandledCommandsAndKeepsTheOwnersMarks) {
    QWidget owner;
    owner.resize(300, 200);
    Target target({ui::commands::ID_TOOLBAR_CAPTURE, ui::commands::ID_TOOLBAR_POPUPDISPLAY});
    Calcrest_ToolBar bar(&owner, target);
    bar.CreateBar();
    EXPECT_TRUE(bar.HasButton(ui::commands::ID_TOOLBAR_POPUPDISPLAY));
    EXPECT_TRUE(bar.HasButton(ui::commands::ID_TOOLBAR_CAPTURE));
    EXPECT_FALSE(bar.HasButton(ui::commands::ID_TOOLBAR_NORMAL));
    EXPECT_FALSE(bar.HasButton(ui::commands::ID_TOOLBAR_KEYLOG));
    QToolBar* widget = bar.Bar();
    ASSERT_NE(widget, nullptr);
    // All five actions exist although only two are shown. Positions therefore stay fixed: index 2
    // is the pop-up display and index 4 the key log, whatever is hidden.
    ASSERT_EQ(widget->actions().size(), 5);
    EXPECT_EQ(Shown(bar), (std::vector<int>{ui::commands::ID_TOOLBAR_POPUPDISPLAY,
                                            ui::commands::ID_TOOLBAR_CAPTURE}));
    EXPECT_GT(bar.BarHeight(), 0);

    // A click sends the command; the check mark stays what the owner set.
    bar.CheckButton(ui::commands::ID_TOOLBAR_POPUPDISPLAY, true);
    ActionAt(bar, 2)->trigger();
    EXPECT_EQ(target.sent, std::vector<int>{ui::commands::ID_TOOLBAR_POPUPDISPLAY});
    // Triggering a checkable action normally flips its mark. It was set before the click, so
    // finding it still set shows that the flip did not last.
    EXPECT_TRUE(ActionAt(bar, 2)->isChecked());

    // A handler that comes later shows its button at the next update, with
    // the state the owner set meanwhile.
    bar.EnableButton(false);
    target.Handle(ui::commands::ID_TOOLBAR_KEYLOG);
    bar.UpdateButtons();
    EXPECT_EQ(Shown(bar), (std::vector<int>{ui::commands::ID_TOOLBAR_POPUPDISPLAY,
                                            ui::commands::ID_TOOLBAR_CAPTURE,
                                            ui::commands::ID_TOOLBAR_KEYLOG}));
    EXPECT_FALSE(ActionAt(bar, 4)->isEnabled());
    bar.EnableButton(true);

    // A check for a command without a button changes nothing shown.
    bar.CheckButton(ui::commands::ID_TOOLBAR_CAPTUREFRAME, true);
    EXPECT_EQ(widget->actions().size(), 5);
    // A button that took the focus on a click would take the keyboard away from the owner's
    // window.
    for (QAction* action : widget->actions())
        EXPECT_EQ(widget->widgetForAction(action)->focusPolicy(), Qt::NoFocus);

    bar.FitToOwner();
    EXPECT_EQ(widget->geometry(), QRect(0, 0, 300, bar.BarHeight()));
}

// Counts the buttons put into the bar's overflow menu.
class OverflowWatch final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt sends ActionAdded to a menu when an entry is put into it, so this also catches
        // buttons that overflow for a moment and then return to the bar.
        if (event->type() == QEvent::ActionAdded && qobject_cast<QMenu*>(watched) != nullptr)
            ++overflowed;
        // Returning false lets the event go on, so watching does not change the layout.
        return false;
    }
    int overflowed = 0;
};

// Laid out at a widget's default width before its owner's, the buttons went
// into the overflow menu first, and that menu's text cost the window's first
// picture a font of its own.
TEST(ToolBar, ABarWideEnoughNeverPutsAButtonIntoItsOverflowMenu) {
    QWidget owner;
    owner.resize(300, 200);
    Target target({ui::commands::ID_TOOLBAR_NORMAL, ui::commands::ID_TOOLBAR_FIT,
                   ui::commands::ID_TOOLBAR_POPUPDISPLAY, ui::commands::ID_TOOLBAR_CAPTURE,
                   ui::commands::ID_TOOLBAR_KEYLOG});
    OverflowWatch watch;
    // The filter sits on the application, before the bar exists, so that it also sees menus made
    // during creation and the first layout.
    qApp->installEventFilter(&watch);
    Calcrest_ToolBar bar(&owner, target);
    bar.CreateBar();
    bar.FitToOwner();
    // Drawing into a picture forces the pending layout without showing the window.
    owner.grab();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.overflowed, 0);
}

TEST(ToolBar, CellsAreCutFromTheStripWithCyanTransparent) {
    struct Case {
        int bitmap;
        int cells;
    };
    for (const Case c :
         {Case{ui::commands::IDR_TOOLBAR_MAIN, 8}, Case{ui::commands::IDR_TOOLBAR_POPUP, 2},
          Case{ui::commands::IDR_TOOLBAR_KEYLOG, 5}, Case{ui::commands::IDR_TOOLBAR_QR, 3}}) {
        const QImage strip = res::app::ToolBarBitmap(c.bitmap);
        // A cell is 17 pixels wide and 15 high, so the strip with 8 cells has to be 136 x 15.
        EXPECT_EQ(strip.size(), QSize(17 * c.cells, 15)) << c.bitmap;
    }
    QImage strip(34, 15, QImage::Format_RGB32);
    strip.fill(QColor(0, 255, 255));
    // The black pixel lies at x 20 of the strip, which is x 3 of cell 1. An offset error would put
    // it elsewhere or leave it out.
    strip.setPixel(17 + 3, 4, qRgb(0, 0, 0));
    const QImage cell = Calcrest_ToolBar::CellImage(strip, 1);
    EXPECT_EQ(qAlpha(cell.pixel(0, 0)), 0);
    EXPECT_EQ(cell.pixel(3, 4), qRgb(0, 0, 0));
    // Cell 2 would start at x 34, exactly the strip's width, so there is nothing to cut and the
    // picture is null.
    EXPECT_TRUE(Calcrest_ToolBar::CellImage(strip, 2).isNull()) << "past the strip's end";
}

}  // namespace

}  // namespace kv::ui::toolbar
