#include "qt/WindowFrame.h"

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <thread>

#include "qt/XcbReply.h"

namespace quillane {
namespace {

using PropertyReply = XcbReply<xcb_get_property_reply_t>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

PropertyReply Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                       std::uint32_t longs) {
    PropertyReply reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, longs), nullptr));
    if (reply && reply->format != 32) reply.reset();
    return reply;
}

std::span<const std::uint32_t> Values(const PropertyReply& reply) {
    if (!reply) return {};
    return {static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())),
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get()) / 4)};
}

// What the running window manager announces about frames; nothing when none runs (its check
// window names itself, as the window manager rules ask; a stale property left by one that has
// quit does not).
struct ManagerSupport {
    bool frameExtents = false;         // it tells each window its frame's thickness
    bool requestFrameExtents = false;  // and does so for a window not shown yet, on request
};

ManagerSupport Announced(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t frameExtents,
                         xcb_atom_t requestFrameExtents) {
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const PropertyReply onRoot = Property(connection, root, check, XCB_ATOM_WINDOW, 1);
    if (Values(onRoot).size() != 1) return {};
    const xcb_window_t manager = Values(onRoot)[0];
    const PropertyReply onManager = Property(connection, manager, check, XCB_ATOM_WINDOW, 1);
    if (Values(onManager).size() != 1 || Values(onManager)[0] != manager) return {};
    const PropertyReply supported = Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    ManagerSupport support;
    for (std::uint32_t atom : Values(supported)) {
        if (atom == frameExtents) support.frameExtents = true;
        if (atom == requestFrameExtents) support.requestFrameExtents = true;
    }
    return support;
}

// Asks the window manager to say how thick the frame of the window not shown yet will be.
void RequestFrameExtents(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window, xcb_atom_t request) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = request;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

bool Viewable(xcb_connection_t* connection, xcb_window_t window) {
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

enum class Framed { Told, Shown };

// The frame extents the window manager has put on the window (up to `timeout`), in the X
// server's device pixels: once it has told them, or for a shown window once it has also shown it
// (a window resized before that would have its size request taken before its placing).
std::optional<QMargins> AwaitFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t frameExtents,
                                          Framed until, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // left, right, top, bottom
        const PropertyReply extents = Property(connection, window, frameExtents, XCB_ATOM_CARDINAL, 4);
        if (const auto values = Values(extents);
            values.size() == 4 && (until == Framed::Told || Viewable(connection, window))) {
            return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
                            static_cast<int>(values[3]));
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        // Polled on the side, without delivering Qt's events: nothing of the program runs while
        // its window is still being framed.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A frame measured in device pixels, in the toolkit's units of a window whose device pixel ratio
// is `ratio` (2 under a scale factor of 2). Each pair of opposite sides is rounded up together,
// so that frame and client together never outgrow the size asked for: a frame 25 pixels high is
// 13 units at a ratio of 2.
QMargins InToolkitUnits(const QMargins& devicePixels, qreal ratio) {
    if (ratio <= 1) return devicePixels;
    const auto units = [ratio](int pixels) { return static_cast<int>(std::ceil(pixels / ratio - 1e-9)); };
    const int left = units(devicePixels.left());
    const int top = units(devicePixels.top());
    return QMargins(left, top, units(devicePixels.left() + devicePixels.right()) - left,
                    units(devicePixels.top() + devicePixels.bottom()) - top);
}

QMargins QtFrame(QWidget& window) {
    return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
}

constexpr std::chrono::seconds kFrameTimeout(3);

// The window manager's word on the frame of one window, on X11, in the toolkit's units.
class FrameQuery {
public:
    explicit FrameQuery(QWidget& window) : window_(window) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        connection_ = x11 ? x11->connection() : nullptr;
        if (!connection_) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        frameExtents_ = Atom(connection_, "_NET_FRAME_EXTENTS");
        request_ = Atom(connection_, "_NET_REQUEST_FRAME_EXTENTS");
        support_ = Announced(connection_, root_, frameExtents_, request_);
    }

    // The frame the window will have, where the window manager tells it before it is shown. It is
    // asked for a stand-in of the same kind and size limits, never shown: the window itself, once
    // made, would be placed by its client area if it were resized before being shown.
    std::optional<QMargins> BeforeShowing() {
        if (!support_.requestFrameExtents || window_.testAttribute(Qt::WA_WState_Created)) return std::nullopt;
        QWidget standIn(nullptr, window_.windowFlags());
        standIn.setMinimumSize(window_.minimumSize());
        standIn.setMaximumSize(window_.maximumSize());
        standIn.resize(window_.size());
        const auto id = static_cast<xcb_window_t>(standIn.winId());
        RequestFrameExtents(connection_, root_, id, request_);
        return InUnits(AwaitFrameExtents(connection_, id, frameExtents_, Framed::Told, kFrameTimeout));
    }

    // The frame of the shown window, once the window manager has framed and shown it.
    QMargins OnceShown() {
        if (!connection_) return QtFrame(window_);
        if (!support_.frameExtents) return {};
        const auto id = static_cast<xcb_window_t>(window_.winId());
        return InUnits(AwaitFrameExtents(connection_, id, frameExtents_, Framed::Shown, kFrameTimeout))
            .value_or(QtFrame(window_));
    }

private:
    std::optional<QMargins> InUnits(const std::optional<QMargins>& devicePixels) const {
        if (!devicePixels) return std::nullopt;
        return InToolkitUnits(*devicePixels, window_.devicePixelRatioF());
    }

    QWidget& window_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t frameExtents_ = XCB_ATOM_NONE;
    xcb_atom_t request_ = XCB_ATOM_NONE;
    ManagerSupport support_;
};

}  // namespace

QSize ShowFramed(QWidget& window, QRect outer, const QRect& area, bool fixedSize) {
    outer.setWidth(std::min(outer.width(), area.width()));
    outer.setHeight(std::min(outer.height(), area.height()));
    outer.moveLeft(std::clamp(outer.left(), area.left(), area.right() - outer.width() + 1));
    outer.moveTop(std::clamp(outer.top(), area.top(), area.bottom() - outer.height() + 1));
    // A window of fixed size says so before it is made: the window manager leaves the sizing
    // handles off its frame, and must know that when it tells the frame's thickness.
    if (fixedSize) window.setFixedSize(outer.size());
    window.resize(outer.size());
    // Placed by its frame: the window is made with the frame's corner as its position, which the
    // window manager honours whatever the frame's thickness, before it has framed the window and
    // under any scale factor (a frame of odd device pixels is no whole number of units).
    window.move(outer.topLeft());
    QSize client;
    const auto size = [&](QMargins frame) {
        client = outer.marginsRemoved(frame).size();
        if (fixedSize) {
            window.setFixedSize(client);
        } else {
            window.resize(client);
        }
    };
    FrameQuery frame(window);
    if (const std::optional<QMargins> known = frame.BeforeShowing()) {
        size(*known);
        window.show();
    } else {
        window.show();
        size(frame.OnceShown());
    }
    // Asked again once shown: resized once shown, the window sent its client area's corner along,
    // which the window manager reads as the frame's; and a window manager may place a window it
    // has just framed elsewhere than asked (icewm, a dialog).
    if (QWindow* handle = window.windowHandle()) handle->setFramePosition(outer.topLeft());
    return client;
}

}  // namespace quillane
