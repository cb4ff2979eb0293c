/*
 * Follows one window of another program over an X connection and drives it with faked keys and a
 * close request. The constructor starts listening for new top-level windows, so it has to run
 * before the program is started; WaitForWindow then picks the window by its process id and
 * attaches a damage object to it. From there Next takes events off the connection and Note books
 * them in Impl, where Repaints, TakeFrames and WaitForWindowGone find them. No thread reads in the
 * background, so events are booked while one of the waiting calls or ForgetRepaints runs.
 */
#include "tools/gui-bench/XWatch.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <utility>

namespace kv::tools::gui_bench {
namespace {

// The window may go while its damage is still being read; such errors are
// expected and must not end the benchmark.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

struct XWatch::Impl {
    Display* display = nullptr;
    Window root = 0;
    // Number of the extension's first event, handed out by the server at run time; XDamageNotify
    // is an offset to it.
    int damageEvent = 0;
    Window window = 0;
    Damage damage = 0;
    std::vector<Clock::time_point> repaints;
    bool gone = false;
    Clock::time_point goneAt;
    bool capture = false;
    std::vector<Frame> frames;

    // Gives a frame without pixels, width and height 0, when the window can no longer be read. The
    // time is the caller's, so a frame carries the moment of its event and not that of the slower
    // pixel read.
    Frame Grab(Clock::time_point at) {
        Frame frame;
        frame.at = at;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes)) return frame;
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (image == nullptr) return frame;
        frame.width = attributes.width;
        frame.height = attributes.height;
        frame.pixels.reserve(static_cast<size_t>(frame.width) * static_cast<size_t>(frame.height));
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                // Drops the bits above the 24 of the colour, so that 0xFF102030 and 0x00102030
                // compare as the same pixel.
                frame.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) &
                                       0xFFFFFFu);
            }
        }
        XDestroyImage(image);
        return frame;
    }

    // The next event, or false when the deadline passes first. Every event
    // is timed as it is taken from the connection.
    bool Next(XEvent& event, Clock::time_point& at, Clock::time_point deadline) {
        // XPending also sends buffered requests and counts events Xlib has already read. Polling
        // the socket without asking it first could sleep while an event sits in the queue.
        while (XPending(display) == 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            // The division cut off a fraction: with 5.7 ms left, count() is 5 and the poll lasts
            // up to 6, which avoids spinning through the last part. The loop checks the deadline
            // again after each wake-up.
            poll(&fd, 1, static_cast<int>(std::min<long long>(left.count() + 1, 1000)));
        }
        XNextEvent(display, &event);
        at = Clock::now();
        return true;
    }

    // Books an event that concerns the watched window.
    void Note(const XEvent& event, Clock::time_point at) {
        if (window == 0) return;
        if (event.type == damageEvent + XDamageNotify) {
            repaints.push_back(at);
            // The damage object reports when it goes from empty to non-empty, so without this no
            // further repaint would be told. It comes before the grab so that drawing done during
            // the pixel read raises a new event.
            XDamageSubtract(display, damage, None, None);
            if (capture) {
                const auto& area = reinterpret_cast<const XDamageNotifyEvent&>(event).area;
                frames.push_back(Grab(at));
                frames.back().damagedWidth = area.width;
                frames.back().damagedHeight = area.height;
            }
        } else if ((event.type == UnmapNotify && event.xunmap.window == window) ||
                   (event.type == DestroyNotify && event.xdestroywindow.window == window)) {
            // An unmap is often followed by a destroy; the first of the two sets the time.
            if (!gone) goneAt = at;
            gone = true;
        }
    }

    // Reads the process id the program itself put on its window; -1 when the property is missing
    // or has another form, which matches no child.
    long PidOf(Window w) const {
        const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(display, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success &&
            data != nullptr && count == 1 && format == 32) {
            // Xlib hands out format 32 data as longs, 8 bytes wide on 64-bit Linux, whatever the
            // 32 suggests.
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        }
        if (data != nullptr) XFree(data);
        return pid;
    }
};

