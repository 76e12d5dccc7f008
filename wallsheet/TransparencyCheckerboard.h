#pragma once
#include "imageio/GLBMP.h"

namespace quillane {

// Shows what a sheet leaves transparent as a grey checkerboard of 8-pixel squares, the way paint
// programs do, over the current viewport, where the frame's alpha is below 1; what the sheet
// covers keeps its pixels. Drawn after the sheet and on screen only: the saved sheet keeps its
// alpha. The whole frame is opaque afterwards, so no window system shows the desktop through it.
// Needs a frame with alpha bits; without them nothing shows through and only the sheet is seen.
void DrawTransparencyCheckerboard();

// The same checkerboard under an RGBA sheet read back, as an RGB picture of its size (squares of
// 8 sheet pixels from its lower-left corner): for views that show sheets as pictures of their own.
// Any other picture comes back as it is.
TGLBMP OverCheckerboard(TGLBMP sheet);

// Sets the frame's alpha to 1 everywhere, leaving its colours (for views that show no sheet).
void MakeFrameOpaque();

}  // namespace quillane
