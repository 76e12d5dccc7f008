#pragma once
#include <QObject>
#include <QSize>
#include <memory>

#include "base/Platform.h"
#include "base/Result.h"
#include "qt/SharedWindowImage.h"

class QOpenGLContext;
class QOpenGLFramebufferObject;
class QOpenGLWidget;
class QWidget;
class QWindow;

namespace quillane {

// The main window's drawing area and the one OpenGL context of the run. On X11 it is a native
// window of its own, its frame copied to it and shown straight on the screen: a composed widget
// would have the toolkit draw every frame twice more (its texture, then the window's other
// widgets blended over the whole window), which on the software renderer costs more than the
// hallway itself.
// Elsewhere (Wayland) it is a widget the toolkit composes into the window, since a native child
// window is never reported exposed under some compositors.
class DrawingArea {
public:
    // None when the window system gives no OpenGL contexts at all: the window must then hold no
    // GL surface, which the toolkit could not show and would crash painting.
    static std::unique_ptr<DrawingArea> Make(QWidget& window);
    ~DrawingArea();

    // The widget that takes the drawing area's place in the window (and its mouse).
    QWidget& Widget() const { return *widget_; }
    // The X11 window the frames are drawn into, where there is one.
    QWindow* NativeSurface() const { return surface_; }

    // Takes the context (made once the area was first shown with a size) and makes it current.
    // Fails with the text of the step that failed.
    Status TakeContext();
    bool HasContext() const { return hasContext_; }
    // Makes the context current again, with the area's frame buffer bound: the window system
    // composes a composed area with a context of its own, so any delivery of events may leave that
    // one current.
    void MakeCurrent();
    // Shows the frame drawn since the last one.
    void Present();
    // Lets the context go; false when it stays current.
    bool DoneCurrent();
    // The size of the frame buffer drawn into, in device pixels.
    Size DeviceSize() const;

    // Whether `event` for `watched` means the area must be drawn again (resized, or uncovered).
    bool NeedsFrame(const QObject* watched, const QEvent& event) const;

private:
    DrawingArea() = default;

    QWidget* widget_ = nullptr;
    QOpenGLWidget* composed_ = nullptr;
    QWindow* surface_ = nullptr;
    std::unique_ptr<QOpenGLContext> context_;
    // The native window's frames are drawn here, of the window's size, and copied to it to be
    // shown: what it shows is drawn exactly as the composed widget's frame buffer has it.
    std::unique_ptr<QOpenGLFramebufferObject> frame_;
    // How the frames reach the native window on the software renderer; elsewhere they are copied
    // to the window's GL buffer and swapped.
    std::unique_ptr<SharedWindowImage> image_;
    bool hasContext_ = false;
};

}  // namespace quillane
