#pragma once
#include <filesystem>

#include "base/Result.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureFormats.h"
#include "scene/TextureSlots.h"
#include "wallsheet/Config.h"

namespace quillane {

// Draws the sheet of `wallResolution` into an off-screen frame buffer of exactly the sheet's size,
// so the result never depends on the window's size or on what covers it, and reads it back as a
// picture of `layout` (RGBA keeps what the background left transparent). The sheet's viewport and
// projection stay set, as after drawing it in the window. The failure says why there is no sheet.
Result<TGLBMP> RenderSheet(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                           PixelLayout layout = PixelLayout::Rgb);

// The same sheet, written in the format the file name's extension names. The failure says why the
// sheet has no file.
Status RenderSheetToFile(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                         PixelLayout layout, const EncodeOptions& encoding, const std::filesystem::path& file);

}  // namespace quillane
