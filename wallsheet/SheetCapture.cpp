#include "wallsheet/SheetCapture.h"

#include "gl/FrameBuffer.h"
#include "gl/PackState.h"
#include "wallsheet/WallSheet.h"

namespace quillane {

namespace {

// Runs `use` while the sheet is drawn in an off-screen buffer bound for reading.
template <typename Use>
bool WithSheetDrawn(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                    Use&& use) {
    const int width = config.ViewportWidth(wallResolution);
    const int height = config.ViewportHeight(wallResolution);
    if (width <= 0 || height <= 0) return false;
    FrameBuffer target(width, height);
    if (!target.Complete()) return false;
    SetWallProjection(config, wallResolution, width, height);
    if (!DrawWallSheet(config, wallResolution, slots, filterIndex)) return false;
    return use();
}

}  // namespace

bool RenderSheetToFile(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                       TGLBMP& capture, const std::string& file) {
    return WithSheetDrawn(config, wallResolution, slots, filterIndex, [&] { return capture.SaveScreen(file); });
}

bool RenderSheetToImage(const AppConfig& config, int wallResolution, const TextureSlots& slots, int filterIndex,
                        TGLBMP& image) {
    return WithSheetDrawn(config, wallResolution, slots, filterIndex, [&] {
        CaptureViewport(image);
        return true;
    });
}

void CaptureViewport(TGLBMP& image) {
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    image.Width = static_cast<std::uint32_t>(viewport[2]);
    image.Height = viewport[3];
    image.BitsPerPixel = 24;
    image.Pixels.assign(image.Stride() * static_cast<std::size_t>(image.Height), 0);
    // Rows padded to 4 bytes, bottom row first: the picture's own layout.
    ScopedPackState pack(4);
    glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, image.Pixels.data());
}

}  // namespace quillane
