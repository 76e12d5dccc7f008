#include "qt/InspectMouse.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>

#include "shell/AppState.h"
#include "shell/InspectSheets.h"

namespace quillane {

namespace {

// A point of the widget in the client area's pixels (device pixels on a scaled display).
std::array<int, 2> ClientPoint(QObject* watched, QPointF position) {
    const auto* widget = qobject_cast<QWidget*>(watched);
    const double ratio = widget ? widget->devicePixelRatioF() : 1.0;
    return {static_cast<int>(std::floor(position.x() * ratio)), static_cast<int>(std::floor(position.y() * ratio))};
}

}  // namespace

bool InspectMouse::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove: {
            const auto [x, y] = ClientPoint(watched, static_cast<QMouseEvent*>(event)->position());
            InspectPointerMoved(state_, clientSize_(), x, y);
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) break;
            const auto [x, y] = ClientPoint(watched, mouse->position());
            InspectLeftButton(state_, clientSize_(), x, y, event->type() == QEvent::MouseButtonPress);
            break;
        }
        case QEvent::Wheel: {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            const auto [x, y] = ClientPoint(watched, wheel->position());
            InspectWheel(state_, clientSize_(), x, y, wheel->angleDelta().y());
            break;
        }
        case QEvent::Leave:
            InspectPointerLeft(state_);
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quillane
