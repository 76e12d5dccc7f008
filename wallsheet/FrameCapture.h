#pragma once
#include "base/Result.h"
#include "imageio/GLBMP.h"

namespace quillane {

// Reads the current viewport of the current context's read buffer into a picture of `layout`
// (RGB or RGBA), bottom row first as OpenGL gives it. Fails when the viewport is empty, too large
// for a picture, or the read fails.
Result<TGLBMP> CaptureViewport(PixelLayout layout = PixelLayout::Rgb);

}  // namespace quillane
