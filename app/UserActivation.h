#pragma once

class QWidget;

namespace kv::app {

// Makes the window the active one at the user's request, on behalf of a
// button or menu item the user chose elsewhere in this program. On X11 the
// window manager is asked as for a direct user action, without the last
// event's timestamp: that can be older than the focus change the click into
// a tool window made, and the X server then drops the request. Elsewhere
// Qt's own activation.
void ActivateForUser(QWidget& window);

}  // namespace kv::app
