#include "cli/SheetRenderer.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "base/FileIO.h"
#include "imageio/PngCodec.h"
#include "scene/InitialGLState.h"
#include "scene/RenderSettings.h"
#include "wallsheet/SheetCapture.h"
#include "wallsheet/SheetGuides.h"

namespace quillane {

Result<std::unique_ptr<SheetRenderer>> SheetRenderer::Create(const RenderSettings& settings, int jpegQuality) {
    Result<std::unique_ptr<EglContext>> context = EglContext::Create();
    if (!context) return Fail(context.error());
    std::unique_ptr<SheetRenderer> renderer(new SheetRenderer(std::move(*context), settings.FilterIndex));
    // The placeholder projection's aspect is that of the smallest window the desktop opens.
    ApplyInitialGLState(640, 480);
    ApplyRenderSettings(settings);
    renderer->capture_.SetJpegQuality(jpegQuality);
    return renderer;
}

Status SheetRenderer::LoadPicture(const std::filesystem::path& picture) {
    TGLBMP image;
    if (Status loaded = image.Load(picture.string()); !loaded) return loaded;
    BuildWallTextures(slots_, image);
    return {};
}

Status SheetRenderer::WriteSheet(const AppConfig& config, int wallResolution, const std::filesystem::path& file) {
    return RenderSheetToFile(config, wallResolution, slots_, filterIndex_, capture_, file.string());
}

Status SheetRenderer::WriteGuides(const AppConfig& config, int wallResolution, const std::filesystem::path& file) {
    TGLBMP sheet;
    if (!RenderSheetToImage(config, wallResolution, slots_, filterIndex_, sheet)) {
        return Fail("the sheet could not be drawn for its guides");
    }
    std::vector<std::uint8_t> png;
    try {
        if (!EncodePng(RasteriseGuides(GuidesOver(wallResolution, sheet)), png)) {
            return Fail("the guides could not be encoded");
        }
    } catch (const std::bad_alloc&) {
        return Fail(std::strerror(ENOMEM));
    }
    return WriteFileAtomically(file, png);
}

}  // namespace quillane
