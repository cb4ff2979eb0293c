/*
 * Listens to the raw X events that Qt receives and calls back when _NET_FRAME_EXTENTS changes on
 * one window. The constructor looks up the atom, then the window id, and installs the filter last;
 * if an earlier step fails, the object stays idle.
 */
#include "app/X11FrameWatch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace kv::app::x11 {

FrameWatch::FrameWatch(QWidget& window, std::function<void()> changed)
    : changed_(std::move(changed)) {
    auto* app = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    xcb_connection_t* c = app != nullptr ? app->connection() : nullptr;
    if (c == nullptr) return;
    static constexpr char kName[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(kName)), kName), nullptr);
    if (reply == nullptr) return;
    property_ = reply->atom;
    std::free(reply);
    window_ = static_cast<uint32_t>(window.winId());
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameWatch::~FrameWatch() {
    // window_ is set just before the filter is installed, so 0 means there is nothing to remove.
    // The application object may already be gone by now.
    if (window_ != 0 && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool FrameWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event that a client sent with SendEvent; it is masked off so that only
    // the type is compared.
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
    // Seen by Qt as well: the filter only listens.
    if (notify->window == window_ && notify->atom == property_) changed_();
    return false;
}

}  // namespace kv::app::x11