XWatch::XWatch() : impl_(new Impl) {
    // The handler holds for the whole process, not just for this connection.
    XSetErrorHandler(&IgnoreError);
    impl_->display = XOpenDisplay(nullptr);
    if (impl_->display == nullptr) {
        error_ = "cannot open the X display (is DISPLAY set?)";
        return;
    }
    int damageError = 0;
    int major = 0;
    int minor = 0;
    int xtestEvent = 0;
    int xtestError = 0;
    if (!XDamageQueryExtension(impl_->display, &impl_->damageEvent, &damageError)) {
        error_ = "the X server has no DAMAGE extension";
    } else if (!XTestQueryExtension(impl_->display, &xtestEvent, &xtestError, &major, &minor)) {
        error_ = "the X server has no XTEST extension";
    }
    impl_->root = DefaultRootWindow(impl_->display);
    // Reports the creation of the root's children. The XSync below makes sure the server has the
    // selection before the constructor returns, so a program started afterwards cannot create its
    // window unseen.
    XSelectInput(impl_->display, impl_->root, SubstructureNotifyMask);
    XSync(impl_->display, False);
}

XWatch::~XWatch() {
    if (impl_->display != nullptr) XCloseDisplay(impl_->display);
    delete impl_;
}

std::optional<Clock::time_point> XWatch::WaitForWindow(pid_t pid, Clock::time_point deadline,
                                                       const std::function<bool()>& running) {
    Display* d = impl_->display;
    // The top-level windows created so far, with the time each was.
    std::vector<std::pair<Window, Clock::time_point>> candidates;
    XEvent event;
    Clock::time_point at;
    for (;;) {
        if (!running()) return std::nullopt;
        // Waits in slices of at most 100 ms, so that running() is asked again even when no event
        // arrives.
        const auto step = std::min(deadline, Clock::now() + std::chrono::milliseconds(100));
        if (!impl_->Next(event, at, step)) {
            if (Clock::now() >= deadline) return std::nullopt;
            continue;
        }
        if (event.type == CreateNotify && event.xcreatewindow.parent == impl_->root &&
            !event.xcreatewindow.override_redirect) {
            const Window w = event.xcreatewindow.window;
            // A window manager may move the window into a frame of its own, after which the root
            // no longer reports its mapping; this selection on the window itself still does, and
            // later brings its unmapping and destruction to Note.
            XSelectInput(d, w, StructureNotifyMask);
            candidates.emplace_back(w, at);
            // Mapped before the selection took effect: count it from now.
            XWindowAttributes attributes;
            if (XGetWindowAttributes(d, w, &attributes) && attributes.map_state != IsUnmapped) {
                // Turned into a MapNotify so that the code below treats both cases alike.
                event.type = MapNotify;
                event.xmap.window = w;
            }
        }
        if (event.type != MapNotify) continue;
        const Window w = event.xmap.window;
        const auto created = std::find_if(candidates.begin(), candidates.end(),
                                          [w](const auto& c) { return c.first == w; });
        if (created == candidates.end()) continue;
        // Windows of other programs are mapped on the same screen and pass through here too.
        if (impl_->PidOf(w) != pid) continue;
        impl_->window = w;
        created_ = created->second;
        // What the window shows as it is mapped, before any repaint of its own.
        if (impl_->capture) impl_->frames.push_back(impl_->Grab(at));
        impl_->damage = XDamageCreate(d, w, XDamageReportNonEmpty);
        XSync(d, False);
        return at;
    }
}

void XWatch::WindowSize(int& width, int& height) const {
    XWindowAttributes attributes{};
    // The attributes start zeroed, so the size is 0 by 0 as long as no window has been found.
    if (impl_->window != 0) XGetWindowAttributes(impl_->display, impl_->window, &attributes);
    width = attributes.width;
    height = attributes.height;
}

