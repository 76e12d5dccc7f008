#pragma once
#include <QRect>

class QWidget;

namespace quillane {

// Shows the top-level `window` so that its frame, as the window manager draws it, is `outer` (its
// top-left corner and outer size, in the toolkit's units), shrunk to fit `area` and moved into it
// where it does not fit. The window is placed by its frame's corner, which the window manager
// honours whatever the frame's thickness. A frame guessed or measured before the window manager
// has framed the window would be none at all, so the size waits (up to a few seconds) until the
// window manager has framed the window and said how thick the frame is. It says so in device
// pixels, which are converted to the toolkit's units here, and only here. Without a window
// manager there is no frame. Returns the client size given to the window; a `fixedSize` window
// keeps it.
QSize ShowFramed(QWidget& window, QRect outer, const QRect& area, bool fixedSize);

}  // namespace quillane
