#include "qt/WindowFrame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// True when a window manager runs (its check window names itself, as the window manager rules ask;
// a stale property left by one that has quit does not) and announces frame extents.
bool ManagerAnnouncesFrames(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t frameExtents) {
    const xcb_atom_t check = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    const PropertyReply onRoot = Property(connection, root, check, XCB_ATOM_WINDOW, 1);
    if (Values(onRoot).size() != 1) return false;
    const xcb_window_t manager = Values(onRoot)[0];
    const PropertyReply onManager = Property(connection, manager, check, XCB_ATOM_WINDOW, 1);
    if (Values(onManager).size() != 1 || Values(onManager)[0] != manager) return false;
    const PropertyReply supported =
        Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    for (std::uint32_t atom : Values(supported)) {
        if (atom == frameExtents) return true;
    }
    return false;
}

QMargins QtFrame(QWidget& window) { return window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins(); }

}  // namespace

QMargins WaitForFrame(QWidget& window, std::chrono::milliseconds timeout) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return QtFrame(window);
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t frameExtents = Atom(connection, "_NET_FRAME_EXTENTS");
    if (!ManagerAnnouncesFrames(connection, root, frameExtents)) return {};

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto id = static_cast<xcb_window_t>(window.winId());
    for (;;) {
        // left, right, top, bottom
        const PropertyReply extents = Property(connection, id, frameExtents, XCB_ATOM_CARDINAL, 4);
        if (const auto values = Values(extents); values.size() == 4) {
            return QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
                            static_cast<int>(values[3]));
        }
        if (std::chrono::steady_clock::now() >= deadline) return QtFrame(window);
        // Polled on the side, without delivering Qt's events: nothing of the program runs while
        // its window is still being framed.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

QSize PlaceFramed(QWidget& window, QRect outer, const QRect& area, bool fixedSize) {
    const QMargins frame = WaitForFrame(window);
    outer.setWidth(std::min(outer.width(), area.width()));
    outer.setHeight(std::min(outer.height(), area.height()));
    outer.moveLeft(std::clamp(outer.left(), area.left(), area.right() - outer.width() + 1));
    outer.moveTop(std::clamp(outer.top(), area.top(), area.bottom() - outer.height() + 1));
    const QSize client = outer.marginsRemoved(frame).size();
    if (fixedSize) {
        window.setFixedSize(client);
    } else {
        window.resize(client);
    }
    // Placed by its client area: Qt would place the frame by the frame it knows of, which may still
    // be none at this point.
    if (QWindow* handle = window.windowHandle()) {
        handle->setPosition(outer.topLeft() + QPoint(frame.left(), frame.top()));
    } else {
        window.move(outer.topLeft());
    }
    return client;
}

}  // namespace quillane
