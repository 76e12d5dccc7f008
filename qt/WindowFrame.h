#pragma once
#include <QRect>

class QWidget;

namespace quillane {

// Shows the top-level `window` so that its frame, as the window manager draws it, is `outer` (its
// top-left corner and outer size), shrunk to fit `area` and moved into it where it does not fit.
// A frame guessed or measured before the window manager has framed the window would be none at
// all, so the size waits for the window manager to say how thick the frame is: before the window
// is shown where it tells on request, else (up to a few seconds) once it has framed the window.
// Without a window manager there is no frame. Returns the client size given to the window; a
// `fixedSize` window keeps it.
QSize ShowFramed(QWidget& window, QRect outer, const QRect& area, bool fixedSize);

}  // namespace quillane
