#pragma once
#include <GL/gl.h>

namespace quillane {

// The pixel store parameters of one direction: read-back (pack) or upload (unpack).
struct PackParameters {
    static constexpr GLenum names[4] = {GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS, GL_PACK_SKIP_PIXELS};
};
struct UnpackParameters {
    static constexpr GLenum names[4] = {GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS,
                                        GL_UNPACK_SKIP_PIXELS};
};

// Sets the pixel store state of one direction for a transfer (alignment; no row length or skips)
// and restores the state before it when it goes away.
template <typename Parameters>
class ScopedPixelStore {
public:
    explicit ScopedPixelStore(GLint alignment) {
        for (int i = 0; i < kCount; ++i) glGetIntegerv(Parameters::names[i], &saved_[i]);
        const GLint wanted[kCount] = {alignment, 0, 0, 0};
        for (int i = 0; i < kCount; ++i) glPixelStorei(Parameters::names[i], wanted[i]);
    }
    ~ScopedPixelStore() {
        for (int i = 0; i < kCount; ++i) glPixelStorei(Parameters::names[i], saved_[i]);
    }
    ScopedPixelStore(const ScopedPixelStore&) = delete;
    ScopedPixelStore& operator=(const ScopedPixelStore&) = delete;

private:
    static constexpr int kCount = 4;
    GLint saved_[kCount] = {};
};

using ScopedPackState = ScopedPixelStore<PackParameters>;
using ScopedUnpackState = ScopedPixelStore<UnpackParameters>;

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
