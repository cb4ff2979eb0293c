/*
 * Builds a bar of icon buttons from a table and passes each click to a CommandTarget as a command
 * id. The marks and the key-log button's enabled state are kept in the object as well as on the
 * buttons, so they can be set before CreateBar has made any; UpdateButtons then applies them. The
 * owner calls FitToOwner to give the bar its width and refresh the buttons.
 */
#include "ui/toolbar/Calcrest_ToolBar.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include "res/app/AppPictures.h"
#include "ui/commands/CommandIds.h"

namespace kv::ui::toolbar {

namespace {

// Pixels of this colour in a strip become transparent in the button's icon.
constexpr QRgb kMaskColour = qRgb(0, 255, 255);

}  // namespace

Calcrest_ToolBar::Calcrest_ToolBar(QWidget* mainWindow, ui::commands::CommandTarget& target)
    : Calcrest_ToolBar(MainToolBarButtons(), mainWindow, target, ui::commands::IDR_TOOLBAR_MAIN) {}

Calcrest_ToolBar::Calcrest_ToolBar(std::span<const ToolBarButton> table, QWidget* toolWindow,
                                   ui::commands::CommandTarget& target, int bitmapId)
    : bitmapId_(bitmapId),
      buttons_(table.begin(), table.end()),
      owner_(toolWindow),
      target_(target) {}

// The bar is also a child of the owner widget, which may have deleted it already; the pointer is
// then null, and deleting null does nothing.
Calcrest_ToolBar::~Calcrest_ToolBar() { delete bar_.data(); }

QImage Calcrest_ToolBar::CellImage(const QImage& strip, int index) {
    // In a strip of exactly three cells the indexes 0 to 2 pass; 3 gives a null image, and
    // CreateBar then leaves the button without an icon.
    if (strip.isNull() || index < 0 || (index + 1) * kCellWidth > strip.width()) return {};
    // The loop below reads each pixel as a 32-bit QRgb, so the cell must have this format whatever
    // the strip's own is.
    QImage cell = strip.copy(index * kCellWidth, 0, kCellWidth, kCellHeight)
                      .convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cell.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
        for (int x = 0; x < cell.width(); ++x) {
            // The alpha byte is left out of the comparison; 0 is fully transparent.
            if ((row[x] & 0xFFFFFF) == (kMaskColour & 0xFFFFFF)) row[x] = 0;
        }
    }
    return cell;
}

void Calcrest_ToolBar::CreateBar() {
    // A second call while the bar exists does nothing, so buttons are not added twice.
    if (bar_ || owner_ == nullptr) return;
    bar_ = new QToolBar(owner_);
    bar_->setMovable(false);
    bar_->setFloatable(false);
    bar_->setFocusPolicy(Qt::NoFocus);
    bar_->setIconSize(QSize(kCellWidth, kCellHeight));
    bar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar_->setContextMenuPolicy(Qt::PreventContextMenu);
    const QImage strip = res::app::ToolBarBitmap(bitmapId_);
    for (const ToolBarButton& button : buttons_) {
        const int id = button.CommandId;
        QAction* action = bar_->addAction(QString());
        action->setData(id);
        const QImage cell = CellImage(strip, button.ImageIndex);
        if (!cell.isNull()) action->setIcon(QIcon(QPixmap::fromImage(cell)));
        // With the bar as context the connection ends when the bar is deleted. The destructor
        // deletes the bar, so the captured `this` is not used after the object has gone.
        QObject::connect(action, &QAction::triggered, bar_, [this, id] { Triggered(id); });
        // Each button is a widget with a focus policy of its own; setting the bar's alone would
        // not stop a button from taking the keyboard focus.
        if (QWidget* w = bar_->widgetForAction(action)) w->setFocusPolicy(Qt::NoFocus);
        // If a table held the same id twice, only the later button would be found here and updated
        // afterwards.
        actions_[id] = action;
    }
    UpdateButtons();
    // Room for every button until the owner gives the bar its width: at a new
    // widget's default width the layout would first move buttons into the
    // overflow menu, whose text costs the first picture a font load.
    if (QToolBar* bar = bar_.data()) bar->resize(bar->sizeHint());
    bar_->show();
}

void Calcrest_ToolBar::UpdateButtons() {
    for (const auto& [id, action] : actions_) {
        // A button whose command the target does not handle is hidden, not greyed, and this is
        // asked again at each update.
        action->setVisible(target_.HandlesCommand(id));
        if (id == ui::commands::ID_TOOLBAR_KEYLOG) action->setEnabled(keyLogEnabled_);
        // Only ids given to CheckButton become checkable, even when the mark given was off.
        if (auto it = checks_.find(id); it != checks_.end()) {
            action->setCheckable(true);
            action->setChecked(it->second);
        }
    }
}

void Calcrest_ToolBar::FitToOwner() {
    QToolBar* bar = bar_.data();
    if (bar == nullptr) return;
    const int width = owner_ != nullptr ? owner_->width() : 0;
    // Must come before BarHeight, whose size hint depends on which buttons are visible.
    UpdateButtons();
    bar->setGeometry(0, 0, width, BarHeight());
    if (QWidget* focus = focusWindow_.data()) focus->setFocus(Qt::OtherFocusReason);
}

int Calcrest_ToolBar::BarHeight() const {
    const QToolBar* bar = bar_.data();
    return bar != nullptr ? bar->sizeHint().height() : 0;
}

QAction* Calcrest_ToolBar::ActionFor(int commandId) const {
    auto it = actions_.find(commandId);
    return it != actions_.end() ? it->second : nullptr;
}

bool Calcrest_ToolBar::HasButton(int commandId) const {
    const QAction* action = ActionFor(commandId);
    // This is the action's own flag, so it does not tell whether the bar itself is on screen.
    return action != nullptr && action->isVisible();
}

void Calcrest_ToolBar::CheckButton(int commandId, bool on) {
    checks_[commandId] = on;
    if (QAction* action = ActionFor(commandId)) {
        action->setCheckable(true);
        action->setChecked(on);
    }
}

bool Calcrest_ToolBar::IsButtonChecked(int commandId) const {
    auto it = checks_.find(commandId);
    return it != checks_.end() && it->second;
}

void Calcrest_ToolBar::EnableButton(bool enabled) {
    keyLogEnabled_ = enabled;
    if (QAction* action = ActionFor(ui::commands::ID_TOOLBAR_KEYLOG)) action->setEnabled(enabled);
}

bool Calcrest_ToolBar::IsButtonEnabled() const { return keyLogEnabled_; }

void Calcrest_ToolBar::Triggered(int commandId) {
    // A checkable button toggles itself when clicked; its mark belongs to
    // the owner, so put it back before the command runs.
    if (QAction* action = ActionFor(commandId); action != nullptr && action->isCheckable()) {
        // setChecked does not emit triggered, so this does not call Triggered again.
        action->setChecked(IsButtonChecked(commandId));
    }
    // Comes last, so a mark the command sets through CheckButton is not overwritten by the step
    // above.
    target_.OnCommand(commandId);
}

}  // namespace kv::ui::toolbar
