#pragma once
#include <QObject>
#include <functional>

#include "base/Platform.h"

namespace quillane {

struct AppState;

// The mouse over the drawing area, for the inspect view: the pointer's place (for the readout),
// the wheel (zoom about the pointer) and left-button drags (moving the view). Watches the drawing
// area's widget; positions reach the view in the client area's pixels, as the view draws them.
// Other views take no mouse input, so nothing changes for them.
class InspectMouse : public QObject {
public:
    InspectMouse(AppState& state, std::function<Size()> clientSize, QObject* parent)
        : QObject(parent), state_(state), clientSize_(std::move(clientSize)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppState& state_;
    std::function<Size()> clientSize_;
};

}  // namespace quillane
