#include "wallsheet/FrameCapture.h"

#include <GL/gl.h>

#include "gl/StateGuards.h"

namespace quillane {

Result<TGLBMP> CaptureViewport(PixelLayout layout) {
    if (layout == PixelLayout::Indexed) return Fail("a frame is read back in direct colour");
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const GLint width = viewport[2];
    const GLint height = viewport[3];
    if (width <= 0 || height <= 0) return Fail("the frame has no size");
    Result<TGLBMP> picture =
        BlankPicture(static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), layout);
    if (!picture) return picture;

    glFinish();
    // Errors left over from earlier drawing are not this read's; take them off the queue first.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
    // Alignment 4 gives rows padded exactly like the picture's layout.
    ScopedPackState pack(4);
    glReadPixels(0, 0, width, height, layout == PixelLayout::Rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                 picture->Pixels.data());
    if (glGetError() != GL_NO_ERROR) return Fail("the frame could not be read back");
    return picture;
}

}  // namespace quillane
