#include "cli/SheetRenderer.h"

#include <cerrno>
#include <cstring>
#include <new>

#include "imageio/PictureLoader.h"
#include "profile/PieceGuides.h"
#include "scene/InitialGLState.h"
#include "scene/RenderSettings.h"
#include "scene/TextureSlots.h"
#include "wallsheet/SheetCapture.h"
#include "wallsheet/SheetGuides.h"

namespace quillane {

Result<std::unique_ptr<SheetRenderer>> SheetRenderer::Create(const RenderSettings& settings,
                                                             const EncodeOptions& encoding,
                                                             const SheetColours& colours) {
    Result<std::unique_ptr<EglContext>> context = EglContext::Create();
    if (!context) return Fail(context.error());
    std::unique_ptr<SheetRenderer> renderer(new SheetRenderer(std::move(*context), settings, encoding, colours));
    // The placeholder projection's aspect is that of the smallest window the desktop opens.
    ApplyInitialGLState(640, 480);
    ApplyRenderSettings(settings);
    return renderer;
}

Result<SheetRenderer::LoadedPicture> SheetRenderer::LoadPicture(const std::filesystem::path& picture,
                                                                const std::vector<Layer>& layers,
                                                                const PictureLimits& limits) {
    // What the last picture holds goes back before the next one asks for its memory: a renderer
    // waiting for memory holds none.
    textures_.Release(PiecePicture::Wall);
    memory_.Release();
    Result<PictureFile> file = ReadPictureFile(picture, limits);
    if (!file) return file.failure();
    memory_ = std::move(file->memory);
    Result<TGLBMP> image = DecodePictureFile(*file, limits);
    if (!image) return image.failure();
    if (!settings_.LayersOnly) {
        Result<std::vector<LaidLayer>> laid = LayLayers(*image, layers);
        if (!laid) return Fail(laid.error());
        textures_.Set(PiecePicture::Wall, *image);
        return LoadedPicture{std::move(*laid), file->orientation};
    }
    // The layers alone, on a clear picture of the wall picture's size, so they land where they
    // would on the wall.
    Result<TGLBMP> clear = BlankPicture(image->Width, image->Height, PixelLayout::Rgba);
    if (!clear) return Fail(clear.error());
    Result<std::vector<LaidLayer>> laid = LayLayers(*clear, layers);
    if (!laid) return Fail(laid.error());
    textures_.Set(PiecePicture::Wall, *clear, WallAlpha::Kept);
    return LoadedPicture{std::move(*laid), file->orientation};
}

void SheetRenderer::SetPiecePictures(const std::array<const TGLBMP*, kPiecePictureCount>& pictures) {
    for (int which = 0; which < kPiecePictureCount; ++which) {
        if (PiecePicture(which) == PiecePicture::Wall || pictures[which] == nullptr) continue;
        textures_.Set(PiecePicture(which), *pictures[which]);
    }
}

Result<BakedSheet> SheetRenderer::WriteProfileSheet(const Profile& profile, std::size_t resolution,
                                                    const std::filesystem::path& file) {
    Result<BakedSheet> baked = BakeProfileSheet(profile, resolution, AppConfig{}, textures_, settings_, colours_);
    if (!baked) return baked.failure();
    if (Status saved = SavePicture(baked->picture, file, encoding_); !saved) return Fail(saved.error());
    return baked;
}

Status SheetRenderer::WriteProfileGuides(const BakedSheet& sheet, const std::filesystem::path& file) {
    try {
        return SavePicture(RasteriseGuides(PieceSheetGuides(sheet.pieces, sheet.picture)), file, encoding_);
    } catch (const std::bad_alloc&) {
        return Fail(std::strerror(ENOMEM));
    }
}

Status SheetRenderer::WriteSheet(const AppConfig& config, int wallResolution, const std::filesystem::path& file) {
    return RenderSheetToFile(config, wallResolution, textures_.Slots(PiecePicture::Wall), settings_.FilterIndex,
                             SheetLayout(settings_), colours_, encoding_, file);
}

Status SheetRenderer::WriteGuides(const AppConfig& config, int wallResolution, const std::filesystem::path& file) {
    // The ink is chosen against the sheet as it is saved, in the palette's colours when there is one.
    const Result<TGLBMP> sheet = RenderSheet(config, wallResolution, textures_.Slots(PiecePicture::Wall),
                                             settings_.FilterIndex, SheetLayout(settings_), colours_);
    if (!sheet) return Fail(sheet.error());
    try {
        // The name ends in .png: the one sheet format that holds transparency.
        return SavePicture(RasteriseGuides(GuidesOver(wallResolution, *sheet)), file, encoding_);
    } catch (const std::bad_alloc&) {
        return Fail(std::strerror(ENOMEM));
    }
}

}  // namespace quillane
