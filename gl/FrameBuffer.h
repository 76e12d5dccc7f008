#pragma once
#include <GL/gl.h>

namespace quillane {

// An off-screen frame buffer of an exact size (8-bit RGBA colour, 24-bit depth unless left out),
// bound for drawing and reading while the object lives; the binding before it is restored
// afterwards. Saved sheets are drawn into one of these so that they never depend on the window.
class FrameBuffer {
public:
    // A drawing without the depth test leaves out the depth buffer: the software renderer would
    // allocate, zero and clear four bytes a pixel that nothing reads (as much as the colour).
    enum class Depth { Kept, None };
    FrameBuffer(int width, int height, Depth depth = Depth::Kept);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    bool Complete() const { return complete_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_;
    int height_;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    GLint previousDraw_ = 0;
    GLint previousRead_ = 0;
    bool complete_ = false;
};

}  // namespace quillane
