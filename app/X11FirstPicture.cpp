/*
 * Talks to the X server directly to learn a window's frame and to give the window a picture before
 * Qt paints it. RequestFrameExtents asks and returns at once; the answer arrives later as a window
 * property, which FrameExtents reads. SetBackgroundPicture copies an image into a server pixmap
 * and makes it the window's background, until ClearBackgroundPicture takes it away. They share
 * Qt's own connection and do nothing without one.
 */
#include "app/X11FirstPicture.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kv::app::x11 {
namespace {

xcb_connection_t* Connection() {
    auto* app = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    return app != nullptr ? app->connection() : nullptr;
}

// The 0 creates the atom when nobody has used the name yet, so FrameExtents can look it up and
// keep it before any window manager has set the property.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (reply == nullptr) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// A property of 32-bit values; empty when it is not there.
std::vector<uint32_t> Cardinals(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                xcb_atom_t type) {
    std::vector<uint32_t> values;
    if (property == XCB_ATOM_NONE) return values;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr);
    if (reply == nullptr) return values;
    if (reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The length comes in bytes: the 16 bytes of a frame property give 4 values.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// True when the server takes a ZPixmap of this depth as 32-bit pixels in
// the byte order of a QImage of Format_RGB32 on this machine.
bool TakesRgb32(xcb_connection_t* c, uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != littleEndian) return false;
    xcb_format_iterator_t formats = xcb_setup_pixmap_formats_iterator(setup);
    for (; formats.rem > 0; xcb_format_next(&formats)) {
        // The depth alone does not settle the layout: 24-bit pixels may also be packed into 3
        // bytes each, which an RGB32 image does not match.
        if (formats.data->depth == depth) return formats.data->bits_per_pixel == 32;
    }
    return false;
}

}  // namespace

bool Available() { return Connection() != nullptr; }

bool RequestFrameExtents(QWidget& window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr) return false;
    // winId() creates the native window when there is none yet, so the request can name it before
    // it is mapped.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    if (screen == nullptr || request == XCB_ATOM_NONE) return false;
    const std::vector<uint32_t> supported =
        Cardinals(c, screen->root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    // A window manager that does not list the request would leave the caller waiting for an
    // answer. A missing list reads as empty and ends here too.
    if (std::find(supported.begin(), supported.end(), request) == supported.end()) return false;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = request;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
    return true;
}

QMargins FrameExtents(QWidget& window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr) return {};
    // Asked every millisecond while the show waits: the atom is looked up once.
    static const xcb_atom_t property = Atom(c, "_NET_FRAME_EXTENTS");
    const std::vector<uint32_t> extents =
        Cardinals(c, static_cast<xcb_window_t>(window.winId()), property, XCB_ATOM_CARDINAL);
    // An absent property reads as an empty list and so gives null margins.
    if (extents.size() != 4) return {};
    // Left, right, top, bottom.
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                    static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

bool SetBackgroundPicture(QWidget& window, const QImage& picture) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || picture.isNull()) return false;
    const auto id = static_cast<xcb_window_t>(window.winId());
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr);
    if (geometry == nullptr) return false;
    const uint8_t depth = geometry->depth;
    std::free(geometry);
    // Settled before anything is created on the server, so a refusal leaves nothing to free.
    if (depth != 24 || !TakesRgb32(c, depth)) return false;
    // The X window may still have an older size: Qt sends the widget's
    // geometry as it maps the window.
    const int width = picture.width();
    const int height = picture.height();
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, depth, pixmap, id, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    // In bands of rows that fit a request.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    // The limit is counted in 4-byte units, and 64 bytes are kept back for the request's own
    // header. With a limit of 65535 units the room is 262076 bytes; a picture 400 pixels wide has
    // rows of 1600 bytes, so a band is 163 rows and 500 rows go out as 163, 163, 163 and 11.
    const size_t room = static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4 - 64;
    const int band = std::max(1, static_cast<int>(room / rowBytes));
    for (int y = 0; y < height; y += band) {
        const int rows = std::min(band, height - y);
        // An RGB32 row is exactly width * 4 bytes with no padding, so the rows of a band lie end
        // to end and one pointer to the first is enough.
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(rows), 0, static_cast<int16_t>(y), 0, depth,
                      static_cast<uint32_t>(rowBytes * static_cast<size_t>(rows)),
                      pixels.constScanLine(y));
    }
    xcb_free_gc(c, gc);
    const uint32_t background = pixmap;
    xcb_change_window_attributes(c, id, XCB_CW_BACK_PIXMAP, &background);
    // The window keeps the pixmap for as long as it is its background.
    xcb_free_pixmap(c, pixmap);
    xcb_flush(c);
    return true;
}

void ClearBackgroundPicture(QWidget& window) {
    xcb_connection_t* c = Connection();
    // Without this test winId() would create a native window merely to clear its background.
    if (c == nullptr || !window.testAttribute(Qt::WA_WState_Created)) return;
    const uint32_t none = XCB_BACK_PIXMAP_NONE;
    xcb_change_window_attributes(c, static_cast<xcb_window_t>(window.winId()), XCB_CW_BACK_PIXMAP,
                                 &none);
    xcb_flush(c);
}

}  // namespace kv::app::x11
