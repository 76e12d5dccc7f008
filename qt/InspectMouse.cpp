#include "qt/InspectMouse.h"

#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "shell/AppState.h"
#include "shell/InspectSheets.h"
#include "qt/XcbReply.h"

namespace quillane {

namespace {

// Where the pointer is over the drawing in device pixels, asked of the X server. On a scaled
// display Qt's xcb platform hands the pointer's place over in whole toolkit units, rounded, so
// at 1.25 two device pixels in five share a value and one is never named, and at 2 only every
// other device pixel is; the X server counts device pixels. Asked of the drawing's own native
// window where it has one, whose origin is the drawing's; else of the top-level window, less the
// widget's offset scaled and rounded as Qt composes it. None away from X11.
std::optional<std::array<int, 2>> DevicePointFromX11(QWidget& widget, QWindow* nativeSurface) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr) return std::nullopt;
    QWidget* window = widget.window();
    const WId asked = nativeSurface ? nativeSurface->winId() : window->winId();
    const XcbReply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, static_cast<xcb_window_t>(asked)), nullptr));
    if (!reply || !reply->same_screen) return std::nullopt;
    if (nativeSurface) return {{reply->win_x, reply->win_y}};
    const QPoint offset = widget.mapTo(window, QPoint(0, 0));
    const double ratio = widget.devicePixelRatioF();
    return {{reply->win_x - static_cast<int>(std::lround(offset.x() * ratio)),
             reply->win_y - static_cast<int>(std::lround(offset.y() * ratio))}};
}

}  // namespace

InspectMouse::InspectMouse(AppState& state, QWidget& view, QWindow* nativeSurface, std::function<Size()> clientSize,
                           QObject* parent)
    : QObject(parent), state_(state), view_(view), nativeSurface_(nativeSurface), clientSize_(std::move(clientSize)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

InspectMouse::~InspectMouse() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::array<int, 2> InspectMouse::ClientPoint(QPointF position) {
    const double ratio = view_.devicePixelRatioF();
    if (ratio != 1.0) {
        if (const auto device = DevicePointFromX11(view_, nativeSurface_)) return *device;
    }
    return {static_cast<int>(std::floor(position.x() * ratio)), static_cast<int>(std::floor(position.y() * ratio))};
}

void InspectMouse::Moved(std::array<int, 2> point) {
    if (told_ == point) return;
    told_ = point;
    InspectPointerMoved(state_, clientSize_(), point[0], point[1]);
}

bool InspectMouse::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t" || view_.devicePixelRatioF() == 1.0 || !view_.underMouse()) return false;
    // A core motion event, or an input extension's generic event of its motion type (XI_Motion):
    // asking the server where the pointer is costs one round trip and is right for either.
    constexpr std::uint16_t kInputMotion = 6;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    const bool motion =
        type == XCB_MOTION_NOTIFY ||
        (type == XCB_GE_GENERIC && static_cast<const xcb_ge_generic_event_t*>(message)->event_type == kInputMotion);
    if (!motion) return false;
    const auto point = DevicePointFromX11(view_, nativeSurface_);
    const Size client = clientSize_();
    if (point && (*point)[0] >= 0 && (*point)[1] >= 0 && (*point)[0] < client.width && (*point)[1] < client.height) {
        Moved(*point);
    }
    return false;
}

bool InspectMouse::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
            Moved(ClientPoint(static_cast<QMouseEvent*>(event)->position()));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            const auto [x, y] = ClientPoint(mouse->position());
            InspectLeftButton(state_, clientSize_(), x, y, event->type() == QEvent::MouseButtonPress);
            break;
        }
        case QEvent::Wheel: {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            const auto [x, y] = ClientPoint(wheel->position());
            InspectWheel(state_, clientSize_(), x, y, wheel->angleDelta().y());
            break;
        }
        case QEvent::Leave:
            told_.reset();
            InspectPointerLeft(state_);
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quillane
