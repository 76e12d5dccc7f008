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

    // To be called before the first context is made, by a program about to draw on several
    // contexts at once, one a thread: each frame is then rasterised on the thread that drew it.
    // Mesa's software rasteriser otherwise hands every frame of every context of the process to
    // one shared set of threads and wakes them all for it, which with a context a core costs more
    // than it spreads (most of all on a busy machine). A rasteriser thread count the user set
    // stays as set; drivers other than Mesa's ignore it.
    static void DrawOnContextThreads();

private:
    EglContext(void* display, void* context) : display_(display), context_(context) {}
    void* display_;
    void* context_;
};

}  // namespace quillane
