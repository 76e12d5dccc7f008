/*
 * Opens OpenGL contexts that have no surface to draw on. The first request in the process opens
 * and initialises a display, which later requests share; each context is then created on it, owned
 * by its object and made current on the calling thread. Destroying the object ends its context and
 * leaves the display open.
 */
#include "gl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace quillane {
namespace {

EGLDisplay OpenDisplay() {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // Asked without a display, this yields null where EGL has no client extensions. The pointer
    // above proves little alone, since eglGetProcAddress may return one for a function that is not
    // supported.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (getPlatformDisplay && clientExtensions && std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

// One display for the process: eglInitialize is reference-free, so terminating it from one
// context's destructor would pull it from under the others (the batch renderer runs several).
EGLDisplay SharedDisplay() {
    static EGLDisplay display = EGL_NO_DISPLAY;
    static std::once_flag once;
    // A failure is kept too: the block runs once, so the display stays EGL_NO_DISPLAY and later
    // calls do not try again.
    std::call_once(once, [] {
        EGLDisplay candidate = OpenDisplay();
        if (candidate != EGL_NO_DISPLAY && eglInitialize(candidate, nullptr, nullptr)) display = candidate;
    });
    return display;
}

}  // namespace

void EglContext::DrawOnContextThreads() {
    // The last 0 tells setenv not to overwrite a value already set.
    setenv("LP_NUM_THREADS", "0", 0);
}

Result<std::unique_ptr<EglContext>> EglContext::Create() {
    auto fail = [](const char* why) { return Fail(why); };
    EGLDisplay display = SharedDisplay();
    if (display == EGL_NO_DISPLAY) return fail("no EGL display");
    // The bound API belongs to the thread and starts as OpenGL ES, so it is chosen here on each
    // call, before eglCreateContext reads it.
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL has no desktop OpenGL");

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        // Surfaceless drivers may offer no pbuffer configurations; a context without a config works there.
        config = nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                        EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) return fail("cannot create an OpenGL context");
    // Owned from here on, so a failure to make it current destroys the context on return.
    std::unique_ptr<EglContext> result(new EglContext(display, context));
    if (!result->MakeCurrent()) return fail("cannot make the OpenGL context current");
    return result;
}

EglContext::~EglContext() {
    auto display = static_cast<EGLDisplay>(display_);
    // A context still current would only be marked for deletion, so it is released first; another
    // context current on this thread is left alone.
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_)) {
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroyContext(display, static_cast<EGLContext>(context_));
}

bool EglContext::MakeCurrent() {
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(context_)) == EGL_TRUE;
}

}  // namespace quillane
