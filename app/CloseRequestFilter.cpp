/*
 * Picks WM_DELETE_WINDOW client messages out of the raw xcb event stream while a modal widget is
 * active. The constructor looks up the two atoms that nativeEventFilter compares against, and
 * installs the filter only when both are known. A match on the main window or a direct child tool
 * window queues a close and consumes the event; everything else returns false and goes on to Qt.
 */
#include "app/CloseRequestFilter.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "ui/toolwindow/CCalcrestDialog.h"

namespace kv::app {

namespace {

uint32_t InternAtom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // No reply gives 0, the value the constructor takes as "atom unknown"; a real reply is
    // malloc'd by xcb and must be freed here.
    if (reply == nullptr) return 0;
    const uint32_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace

CloseRequestFilter::CloseRequestFilter(QWidget& window, std::function<void()> onClose)
    : window_(&window), onClose_(std::move(onClose)) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) return;
    protocolsAtom_ = InternAtom(connection, "WM_PROTOCOLS");
    deleteWindowAtom_ = InternAtom(connection, "WM_DELETE_WINDOW");
    if (protocolsAtom_ != 0 && deleteWindowAtom_ != 0) qApp->installNativeEventFilter(this);
}

// Also runs when nothing was installed; Qt ignores the removal then.
CloseRequestFilter::~CloseRequestFilter() { qApp->removeNativeEventFilter(this); }

bool CloseRequestFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    const QWidget* window = window_.data();
    if (eventType != "xcb_generic_event_t" || window == nullptr) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, as these are: 0xa1 & 0x7f = 0x21 (33),
    // XCB_CLIENT_MESSAGE.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = static_cast<const xcb_client_message_event_t*>(message);
    if (client->format != 32 || client->type != protocolsAtom_ ||
        client->data.data32[0] != deleteWindowAtom_ || QApplication::activeModalWidget() == nullptr)
        return false;
    if (client->window == window->internalWinId()) {
        // Out of the X event's handling first; the close ends the dialog's loop.
        QMetaObject::invokeMethod(window_, onClose_, Qt::QueuedConnection);
        return true;
    }
    for (ui::toolwindow::CCalcrestDialog* tool :
         window->findChildren<ui::toolwindow::CCalcrestDialog*>(Qt::FindDirectChildrenOnly)) {
        // internalWinId, unlike winId, creates no native window; it is 0 for a tool that has none
        // yet.
        if (tool->isWindow() && tool->internalWinId() == client->window) {
            // The dialog stays; only the tool window closes, saving its place.
            QMetaObject::invokeMethod(
                tool, [tool] { tool->close(); }, Qt::QueuedConnection);
            return true;
        }
    }
    return false;
}

}  // namespace kv::app
