#pragma once

namespace quillane {

// The OpenGL state every drawing context starts from: 2D texturing, a black clear colour, depth
// 1.0, smooth shading, a placeholder projection (the views replace it before the first frame),
// the white point lights and lighting on. Depth testing, blending and culling stay off. The
// window runs it right after loading the scene textures, and the command line runs it on each of
// its off-screen contexts, so a sheet drawn by either starts from the very same state.
// `width` and `height` give the placeholder projection its aspect ratio.
void ApplyInitialGLState(int width, int height);

// Whether the current context has light GL_LIGHT0 + `number`. An implementation need only offer
// eight; calls for the lights it lacks are left out rather than leaving an invalid-enumerant error
// behind for later error checks to trip over.
bool HasLight(int number);

}  // namespace quillane
