/*
 * Asks the X11 window manager to activate a window by sending the root window a _NET_ACTIVE_WINDOW
 * message, and uses Qt's activateWindow where that cannot be done: without an X connection, a
 * native window or the atom.
 */
#include "app/UserActivation.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace kv::app {

namespace {

// _NET_ACTIVE_WINDOW's source indication for a direct user action.
constexpr uint32_t kSourceUserAction = 2;

xcb_atom_t ActiveWindowAtom(xcb_connection_t* connection) {
    static const char kName[] = "_NET_ACTIVE_WINDOW";
    // The 1 asks for an existing atom only: where nobody has interned the name the answer is
    // XCB_ATOM_NONE, which leads to Qt's activation.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace

void ActivateForUser(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    // 0 until the native window exists; unlike winId(), this call does not create one.
    const WId id = window.internalWinId();
    xcb_atom_t atom = XCB_ATOM_NONE;
    if (connection != nullptr && id != 0) atom = ActiveWindowAtom(connection);
    if (atom == XCB_ATOM_NONE) {
        window.activateWindow();
        return;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(id);
    event.type = atom;
    event.data.data32[0] = kSourceUserAction;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // The message names the window but goes to the root with both substructure masks, since that
    // is where a window manager listens.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

}  // namespace kv::app
