#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QWidget>
#include <QWindow>
#include <array>
#include <functional>
#include <optional>

#include "base/Platform.h"

namespace quillane {

struct AppState;

// The mouse over the drawing area, for the inspect view: the pointer's place (for the readout),
// the wheel (zoom about the pointer) and left-button drags (moving the view). Watches the drawing
// area's widget; positions reach the view in the client area's pixels, as the view draws them.
// Other views take no mouse input, so nothing changes for them.
//
// On a scaled X11 display Qt tells of the pointer in whole toolkit units only, and not at all
// when a move of a device pixel leaves that unit as it was; so there the view also watches the X
// server's motion events and asks the server where the pointer is, in device pixels.
class InspectMouse : public QObject, public QAbstractNativeEventFilter {
public:
    // `nativeSurface`, where the view draws into a native window of its own, is the window whose
    // pixels the view's are.
    InspectMouse(AppState& state, QWidget& view, QWindow* nativeSurface, std::function<Size()> clientSize,
                 QObject* parent);
    ~InspectMouse() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // The pointer over the view in device pixels, and the last place told to the view.
    std::array<int, 2> ClientPoint(QPointF position);
    void Moved(std::array<int, 2> point);

    AppState& state_;
    QWidget& view_;
    QWindow* nativeSurface_;
    std::function<Size()> clientSize_;
    std::optional<std::array<int, 2>> told_;
};

}  // namespace quillane
