/*
 * Drives another program's windows over one X connection: looks them up, reads their geometry,
 * icon and pixels, and sends them key presses and requests. A lookup by title and process id
 * yields the window id that most other methods take. The constructor opens the connection and the
 * destructor closes it. The other methods use it unchecked, so Connected() must be true before
 * they are called. Key presses and requests are flushed but not waited for, so their effect shows
 * some time after the call returns.
 */
#include "gui/X11Session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <array>
#include <thread>

namespace quillane::test {
namespace {

// Up to `count` 32-bit values of a cardinal property of the window; fewer when it has fewer.
std::vector<long> Cardinals(Display* display, Window window, const char* property, long count) {
    Atom type = 0;
    int format = 0;
    unsigned long got = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // Success alone is not enough: a window without the property also gives Success, with format 0
    // and no data, and the result is then empty.
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, count, False, XA_CARDINAL, &type,
                           &format, &got, &remaining, &data) == Success &&
        data) {
        // Xlib hands 32-bit values out as longs.
        if (format == 32) values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + got);
        // The buffer belongs to Xlib's allocator and is freed whatever its format, after the
        // values have been copied out.
        XFree(data);
    }
    return values;
}

// Gives 0 for a window that states no process id, so callers must pass a real id: a search for 0
// would match such windows.
long ProcessOf(Display* display, Window window) {
    const std::vector<long> pid = Cardinals(display, window, "_NET_WM_PID", 1);
    return pid.size() == 1 ? pid[0] : 0;
}

// Searches depth first, testing `under` before its children, because a window manager may have put
// the program's window inside a frame of its own. A window with the right title but another
// process id does not end the search.
Window FindByTitle(Display* display, Window under, const std::string& title, long pid) {
    char* name = nullptr;
    if (XFetchName(display, under, &name) && name) {
        const bool found = title == name && ProcessOf(display, under) == pid;
        XFree(name);
        if (found) return under;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count)) {
        // A find ends the loop instead of returning from it, so that the child list is still freed
        // below.
        for (unsigned i = 0; i < count && !found; ++i) found = FindByTitle(display, children[i], title, pid);
        if (children) XFree(children);
    }
    return found;
}

// Sends a client message of `type` about `window` to `to`: the window itself for a protocol
// message, the root window for a request the window manager acts on.
void SendClientMessage(Display* display, Window to, Window window, const char* type, std::array<long, 5> data,
                       long mask) {
    // Zeroed first, so fields not set here reach the receiver as 0.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    std::copy(data.begin(), data.end(), event.xclient.data.l);
    // With an empty mask the server delivers the event to the client that created `to`; otherwise
    // to the clients that selected one of the mask's events on it. It only enters Xlib's output
    // buffer here, hence the flush.
    XSendEvent(display, to, False, mask, &event);
    XFlush(display);
}

}  // namespace

// A null name takes the display from the DISPLAY environment variable. On failure the pointer
// stays null, which is what Connected() tests.
X11Session::X11Session() : display_(XOpenDisplay(nullptr)) {}

X11Session::~X11Session() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

X11Session::WindowId X11Session::FindMappedWindow(const std::string& title, long pid) {
    Display* display = static_cast<Display*>(display_);
    const Window window = FindByTitle(display, DefaultRootWindow(display), title, pid);
    XWindowAttributes attributes{};
    // IsViewable asks that the ancestors be mapped too, so a mapped window inside a hidden frame
    // gives 0. The first match decides; the search does not go on to another.
    if (!window || !XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return 0;
    return window;
}

std::vector<X11Session::WindowId> X11Session::Popups(long pid) {
    Display* display = static_cast<Display*>(display_);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    std::vector<WindowId> popups;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        // Looking at the root's direct children is enough: window managers leave override-redirect
        // windows where they are instead of framing them.
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[i], &attributes) && attributes.override_redirect &&
                attributes.map_state == IsViewable && ProcessOf(display, children[i]) == pid) {
                popups.push_back(children[i]);
            }
        }
        if (children) XFree(children);
    }
    return popups;
}

X11Session::Geometry X11Session::GeometryOf(WindowId window) {
    Display* display = static_cast<Display*>(display_);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    Window child = 0;
    int x = 0, y = 0;
    // The attributes' x and y are relative to the parent, which may be a frame, so the window's
    // own corner is translated instead: a borderless client at (4, 24) in a borderless frame at
    // (100, 50) gives (104, 74).
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

X11Session::Geometry X11Session::OuterGeometryOf(WindowId window) {
    Display* display = static_cast<Display*>(display_);
    const Window rootWindow = DefaultRootWindow(display);
    Window outer = window;
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, outer, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        // The ancestor directly below the root is the outermost one. The parent is 0 when the
        // window passed in is the root itself.
        if (parent == rootWindow || parent == 0) break;
        outer = parent;
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, outer, &attributes);
    // X counts a window's width and height without its border, while x and y are the border's
    // outer corner. A width of 300 with a border of 2 thus gives 304.
    const int border = 2 * attributes.border_width;
    return {attributes.x, attributes.y, attributes.width + border, attributes.height + border};
}

X11Session::Geometry X11Session::WorkArea() {
    Display* display = static_cast<Display*>(display_);
    // The property holds four numbers for each desktop; the first four are the first desktop's.
    const std::vector<long> area = Cardinals(display, DefaultRootWindow(display), "_NET_WORKAREA", 4);
    if (area.size() == 4) {
        return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                static_cast<int>(area[3])};
    }
    return {0, 0, DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
}

bool X11Session::HasIcon(WindowId window) {
    // The first icon's width and height, then its pixels.
    return Cardinals(static_cast<Display*>(display_), window, "_NET_WM_ICON", 3).size() == 3;
}

void X11Session::PressKeyCode(unsigned keyCode, std::chrono::milliseconds hold) {
    Display* display = static_cast<Display*>(display_);
    XTestFakeKeyEvent(display, keyCode, True, CurrentTime);
    if (hold.count() > 0) {
        // Without this flush the press would wait in the output buffer during the sleep and reach
        // the server together with the release.
        XFlush(display);
        std::this_thread::sleep_for(hold);
    }
    XTestFakeKeyEvent(display, keyCode, False, CurrentTime);
    XFlush(display);
}

std::vector<std::uint32_t> X11Session::Pixels(WindowId window) {
    Display* display = static_cast<Display*>(display_);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return {};
    // X demands that the window be viewable and lie wholly on the screen for this call.
    XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(attributes.width) * attributes.height);
    // The mask drops whatever a 32-bit pixel carries above its 24 colour bits, so that pixels
    // compare by colour alone.
    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x) pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

void X11Session::SendCloseRequest(WindowId window) {
    Display* display = static_cast<Display*>(display_);
    // Goes to the window itself, so the program decides how to answer; it is not closed by force.
    SendClientMessage(display, window, window, "WM_PROTOCOLS",
                      {static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False)), CurrentTime}, NoEventMask);
}

void X11Session::Maximise(WindowId window) {
    Display* display = static_cast<Display*>(display_);
    // Sent to the root with the masks a window manager listens for. Both directions travel in one
    // message, so the window is maximised in a single change.
    SendClientMessage(display, DefaultRootWindow(display), window, "_NET_WM_STATE",
                      {1,  // add the states
                       static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                       static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)),
                       1},  // asked by an application
                      SubstructureRedirectMask | SubstructureNotifyMask);
}

}  // namespace quillane::test
