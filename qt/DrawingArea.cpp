#include "qt/DrawingArea.h"

#include <xcb/xcb.h>
#include <QEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLWidget>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>

#include "qt/XcbReply.h"

namespace quillane {
namespace {

QSurfaceFormat WantedFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setDepthBufferSize(16);
    // Destination alpha, so the wall view can show what a transparent sheet leaves open.
    format.setAlphaBufferSize(8);
    format.setSwapInterval(1);  // vertical sync, where the display offers it
    return format;
}

bool OpenGLAvailable() {
    QOpenGLContext probe;
    probe.setFormat(WantedFormat());
    return probe.create();
}

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// A frame buffer of this size with a depth buffer of 24 bits. Without stencil where the driver
// gives it 24 bits: the software renderer then clears it and writes a depth without keeping
// stencil bits beside it, which costs over a millisecond of a hallway's frame; nothing draws with
// stencil. Else depth with stencil, whose depth has 24 bits everywhere. Left bound.
std::unique_ptr<QOpenGLFramebufferObject> DepthFrame(QSize size) {
    auto frame = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::Depth);
    frame->bind();
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    if (depthBits == 24) return frame;
    frame.reset();
    frame = std::make_unique<QOpenGLFramebufferObject>(size, QOpenGLFramebufferObject::CombinedDepthStencil);
    frame->bind();
    return frame;
}

}  // namespace

std::unique_ptr<DrawingArea> DrawingArea::Make(QWidget& window) {
    if (!OpenGLAvailable()) return nullptr;
    std::unique_ptr<DrawingArea> area(new DrawingArea);
    if (X11Connection()) {
        area->surface_ = new QWindow;
        area->surface_->setSurfaceType(QSurface::OpenGLSurface);
        area->surface_->setFormat(WantedFormat());
        // The pointer, the keys and dropped files go to the main window, which hands the
        // pointer to the area's widget as to any other.
        area->surface_->setFlag(Qt::WindowTransparentForInput);
        area->surface_->setFlag(Qt::WindowDoesNotAcceptFocus);
        area->widget_ = QWidget::createWindowContainer(area->surface_, &window);
    } else {
        area->composed_ = new QOpenGLWidget(&window);
        area->composed_->setFormat(WantedFormat());
        // The last frame stays in the widget's buffer: the window shows it again when uncovered,
        // and a new frame is drawn only when something changed.
        area->composed_->setUpdateBehavior(QOpenGLWidget::PartialUpdate);
        area->widget_ = area->composed_;
    }
    return area;
}

DrawingArea::~DrawingArea() = default;

Status DrawingArea::TakeContext() {
    if (composed_) {
        // The widget made its context and frame buffer when it was first shown with a size.
        if (!composed_->isValid() || !composed_->context()) return Fail("Can't Create A GL Rendering Context.");
        const int depth = composed_->format().depthBufferSize();
        if (depth >= 0 && depth < 16) return Fail("Cant't Find A Suitable PixelFormat.");
        composed_->makeCurrent();
        if (QOpenGLContext::currentContext() != composed_->context()) return Fail("Can't activate GLRC.");
        hasContext_ = true;
        return {};
    }
    surface_->create();
    if (!surface_->handle()) return Fail("Can't Set The PixelFormat.");
    const int depth = surface_->format().depthBufferSize();
    if (depth >= 0 && depth < 16) return Fail("Cant't Find A Suitable PixelFormat.");
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(WantedFormat());
    if (!context->create()) return Fail("Can't Create A GL Rendering Context.");
    if (!context->makeCurrent(surface_)) return Fail("Can't activate GLRC.");
    context_ = std::move(context);
    hasContext_ = true;
    MakeCurrent();
    if (!frame_ || !frame_->isValid()) return Fail("Can't Create A GL Rendering Context.");
    image_ = SharedWindowImage::Make(X11Connection(), static_cast<xcb_window_t>(surface_->winId()));
    return {};
}

void DrawingArea::MakeCurrent() {
    if (!hasContext_) return;
    if (composed_) {
        composed_->makeCurrent();
        return;
    }
    context_->makeCurrent(surface_);
    // A new frame buffer when the window's size changed; the frame is drawn again then anyway.
    const Size size = DeviceSize();
    const QSize wanted(std::max(size.width, 1), std::max(size.height, 1));
    if (!frame_ || frame_->size() != wanted) {
        frame_.reset();
        frame_ = DepthFrame(wanted);
    }
    frame_->bind();
}

void DrawingArea::Present() {
    if (!hasContext_) return;
    if (composed_) {
        // The window system composes the new frame into the window at its next update.
        composed_->update();
        return;
    }
    // Copied pixel for pixel from the frame buffer drawn into (drawn straight into the window's own
    // buffer, the software renderer's frames come out a shade off here and there, differently at
    // every window height): on the software renderer as an image shared with the X server, made
    // again where the window system has made the native window anew; else by the GL and swapped.
    const auto window = static_cast<xcb_window_t>(surface_->winId());
    if (image_ && image_->Window() != window) image_ = SharedWindowImage::Make(X11Connection(), window);
    if (image_ && image_->Show({frame_->width(), frame_->height()})) return;
    // A server that lists shared memory may still refuse this program's (a display forwarded from
    // another machine, a server in another namespace), and does every time: the copy takes over
    // for good rather than trying a frame-sized segment again at every frame.
    image_.reset();
    const QRect whole(QPoint(0, 0), frame_->size());
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, whole, frame_.get(), whole, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    context_->swapBuffers(surface_);
    frame_->bind();
}

bool DrawingArea::DoneCurrent() {
    if (!hasContext_) return true;
    QOpenGLContext* context = composed_ ? composed_->context() : context_.get();
    if (composed_) {
        composed_->doneCurrent();
    } else {
        // The frame buffer belongs to the context: deleted while it is current.
        frame_.reset();
        image_.reset();
        context_->doneCurrent();
    }
    hasContext_ = false;
    return QOpenGLContext::currentContext() != context;
}

Size DrawingArea::DeviceSize() const {
    if (composed_) {
        // The size of the widget's frame buffer, which Qt makes its size times the ratio,
        // rounded: the drawing's viewport must be the whole buffer, or on a fractional scale its
        // rows are one off.
        const QSize device = composed_->size() * composed_->devicePixelRatioF();
        return {device.width(), device.height()};
    }
    // The native window's own size as the X server has it: the toolkit's units times a
    // fractional ratio need not be the pixels the window got.
    if (xcb_connection_t* connection = X11Connection(); connection && surface_->handle()) {
        const XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(
            connection, xcb_get_geometry(connection, static_cast<xcb_drawable_t>(surface_->winId())), nullptr));
        if (geometry) return {geometry->width, geometry->height};
    }
    const QSize device = surface_->size() * surface_->devicePixelRatio();
    return {device.width(), device.height()};
}

bool DrawingArea::NeedsFrame(const QObject* watched, const QEvent& event) const {
    if (watched == widget_ && event.type() == QEvent::Resize) return true;
    return watched == surface_ && (event.type() == QEvent::Expose || event.type() == QEvent::Resize);
}

}  // namespace quillane
