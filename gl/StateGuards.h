#pragma once
#include <GL/gl.h>

namespace quillane {

// Sets the pixel unpack state for an upload (alignment; no row length or skips) and restores the
// state before it when it goes away. The read-back counterpart is ScopedPackState.
class ScopedUnpackState {
public:
    explicit ScopedUnpackState(GLint alignment) {
        for (int i = 0; i < kCount; ++i) glGetIntegerv(kNames[i], &saved_[i]);
        const GLint wanted[kCount] = {alignment, 0, 0, 0};
        for (int i = 0; i < kCount; ++i) glPixelStorei(kNames[i], wanted[i]);
    }
    ~ScopedUnpackState() {
        for (int i = 0; i < kCount; ++i) glPixelStorei(kNames[i], saved_[i]);
    }
    ScopedUnpackState(const ScopedUnpackState&) = delete;
    ScopedUnpackState& operator=(const ScopedUnpackState&) = delete;

private:
    static constexpr int kCount = 4;
    static constexpr GLenum kNames[kCount] = {GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS,
                                              GL_UNPACK_SKIP_PIXELS};
    GLint saved_[kCount] = {};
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
