#pragma once
#include "base/Result.h"

#include "base/Platform.h"
#include "shell/AppState.h"

namespace quillane {

// Fills all six texture slots from "Data/wall2.bmp", "Data/ceiling.bmp" and "Data/floor.bmp" (found
// in the current folder or beside the program) and creates the capture image with the configured
// JPEG quality. Fails naming the picture that did not load ("The picture Data/floor.bmp did not
// load."); the slots are then left unfilled.
Status LoadSceneTextures(AppState& state);

// The OpenGL state set once when the window's context is made: the scene textures, texturing,
// the clear values, smooth shading, a start projection, the lights, lighting on (and its menu
// mark). Needs a current context. Fails naming the picture when a hallway picture did not load;
// the program then ends.
Status InitGL(AppState& state, Platform& platform, int width, int height);

}  // namespace quillane
