/*
 * Builds the wall textures from the picture as read and its layers. ComposeWallTexture lays the
 * layers on a copy of pictureAsRead and hands the result to TakeWallPicture, which replaces the
 * textures and the kept picture and asks for a redraw. LayersAlone lays the same layers on a clear
 * picture instead, and MakeLayerTextures turns that into the second set of textures, which
 * SheetTextures picks while Layers Only is on. PutFileOnWall changes just the source pictures, so
 * composing must follow it.
 */
#include "shell/WallPicture.h"

#include <iterator>
#include <memory>

#include "base/ShownText.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLayers.h"

namespace quillane {

namespace {

// The dialog lists an entry for every picture name first, then one entry per extension.
constexpr PictureFormat kAllEntryOrder[] = {PictureFormat::Jpeg, PictureFormat::Bmp,  PictureFormat::Png,
                                            PictureFormat::Gif,  PictureFormat::Webp, PictureFormat::Tga};
constexpr PictureFormat kEntryOrder[] = {PictureFormat::Png, PictureFormat::Jpeg, PictureFormat::Bmp,
                                         PictureFormat::Gif, PictureFormat::Webp, PictureFormat::Tga};
// Ties both orders to the number of formats: when that count grows, the build stops until each
// list is extended.
static_assert(std::size(kAllEntryOrder) == kPictureFormatCount && std::size(kEntryOrder) == kPictureFormatCount);

}  // namespace

std::vector<FileFilter> PictureOpenFilters() {
    std::string patterns;
    // Joins the patterns with semicolons and no leading one: extensions a and b give "*a;*b".
    for (PictureFormat format : kAllEntryOrder)
        for (const PictureExtension& extension : FormatInfo(format).extensions)
            patterns += (patterns.empty() ? "*" : ";*") + std::string(extension.extension);
    std::vector<FileFilter> filters = {{"All (" + patterns + ")", patterns}};
    for (PictureFormat format : kEntryOrder)
        for (const PictureExtension& extension : FormatInfo(format).extensions)
            filters.push_back({std::string(extension.openLabel), "*" + std::string(extension.extension)});
    return filters;
}

namespace {

// "wall.png + door.png + crack.png" while layers lie on the picture; nothing without layers.
std::string LayeredPictureNames(const AppState& state) {
    if (state.layers.empty()) return {};
    std::string names = state.OpenPicture.empty() ? "the bundled wall" : ShownPath(state.OpenPicture.filename());
    for (const Layer& layer : state.layers) names += " + " + ShownPath(layer.file.filename());
    return names;
}

}  // namespace

void TakeWallPicture(AppState& state, TGLBMP picture) {
    if (!state.textures) state.textures = std::make_unique<TextureSlots>();
    // Must come before the next statement, which moves the picture's pixels away.
    BuildWallTextures(*state.textures, picture);
    // A new shared object replaces the old one, so whoever still holds the earlier picture keeps
    // it unchanged, and the raised generation number tells the two apart.
    state.wallPicture = std::make_shared<const TGLBMP>(std::move(picture));
    ++state.wallPictureGeneration;
    // Every view draws from this picture.
    state.redraw.Request();
}

Status ComposeWallTexture(AppState& state, Platform& platform) {
    // Working on a copy keeps pictureAsRead free of layers; otherwise each composing would lay
    // them over the ones already there.
    TGLBMP composed = state.pictureAsRead;
    Result<std::vector<LaidLayer>> laid = LayLayers(composed, state.layers, state.layerPictures);
    if (!laid) return Fail(laid.error());
    // Made before anything else in the state is replaced, so a failure here returns with the old
    // textures, laid layers and title still in place.
    if (state.render.LayersOnly) {
        if (Status made = MakeLayerTextures(state); !made) return made;
    }
    state.laidLayers = std::move(*laid);
    // The composite is what the wall textures are made from, so the views that show the picture
    // (the inspect view's tile preview and seam scores) show the layers too.
    TakeWallPicture(state, std::move(composed));
    platform.SetTitleDetail(LayeredPictureNames(state));
    return {};
}

Result<TGLBMP> LayersAlone(const AppState& state) {
    Result<TGLBMP> clear = BlankPicture(state.pictureAsRead.Width, state.pictureAsRead.Height, PixelLayout::Rgba);
    if (!clear) return Fail(clear.error());
    // The layers are laid into `clear` itself; the list of where they landed is dropped, and only
    // a failure matters here.
    if (const Result<std::vector<LaidLayer>> laid = LayLayers(*clear, state.layers, state.layerPictures); !laid)
        return Fail(laid.error());
    return clear;
}

Status MakeLayerTextures(AppState& state) {
    Result<TGLBMP> clear = LayersAlone(state);
    if (!clear) return Fail(clear.error());
    if (!state.layerTextures) state.layerTextures = std::make_unique<TextureSlots>();
    BuildWallTextures(*state.layerTextures, *clear, WallAlpha::Kept);
    return {};
}

const TextureSlots* SheetTextures(const AppState& state) {
    // The pointer is borrowed from the state and ends with the slots it points to, such as when
    // Layers Only is switched off. While no layer textures exist, the wall's own are given.
    return state.render.LayersOnly && state.layerTextures ? state.layerTextures.get() : state.textures.get();
}

std::string DidNotLoad(const std::filesystem::path& file, const std::string& reason) {
    return "Image Did Not Load\n" + ShownPath(file.filename()) + ": " + reason;
}

bool PutFileOnWall(AppState& state, const std::filesystem::path& file, const TGLBMP& picture) {
    const auto same = [&](const std::filesystem::path& watched) {
        // Only the stored path is normalised, as `file` must arrive that way: with /art as the
        // current folder, a stored "old/../wall.png" becomes /art/wall.png and matches.
        return std::filesystem::absolute(watched).lexically_normal() == file;
    };
    bool taken = false;
    if (same(state.OpenPicture)) {
        state.pictureAsRead = picture;
        taken = true;
    }
    // Runs through all layers without stopping at a match, since one file may have been added more
    // than once.
    for (std::size_t i = 0; i < state.layers.size(); ++i) {
        if (!same(state.layers[i].file)) continue;
        state.layerPictures[i] = picture;
        taken = true;
    }
    return taken;
}

void WatchPictureFiles(AppState& state) {
    // The watch list is rebuilt from nothing, so files no longer opened or laid drop out, and
    // failures noted for the former set go with them.
    state.pictureWatch.Clear();
    if (!state.OpenPicture.empty()) state.pictureWatch.Add(state.OpenPicture);
    for (const Layer& layer : state.layers) state.pictureWatch.Add(layer.file);
    state.failuresShown.clear();
    state.pictureFailures.Clear();
}

}  // namespace quillane
