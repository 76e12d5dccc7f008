#pragma once
#include <string>

#include "base/Result.h"
#include "imageio/GLBMP.h"
#include "scene/TextureSlots.h"
#include "wallsheet/Config.h"

namespace quillane {

// Draws the sheet of `wallResolution` into an off-screen frame buffer of exactly the sheet's size,
// so the result never depends on the window's size or on what covers it, and writes it through
// `capture` (the format follows the file name's extension). The sheet's viewport and projection
// stay set, as after drawing it in the window. The failure says why the sheet has no file.
Status RenderSheetToFile(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                       TGLBMP& capture, const std::string& file);

// The same drawing, read back into `image` as a 24-bit picture.
bool RenderSheetToImage(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                        TGLBMP& image);

}  // namespace quillane
