#pragma once
#include <GL/gl.h>

namespace quillane {

// Sets the row alignment of pixel transfers in both directions for a scope, then restores it.
class ScopedPixelAlignment {
public:
    explicit ScopedPixelAlignment(GLint alignment) {
        glGetIntegerv(GL_PACK_ALIGNMENT, &pack_);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack_);
        glPixelStorei(GL_PACK_ALIGNMENT, alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    }
    ~ScopedPixelAlignment() {
        glPixelStorei(GL_PACK_ALIGNMENT, pack_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpack_);
    }
    ScopedPixelAlignment(const ScopedPixelAlignment&) = delete;
    ScopedPixelAlignment& operator=(const ScopedPixelAlignment&) = delete;

private:
    GLint pack_ = 4;
    GLint unpack_ = 4;
};

// Keeps the viewport and the projection matrix of the moment across a scope that changes them.
// The model-view matrix is the current matrix again afterwards.
class ScopedViewportAndProjection {
public:
    ScopedViewportAndProjection() {
        glGetIntegerv(GL_VIEWPORT, viewport_);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    ~ScopedViewportAndProjection() {
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }
    ScopedViewportAndProjection(const ScopedViewportAndProjection&) = delete;
    ScopedViewportAndProjection& operator=(const ScopedViewportAndProjection&) = delete;

private:
    GLint viewport_[4] = {};
};

}  // namespace quillane
