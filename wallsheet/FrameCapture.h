#pragma once
#include "base/PixelRect.h"
#include "base/Result.h"
#include "imageio/GLBMP.h"

namespace quillane {

// Reads the current viewport of the current context's read buffer into a picture of `layout`
// (RGB or RGBA), bottom row first as OpenGL gives it. Fails when the viewport is empty, too large
// for a picture, or the read fails.
Result<TGLBMP> CaptureViewport(PixelLayout layout = PixelLayout::Rgb);

// Reads `rect` of the read buffer, its rows counted from the bottom as OpenGL counts them, the
// same way: the part of a frame that is needed, without reading and converting all of it.
Result<TGLBMP> CaptureRect(const PixelRect& rect, PixelLayout layout);

}  // namespace quillane
