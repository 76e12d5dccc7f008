#pragma once
#include "imageio/GLBMP.h"

#include "scene/TextureSlots.h"
#include "wallsheet/Config.h"

namespace quillane {

// Sets the viewport (the configured sheet size of `wallResolution`, at the lower-left corner) and
// the sheet's perspective projection. The sheet never grows with the window; a window (or frame)
// of `width` x `height` smaller than the sheet shows it scaled down to fit. Sizes of 0 leave the
// sheet at its own size.
void SetWallProjection(const AppConfig& config, int wallResolution, int width, int height);

// How far away fog takes a front wall `height` sheet pixels tall on the sheet of `wallResolution`:
// as far as a wall one unit tall that looks as tall (the units of Fog).
double FogDistanceOfFrontWall(int wallResolution, int height);

// Clears the frame and sets the state every sheet is drawn in, format 3's and the camera
// profiles' alike: surfaces drawn in order, each covering the ones before (no depth test, no
// culling), textured, in white under the render settings' lighting, blending and fog.
void BeginSheetDrawing();

// Clears the frame and draws the sheet of `wallResolution` with the wall texture of slot
// `filterIndex`. Depth testing is switched off for it (the hallway switches it on for itself). Returns false when the
// frame could not be drawn (the caller reports it).
bool DrawWallSheet(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex);

// Clears the frame and shows a sheet that was drawn and read back (RGB, or RGBA whose alpha goes to
// the frame as it is) in the viewport SetWallProjection set, scaled as the drawn sheet would be
// there: the view of a sheet whose saved pixels differ from the drawing (a palette's colours).
// Texturing, lighting, blending and the depth test stay out of it.
void ShowSheetPixels(const TGLBMP& sheet);

}  // namespace quillane
