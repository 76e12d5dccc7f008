#include "qt/WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <xcb/xcb.h>

namespace quillane {
namespace {

struct ReplyFree {
    void operator()(void* reply) const { std::free(reply); }
};
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, ReplyFree>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, ReplyFree> reply(xcb_intern_atom_reply(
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
    const PropertyReply supported =
        Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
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

// The frame extents the window manager has put on the window, once it has (up to `timeout`).
std::optional<QMargins> AwaitFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t frameExtents,
                                          std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // left, right, top, bottom
        const PropertyReply extents = Property(connection, window, frameExtents, XCB_ATOM_CARDINAL, 4);
        if (const auto values = Values(extents); values.size() == 4) {
            return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
                            static_cast<int>(values[3]));
        }
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        // Polled on the side, without delivering Qt's events: nothing of the program runs while
        // its window is still being framed.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

QMargins QtFrame(QWidget& window) { return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins(); }

constexpr std::chrono::seconds kFrameTimeout(3);

// The window manager's word on the frame of one window, on X11.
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

    // The frame the window will have, where the window manager tells it before it is shown.
    std::optional<QMargins> BeforeShowing() {
        if (!support_.requestFrameExtents || window_.isVisible()) return std::nullopt;
        const auto id = static_cast<xcb_window_t>(window_.winId());
        RequestFrameExtents(connection_, root_, id, request_);
        return AwaitFrameExtents(connection_, id, frameExtents_, kFrameTimeout);
    }

    // The frame of the shown window, once the window manager has framed it.
    QMargins OnceShown() {
        if (!connection_) return QtFrame(window_);
        if (!support_.frameExtents) return {};
        const auto id = static_cast<xcb_window_t>(window_.winId());
        return AwaitFrameExtents(connection_, id, frameExtents_, kFrameTimeout).value_or(QtFrame(window_));
    }

private:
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
    QSize client;
    auto place = [&](QMargins frame) {
        client = outer.marginsRemoved(frame).size();
        if (fixedSize) {
            window.setFixedSize(client);
        } else {
            window.resize(client);
        }
        // Placed by its client area: Qt would place the frame by the frame it knows of, which may
        // still be none at this point.
        if (QWindow* handle = window.windowHandle()) {
            handle->setPosition(outer.topLeft() + QPoint(frame.left(), frame.top()));
        } else {
            window.move(outer.topLeft());
        }
    };
    // A window of fixed size says so before it is made: the window manager leaves the sizing
    // handles off its frame, and must know that when it tells the frame's thickness.
    if (fixedSize) window.setFixedSize(outer.size());
    FrameQuery frame(window);
    if (const std::optional<QMargins> known = frame.BeforeShowing()) {
        place(*known);
        window.show();
    } else {
        window.show();
        place(frame.OnceShown());
    }
    return client;
}

}  // namespace quillane
