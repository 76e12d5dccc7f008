#pragma once
#include <filesystem>

#include "base/Result.h"
#include "imageio/GLBMP.h"
#include "imageio/PictureFormats.h"
#include "imageio/Quantise.h"
#include "scene/TextureSlots.h"
#include "wallsheet/Config.h"

namespace quillane {

// The colours a sheet is saved in: as drawn, or a palette's, the sheet then indexed in its order.
struct SheetColours {
    const ColourPalette* palette = nullptr;
    Dither dither = Dither::None;
};

// Draws the sheet of `wallResolution` into an off-screen frame buffer of exactly the sheet's size,
// so the result never depends on the window's size or on what covers it, and reads it back as a
// picture of `layout` (RGBA keeps what the background left transparent), then in the palette's
// colours when `colours` has one. The sheet's viewport and projection stay set, as after drawing
// it in the window. The failure says why there is no sheet.
Result<TGLBMP> RenderSheet(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                           PixelLayout layout = PixelLayout::Rgb, const SheetColours& colours = {});

// The same sheet, written in the format the file name's extension names. The failure says why the
// sheet has no file ("JPEG cannot hold a palette").
Status RenderSheetToFile(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                         PixelLayout layout, const SheetColours& colours, const EncodeOptions& encoding,
                         const std::filesystem::path& file);

}  // namespace quillane
