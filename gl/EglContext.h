#pragma once
#include <memory>
#include <string>

#include "base/Result.h"

namespace quillane {

// An OpenGL compatibility context with no window, on Mesa's surfaceless EGL platform.
// It has no default frame buffer: draw into a FrameBuffer. Used by the tests and the
// command line; the desktop program draws into its window's context instead.
class EglContext {
public:
    // Creates the context and makes it current on the calling thread.
    // Fails, saying why, when no such context can be had.
    static Result<std::unique_ptr<EglContext>> Create();
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    bool MakeCurrent();

private:
    EglContext(void* display, void* context) : display_(display), context_(context) {}
    void* display_;
    void* context_;
};

}  // namespace quillane
