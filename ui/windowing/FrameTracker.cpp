#include "ui/windowing/FrameTracker.h"

#include <QTimer>
#include <QWidget>
#include <utility>

#include "ui/windowing/WindowFrame.h"
#include "ui/windowing/X11Window.h"

namespace kv::ui::windowing {

namespace {

// How long the frame must keep still before a drag or move counts as ended.
constexpr int kQuietMs = 250;
// How many quiet periods a shown window waits for its frame at most, when
// the window manager frames the program's windows (that of `like` is).
constexpr int kMaxWaitsForFrame = 20;

}  // namespace

FrameTracker::FrameTracker(QWidget& window, const QWidget* like, std::function<void()> onResized,
                           std::function<void(const RECT&)> onFramed)
    : window_(window),
      like_(like),
      onResized_(std::move(onResized)),
      onFramed_(std::move(onFramed)),
      quiet_(
          kQuietMs, [this] { OnQuiet(); }, &ui::windowing::x11::PointerButtonHeld) {}

QMargins FrameTracker::Margins() const {
    const QMargins own = WindowFrameMargins(window_);
    if (!own.isNull() || like_ == nullptr) return own;
    return WindowFrameMargins(*like_);
}

RECT FrameTracker::FrameRect() const {
    const QRect client = window_.geometry();
    const QMargins m = Margins();
    return {client.left() - m.left(), client.top() - m.top(), client.right() + 1 + m.right(),
            client.bottom() + 1 + m.bottom()};
}

void FrameTracker::SetFrameRect(const RECT& frame) {
    const QMargins m = Margins();
    intended_ = frame;
    marginsAtPlacement_ = m;
    // Qt may bound the size by the window's limits; what it gives is what
    // the program asked for.
    const QRect client = ClientRectForFrame(frame, m);
    intendedClient_ =
        client.size().boundedTo(window_.maximumSize()).expandedTo(window_.minimumSize());
    window_.setGeometry(client);
    if (window_.isVisible()) quiet_.Poke();
}

void FrameTracker::Shown() {
    waitsForFrame_ = 0;
    quiet_.Poke();
}

void FrameTracker::Resized() {
    if (!window_.isVisible()) return;
    if (window_.size() != intendedClient_) sizing_ = true;
    quiet_.Poke();
}

void FrameTracker::StateChanged() {
    // Some window managers offer maximise and full screen whatever the
    // window asks for; the window's size is its own, so it goes back.
    if ((window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) return;
    QTimer::singleShot(0, &window_, [w = &window_] {
        w->setWindowState(w->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    });
}

void FrameTracker::Moved() {
    if (window_.isVisible()) quiet_.Poke();
}

void FrameTracker::OnQuiet() {
    if (!window_.isVisible()) return;
    // The frame may come without a move or resize of the client area.
    const bool framed = !WindowFrameMargins(window_).isNull();
    const bool othersFramed = like_ != nullptr && !WindowFrameMargins(*like_).isNull();
    if (!framed && othersFramed && waitsForFrame_ < kMaxWaitsForFrame) {
        ++waitsForFrame_;
        quiet_.Poke();
        return;
    }
    if (Margins() != marginsAtPlacement_) {
        // Framed (or framed anew): place the window again with the real frame.
        // A drag under way ends once that placement has settled.
        const RECT intended = intended_;
        if (onFramed_) onFramed_(intended);
        if (Margins() != marginsAtPlacement_) SetFrameRect(intended);
        return;
    }
    if (!sizing_) {
        intended_ = FrameRect();  // a move by the caption is the user's to keep
        return;
    }
    intended_ = FrameRect();
    intendedClient_ = window_.size();
    sizing_ = false;
    onResized_();
}

}  // namespace kv::ui::windowing
