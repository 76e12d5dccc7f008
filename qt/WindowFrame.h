#pragma once
#include <QMargins>
#include <QRect>
#include <chrono>

class QWidget;

namespace quillane {

// The thickness of the frame the window manager puts around the shown top-level `window`. Under an
// X11 window manager that announces frame extents, waits (up to `timeout`) until it has framed the
// window and said how thick the frame is; a frame measured before that would be none at all.
// Without a window manager there is no frame; elsewhere Qt's own idea of the frame.
QMargins WaitForFrame(QWidget& window, std::chrono::milliseconds timeout = std::chrono::seconds(3));

// Places the shown top-level `window` so that its frame is `outer` (its top-left corner and outer
// size), shrunk to fit `area` and moved into it where it does not fit, and returns the client
// size given to the window.
QSize PlaceFramed(QWidget& window, QRect outer, const QRect& area, bool fixedSize);

}  // namespace quillane
