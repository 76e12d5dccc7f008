/*
 * Draws a wall sheet off screen, reads it back and, if asked, reduces it to a palette or writes it
 * to a file. RenderSheetToFile adds only the saving to RenderSheet.
 */
#include "wallsheet/SheetCapture.h"

#include "gl/FrameBuffer.h"
#include "wallsheet/FrameCapture.h"
#include "wallsheet/WallSheet.h"

namespace quillane {

Result<TGLBMP> RenderSheet(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                           PixelLayout layout, const SheetColours& colours) {
    const int width = config.ViewportWidth(wallResolution);
    const int height = config.ViewportHeight(wallResolution);
    if (width <= 0 || height <= 0) return Fail("the configuration gives this sheet no size");
    FrameBuffer target(width, height, FrameBuffer::Depth::None);
    if (!target.Complete()) return Fail("no off-screen buffer of the sheet's size");
    SetWallProjection(config, wallResolution, width, height);
    if (!DrawWallSheet(config, wallResolution, slots, filterIndex)) return Fail("the sheet could not be drawn");
    // CaptureViewport takes its size from the current viewport, so it has to run after
    // SetWallProjection and while the off-screen buffer still exists.
    Result<TGLBMP> sheet = CaptureViewport(layout);
    // A failed capture leaves here with its own error, before the picture is dereferenced below.
    if (!sheet || colours.palette == nullptr) return sheet;
    return QuantisePicture(*sheet, *colours.palette, colours.dither);
}

Status RenderSheetToFile(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                         PixelLayout layout, const SheetColours& colours, const EncodeOptions& encoding,
                         const std::filesystem::path& file) {
    const Result<TGLBMP> sheet = RenderSheet(config, wallResolution, slots, filterIndex, layout, colours);
    if (!sheet) return Fail(sheet.error());
    return SavePicture(*sheet, file, encoding);
}

}  // namespace quillane
