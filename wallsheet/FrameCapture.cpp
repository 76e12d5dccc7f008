#include "wallsheet/FrameCapture.h"

#include <GL/gl.h>

#include "gl/StateGuards.h"

namespace quillane {

Result<TGLBMP> CaptureViewport(PixelLayout layout) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return CaptureRect({0, 0, viewport[2], viewport[3]}, layout);
}

Result<TGLBMP> CaptureRect(const PixelRect& rect, PixelLayout layout) {
    if (layout == PixelLayout::Indexed) return Fail("a frame is read back in direct colour");
    if (rect.Empty()) return Fail("the frame has no size");
    Result<TGLBMP> picture =
        BlankPicture(static_cast<std::uint64_t>(rect.width), static_cast<std::uint64_t>(rect.height), layout);
    if (!picture) return picture;

    glFinish();
    // Errors left over from earlier drawing are not this read's; take them off the queue first.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Alignment 4 gives rows padded exactly like the picture's layout.
    ScopedPackState pack(4);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, layout == PixelLayout::Rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                 picture->Pixels.data());
    if (glGetError() != GL_NO_ERROR) return Fail("the frame could not be read back");
    return picture;
}

}  // namespace quillane
