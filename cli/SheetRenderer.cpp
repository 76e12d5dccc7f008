/*
 * Puts a wall picture with its layers into a texture of an off-screen GL context and draws sheets,
 * baked profile sheets and guide pictures from it. Create has to come first, since it makes the
 * context the other GL work relies on; a picture is then loaded or shown, and the drawing methods
 * read whatever textures that left behind. The textures and the memory reservation are the state
 * that passes between calls, so a new picture changes what later drawing calls give. Failures come
 * back as results with their reason.
 */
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
    // The constructor is private, which std::make_unique cannot reach, so the object is made with
    // a plain new and owned at once.
    std::unique_ptr<SheetRenderer> renderer(new SheetRenderer(std::move(*context), settings, encoding, colours));
    // The placeholder projection's aspect is that of the smallest window the desktop opens.
    ApplyInitialGLState(640, 480);
    // Applied after the initial state, so that where both touch the same GL state the settings
    // have the last word.
    ApplyRenderSettings(settings);
    return renderer;
}

void SheetRenderer::ReleasePicture() {
    // Textures go before the reservation; the other way round, the budget could grant the memory
    // to another picture while these textures still take it up.
    textures_.Release(PiecePicture::Wall);
    memory_.Release();
}

Result<SheetRenderer::LoadedPicture> SheetRenderer::LoadPicture(const std::filesystem::path& picture,
                                                                const std::vector<Layer>& layers,
                                                                const PictureLimits& limits) {
    // What the last picture holds goes back before the next one asks for its memory: a renderer
    // waiting for memory holds none.
    ReleasePicture();
    Result<PictureFile> file = ReadPictureFile(picture, limits);
    // Hands on the failure itself, where the layer errors below are made into new failures from
    // their message.
    if (!file) return file.failure();
    return LoadPicture(std::move(*file), layers, limits);
}

Result<SheetRenderer::LoadedPicture> SheetRenderer::LoadPicture(PictureFile file, const std::vector<Layer>& layers,
                                                                const PictureLimits& limits) {
    // Does nothing new when the overload above has just released; it matters for a caller that
    // brings a file already read, while the last picture is still held.
    ReleasePicture();
    // From here the renderer holds the reservation, even if decoding or a layer fails below; it
    // then goes back with the next ReleasePicture or the renderer's end. The rest of `file` is
    // untouched by the move and is decoded next.
    memory_ = std::move(file.memory);
    Result<TGLBMP> image = DecodePictureFile(file, limits);
    if (!image) return image.failure();
    Result<std::vector<TGLBMP>> layerPictures = LoadLayers(layers);
    if (!layerPictures) return Fail(layerPictures.error());
    return ShowPicture(std::move(*image), file.orientation, layers, *layerPictures);
}

Result<SheetRenderer::LoadedPicture> SheetRenderer::ShowPicture(TGLBMP image, Orientation orientation,
                                                                const std::vector<Layer>& layers,
                                                                const std::vector<TGLBMP>& layerPictures) {
    // Releases the texture alone and not through ReleasePicture, because LoadPicture has by now
    // stored this very picture's reservation in `memory_`.
    textures_.Release(PiecePicture::Wall);
    if (!settings_.LayersOnly) {
        // The layers are drawn into `image` itself, so it must become the texture after this and
        // not before.
        Result<std::vector<LaidLayer>> laid = LayLayers(image, layers, layerPictures);
        if (!laid) return Fail(laid.error());
        textures_.Set(PiecePicture::Wall, image);
        return LoadedPicture{std::move(*laid), orientation};
    }
    // The layers alone, on a clear picture of the wall picture's size, so they land where they
    // would on the wall.
    Result<TGLBMP> clear = BlankPicture(image.Width, image.Height, PixelLayout::Rgba);
    if (!clear) return clear.failure();
    Result<std::vector<LaidLayer>> laid = LayLayers(*clear, layers, layerPictures);
    if (!laid) return Fail(laid.error());
    // Keeps the alpha, so that what no layer covers stays clear.
    textures_.Set(PiecePicture::Wall, *clear, WallAlpha::Kept);
    return LoadedPicture{std::move(*laid), orientation};
}

void SheetRenderer::SetPiecePictures(const std::array<const TGLBMP*, kPiecePictureCount>& pictures) {
    for (int which = 0; which < kPiecePictureCount; ++which) {
        // The wall's texture comes from ShowPicture and is left alone here. A null entry leaves
        // that kind's texture as it was; it does not release it.
        if (PiecePicture(which) == PiecePicture::Wall || pictures[which] == nullptr) continue;
        textures_.Set(PiecePicture(which), *pictures[which]);
    }
}

Result<BakedSheet> SheetRenderer::ProfileSheet(const Profile& profile, std::size_t resolution) {
    return BakeProfileSheet(profile, resolution, AppConfig{}, textures_, settings_, colours_);
}

Result<TGLBMP> SheetRenderer::ProfileGuides(const PieceSheet& pieces, const TGLBMP& sheet) {
    try {
        return RasteriseGuides(PieceSheetGuides(pieces, sheet));
    } catch (const std::bad_alloc&) {
        // Running out of memory is turned into a failure with the system's words, so the caller
        // has one way of failing to handle.
        return Fail(std::strerror(ENOMEM));
    }
}

Status SheetRenderer::WriteSheet(const AppConfig& config, int wallResolution, const std::filesystem::path& file) {
    // Takes the same drawing arguments as Sheet below; a change to one has to be made to the
    // other, or the saved file and the picture in memory part ways.
    return RenderSheetToFile(config, wallResolution, textures_.Slots(PiecePicture::Wall), settings_.FilterIndex,
                             SheetLayout(settings_), colours_, encoding_, file);
}

Result<TGLBMP> SheetRenderer::Sheet(const AppConfig& config, int wallResolution) {
    return RenderSheet(config, wallResolution, textures_.Slots(PiecePicture::Wall), settings_.FilterIndex,
                       SheetLayout(settings_), colours_);
}

Result<TGLBMP> SheetRenderer::Guides(const AppConfig& config, int wallResolution) {
    // The ink is chosen against the sheet as it is saved, in the palette's colours when there is one.
    const Result<TGLBMP> sheet = Sheet(config, wallResolution);
    // The sheet is drawn afresh for the guides, so asking for both Sheet and Guides draws it
    // twice.
    if (!sheet) return Fail(sheet.error());
    try {
        return RasteriseGuides(GuidesOver(wallResolution, *sheet));
    } catch (const std::bad_alloc&) {
        return Fail(std::strerror(ENOMEM));
    }
}

Status SheetRenderer::Save(const TGLBMP& picture, const std::filesystem::path& file) const {
    return SavePicture(picture, file, encoding_);
}

}  // namespace quillane
