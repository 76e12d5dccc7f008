#pragma once
#include <GL/gl.h>

namespace quillane {

// Sets the pixel pack state for a read-back (alignment; no row length or skips) and restores the
// state before it when it goes away.
class ScopedPackState {
public:
    explicit ScopedPackState(GLint alignment) {
        for (int i = 0; i < kCount; ++i) glGetIntegerv(kNames[i], &saved_[i]);
        const GLint wanted[kCount] = {alignment, 0, 0, 0};
        for (int i = 0; i < kCount; ++i) glPixelStorei(kNames[i], wanted[i]);
    }
    ~ScopedPackState() {
        for (int i = 0; i < kCount; ++i) glPixelStorei(kNames[i], saved_[i]);
    }
    ScopedPackState(const ScopedPackState&) = delete;
    ScopedPackState& operator=(const ScopedPackState&) = delete;

private:
    static constexpr int kCount = 4;
    static constexpr GLenum kNames[kCount] = {GL_PACK_ALIGNMENT, GL_PACK_ROW_LENGTH, GL_PACK_SKIP_ROWS,
                                              GL_PACK_SKIP_PIXELS};
    GLint saved_[kCount] = {};
};

}  // namespace quillane
