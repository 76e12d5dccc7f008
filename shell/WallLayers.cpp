#include "shell/WallLayers.h"

#include "base/ShownText.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLayers.h"
#include "shell/Commands.h"
#include "shell/OpenSourceImage.h"

namespace quillane {

namespace {

// "wall.png + door.png + crack.png" while layers lie on the picture; nothing without layers.
std::string LayeredPictureNames(const AppState& state) {
    if (state.layers.empty()) return {};
    std::string names = state.OpenPicture.empty() ? "the bundled wall" : ShownPath(state.OpenPicture.filename());
    for (const Layer& layer : state.layers) names += " + " + ShownPath(layer.file.filename());
    return names;
}

// Lays every layer over `picture`, in order; why not when one does not fit it.
Status LayAllOver(const AppState& state, TGLBMP& picture) {
    for (std::size_t i = 0; i < state.layers.size(); ++i) {
        const TGLBMP& layer = state.layerPictures[i];
        const Result<LayerPlace> place =
            PlaceOf(state.layers[i], static_cast<int>(layer.Width), static_cast<int>(layer.Height),
                    static_cast<int>(picture.Width), static_cast<int>(picture.Height));
        if (!place) return Fail(place.error());
        LayOver(picture, layer, *place);
    }
    return {};
}

// The layers alone, laid on a clear picture of the wall picture's size so they land where they do
// on the wall, made the texture of the sheets.
Status MakeLayerTextures(AppState& state) {
    Result<TGLBMP> clear = BlankPicture(state.pictureAsRead.Width, state.pictureAsRead.Height, PixelLayout::Rgba);
    if (!clear) return Fail(clear.error());
    if (Status laid = LayAllOver(state, *clear); !laid) return laid;
    if (!state.layerTextures) state.layerTextures = std::make_unique<TextureSlots>();
    BuildWallTextures(*state.layerTextures, *clear, WallAlpha::Kept);
    return {};
}

}  // namespace

Status ComposeWallTexture(AppState& state, Platform& platform) {
    TGLBMP composed = state.pictureAsRead;
    if (Status laid = LayAllOver(state, composed); !laid) return laid;
    if (state.render.LayersOnly) {
        if (Status made = MakeLayerTextures(state); !made) return made;
    }
    // The composite is what the wall textures are made from, so the views that show the picture
    // (the inspect view's tile preview and seam scores) show the layers too.
    TakeWallPicture(state, std::move(composed));
    platform.SetTitleDetail(LayeredPictureNames(state));
    return {};
}

void ToggleLayersOnly(AppState& state, Platform& platform) {
    state.render.LayersOnly = !state.render.LayersOnly;
    if (state.render.LayersOnly) {
        if (Status made = MakeLayerTextures(state); !made) {
            state.render.LayersOnly = false;
            platform.ShowMessage("Layers Only\n" + made.error());
            return;
        }
    } else {
        state.layerTextures.reset();
    }
    ApplyBackground(state.render);
    MarkToggle(platform, MarkGroup::LayersOnlyToggle, state.render.LayersOnly);
    state.redraw.Request();
}

const TextureSlots* SheetTextures(const AppState& state) {
    return state.render.LayersOnly && state.layerTextures ? state.layerTextures.get() : state.textures.get();
}

void WatchPictureFiles(AppState& state) {
    state.pictureWatch.Clear();
    if (!state.OpenPicture.empty()) state.pictureWatch.Add(state.OpenPicture);
    for (const Layer& layer : state.layers) state.pictureWatch.Add(layer.file);
    state.failuresShown.clear();
    state.pictureFailures.clear();
}

void AddLayer(AppState& state, Platform& platform) {
    std::optional<std::string> chosen = platform.OpenPictureDialog(PictureOpenFilters());
    if (chosen) AddLayerFile(state, platform, *chosen);
}

bool AddLayerFile(AppState& state, Platform& platform, const std::filesystem::path& file) {
    Result<TGLBMP> picture = LoadPicture(file);
    if (!picture) {
        platform.ShowMessage("Layer Did Not Load\n" + ShownPath(file.filename()) + ": " + picture.error());
        return false;
    }
    state.layers.push_back({file, std::nullopt});
    state.layerPictures.push_back(std::move(*picture));
    if (Status composed = ComposeWallTexture(state, platform); !composed) {
        state.layers.pop_back();
        state.layerPictures.pop_back();
        platform.ShowMessage("Layer Not Added\n" + composed.error());
        return false;
    }
    WatchPictureFiles(state);
    return true;
}

void RemoveLayers(AppState& state, Platform& platform) {
    state.layers.clear();
    state.layerPictures.clear();
    // Without layers there is nothing that can fail to fit.
    static_cast<void>(ComposeWallTexture(state, platform));
    WatchPictureFiles(state);
}

}  // namespace quillane