void XWatch::WindowPosition(int& x, int& y) const {
    Window child = 0;
    x = 0;
    y = 0;
    if (impl_->window != 0) {
        // Translates the window's own origin to root coordinates, because its attributes give a
        // position relative to the parent, which may be the window manager's frame.
        XTranslateCoordinates(impl_->display, impl_->window, impl_->root, 0, 0, &x, &y, &child);
    }
}

// Returns the whole list since the last ForgetRepaints, not just what this call took in. With
// quiet at 400 ms and repaints at 100 and 300 ms, it returns at about 700 ms; as long as the list
// is empty, the deadline alone ends the wait.
std::vector<Clock::time_point> XWatch::Repaints(Clock::time_point deadline, Clock::duration quiet) {
    XEvent event;
    Clock::time_point at;
    for (;;) {
        Clock::time_point until = deadline;
        if (quiet.count() > 0 && !impl_->repaints.empty()) {
            until = std::min(deadline, impl_->repaints.back() + quiet);
        }
        if (!impl_->Next(event, at, until)) break;
        impl_->Note(event, at);
    }
    return impl_->repaints;
}

void XWatch::ForgetRepaints() {
    XEvent event;
    Clock::time_point at;
    // Queued events go through Note instead of being thrown away: that empties the damage object,
    // so later repaints are reported, and keeps an unmapping from being lost.
    while (XPending(impl_->display) > 0 && impl_->Next(event, at, Clock::now())) {
        impl_->Note(event, at);
    }
    impl_->repaints.clear();
}

void XWatch::CaptureFrames(bool on) { impl_->capture = on; }

// Leaves an empty list behind, so the next capture starts afresh.
std::vector<Frame> XWatch::TakeFrames() { return std::exchange(impl_->frames, {}); }

Frame XWatch::Grab() { return impl_->Grab(Clock::now()); }

// The server treats the faked keys like real ones, so they go to the window that has the keyboard
// focus, whichever that is.
std::optional<Clock::time_point> XWatch::Type(const std::string& keysym) {
    Display* d = impl_->display;
    const KeySym sym = XStringToKeysym(keysym.c_str());
    if (sym == NoSymbol) return std::nullopt;
    const KeyCode code = XKeysymToKeycode(d, sym);
    if (code == 0) return std::nullopt;
    // Shift is needed when the keysym is on the key's second level and not its first. On a US
    // layout "asciicircum" shares a key with 6: level 0 gives 6, level 1 the wanted sign, so
    // shifted is true.
    const bool shifted =
        XkbKeycodeToKeysym(d, code, 0, 0) != sym && XkbKeycodeToKeysym(d, code, 0, 1) == sym;
    const KeyCode shift = XKeysymToKeycode(d, XK_Shift_L);
    if (shifted) XTestFakeKeyEvent(d, shift, True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XFlush(d);
    // Taken once the press is flushed and before the release is queued, so the release does not
    // count towards the measured time.
    const Clock::time_point pressed = Clock::now();
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    if (shifted) XTestFakeKeyEvent(d, shift, False, CurrentTime);
    XFlush(d);
    return pressed;
}

Clock::time_point XWatch::Close() {
    Display* d = impl_->display;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = impl_->window;
    event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the message to the client that created the
    // window, which then closes it by its own code.
    XSendEvent(d, impl_->window, False, NoEventMask, &event);
    XFlush(d);
    return Clock::now();
}

// Returns at once when an earlier Repaints or ForgetRepaints has already booked the window as
// gone, with the time noted then.
std::optional<Clock::time_point> XWatch::WaitForWindowGone(Clock::time_point deadline) {
    XEvent event;
    Clock::time_point at;
    while (!impl_->gone && impl_->Next(event, at, deadline)) impl_->Note(event, at);
    if (!impl_->gone) return std::nullopt;
    return impl_->goneAt;
}

}  // namespace kv::tools::gui_bench
