/*
 * Builds an off-screen target from renderbuffers and binds it in the constructor; the destructor
 * puts back the draw and read bindings found at the start. Objects whose lives overlap must
 * therefore end in reverse order, with the same context current.
 */
#include "gl/FrameBuffer.h"

#include <GL/glext.h>

#include <algorithm>

namespace quillane {

// Sides below 1 are raised to 1, so 0 by 5 becomes 1 by 5, and Width() and Height() report the
// raised size.
FrameBuffer::FrameBuffer(int width, int height, Depth depth) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead_);
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    if (depth == Depth::Kept) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    if (depth == Depth::Kept) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Failure is not thrown, only recorded: callers learn of it through Complete().
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

FrameBuffer::~FrameBuffer() {
    // Draw and read are restored apart, as they may have been two different frame buffers.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead_));
    // The window's own frame buffer reads and draws its back buffer.
    if (previousDraw_ == 0) glDrawBuffer(GL_BACK);
    if (previousRead_ == 0) glReadBuffer(GL_BACK);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colour_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
}

}  // namespace quillane
