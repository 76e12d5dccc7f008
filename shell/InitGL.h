#pragma once
#include <string>

#include "shell/AppState.h"
#include "shell/platform/Platform.h"

namespace quillane {

// The OpenGL state set once when the window's context is made: the scene textures, texturing,
// the clear values, smooth shading, a start projection, the lights, lighting on (and its menu
// mark). Needs a current context. Returns false with `error` naming the picture when a hallway
// picture did not load; the program then ends.
bool InitGL(AppState& state, Platform& platform, int width, int height, std::string* error);

}  // namespace quillane
