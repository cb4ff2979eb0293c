/*
 * Speaks to the X server over Qt's own xcb connection. SetAspectHints reads the window's size
 * hints, changes the aspect and base-size words and writes the whole property back;
 * PointerButtonHeld asks the server for the pointer's state. Both wait for a reply from the
 * server, and both first handle the case that there is no X11 connection.
 */
#include "ui/windowing/X11Window.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace kv::ui::windowing::x11 {
namespace {

// WM_NORMAL_HINTS, as the window-manager conventions lay it out.
constexpr uint32_t kHintsWords = 18;
constexpr uint32_t kAspectFlag = 1u << 7;
constexpr uint32_t kBaseSizeFlag = 1u << 8;
// Indices into the property's array of 32-bit words, not byte offsets.
enum HintWord : uint32_t {
    kFlags = 0,
    kMinAspectX = 11,
    kMinAspectY = 12,
    kMaxAspectX = 13,
    kMaxAspectY = 14,
    kBaseWidth = 15,
    kBaseHeight = 16,
};
// Buttons 4 and 5, which X11 uses for the wheel, are left out, so scrolling does not count as a
// held button.
constexpr uint16_t kButtonMask = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;

// Null without a QGuiApplication or when Qt runs on another platform than X11. The connection
// belongs to Qt and must not be closed here.
xcb_connection_t* Connection() {
    auto* app = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return app != nullptr ? app->connection() : nullptr;
}

}  // namespace

void SetAspectHints(QWidget& window, int minWidth, int minHeight, int maxWidth, int maxHeight,
                    int baseWidth, int baseHeight) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || minWidth <= 0 || minHeight <= 0 || maxWidth <= 0 || maxHeight <= 0) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    std::array<uint32_t, kHintsWords> hints{};
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        c, 0, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, kHintsWords);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        const int length = xcb_get_property_value_length(reply);
        // A missing property has format 0 and is skipped. A shorter one fills only the first
        // words; the rest keep their zeros.
        if (reply->format == 32 && length > 0) {
            std::memcpy(hints.data(), xcb_get_property_value(reply),
                        std::min<size_t>(static_cast<size_t>(length), sizeof(hints)));
        }
        // xcb allocates replies with malloc and leaves freeing them to the caller.
        std::free(reply);
    }
    // Added with OR so that the flags already set, and the words they vouch for, stay valid.
    hints[kFlags] |= kAspectFlag | kBaseSizeFlag;
    hints[kMinAspectX] = static_cast<uint32_t>(minWidth);
    hints[kMinAspectY] = static_cast<uint32_t>(minHeight);
    hints[kMaxAspectX] = static_cast<uint32_t>(maxWidth);
    hints[kMaxAspectY] = static_cast<uint32_t>(maxHeight);
    // A negative base would wrap to a huge unsigned value.
    hints[kBaseWidth] = static_cast<uint32_t>(std::max(baseWidth, 0));
    hints[kBaseHeight] = static_cast<uint32_t>(std::max(baseHeight, 0));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, kHintsWords, hints.data());
    // xcb only queues the change; the flush sends it now.
    xcb_flush(c);
}

bool PointerButtonHeld() {
    xcb_connection_t* c = Connection();
    if (c == nullptr) return QGuiApplication::mouseButtons() != Qt::NoButton;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) return false;
    // The server knows the buttons even while another client has grabbed the pointer and Qt
    // receives no mouse events.
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr);
    if (reply == nullptr) return false;
    const bool held = (reply->mask & kButtonMask) != 0;
    std::free(reply);
    return held;
}

}  // namespace kv::ui::windowing::x11
