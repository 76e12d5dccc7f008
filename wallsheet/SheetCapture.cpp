#include "wallsheet/SheetCapture.h"

#include "gl/FrameBuffer.h"
#include "wallsheet/WallSheet.h"

namespace quillane {

namespace {

// Runs `use` while the sheet is drawn in an off-screen buffer bound for reading.
template <typename Use>
Status WithSheetDrawn(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                      Use&& use) {
    const int width = config.ViewportWidth(wallResolution);
    const int height = config.ViewportHeight(wallResolution);
    if (width <= 0 || height <= 0) return Fail("the configuration gives this sheet no size");
    FrameBuffer target(width, height);
    if (!target.Complete()) return Fail("no off-screen buffer of the sheet's size");
    SetWallProjection(config, wallResolution, width, height);
    if (!DrawWallSheet(config, wallResolution, slots, filterIndex)) return Fail("the sheet could not be drawn");
    return use();
}

}  // namespace

Status RenderSheetToFile(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                         TGLBMP& capture, const std::string& file) {
    return WithSheetDrawn(config, wallResolution, slots, filterIndex, [&] { return capture.SaveScreen(file); });
}

bool RenderSheetToImage(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                        TGLBMP& image) {
    return WithSheetDrawn(config, wallResolution, slots, filterIndex, [&]() -> Status {
               if (!image.CaptureScreen()) return Fail("the frame could not be read back");
               return {};
           }).ok();
}

}  // namespace quillane
