#include "cli/SheetRenderer.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "scene/InitialGLState.h"
#include "scene/RenderSettings.h"
#include "wallsheet/SheetCapture.h"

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
    if (!image.LoadImage(picture.string())) return Fail(PictureLoadProblem(picture));
    BuildWallTextures(slots_, image);
    return {};
}

bool SheetRenderer::WriteSheet(const AppConfig& config, int wallResolution, const std::filesystem::path& file) {
    return RenderSheetToFile(config, wallResolution, slots_, filterIndex_, capture_, file.string());
}

std::string PictureLoadProblem(const std::filesystem::path& picture) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(picture, error);
    if (error) return error.message();
    if (std::filesystem::is_directory(status)) return "is a folder";
    const std::string extension = picture.extension().string();
    if (extension != ".bmp" && extension != ".jpg" && extension != ".png") {
        return "not a picture name (the name must end in .bmp, .jpg or .png)";
    }
    std::ifstream in(picture, std::ios::binary);
    if (!in) return std::strerror(errno);
    return "not a readable " + extension.substr(1) + " picture";
}

}  // namespace quillane
