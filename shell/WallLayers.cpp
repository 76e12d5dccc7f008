/*
 * Changes the list of layers and has the wall composed again from it. state.layers and
 * state.layerPictures run in parallel, one picture per layer at the same index, so they grow and
 * shrink together. Composing reads both from the state, which is why a new layer is added first
 * and taken back when it does not fit.
 */
#include "shell/WallLayers.h"

#include "base/ShownText.h"
#include "imageio/PictureFormats.h"
#include "imageio/PictureLayers.h"
#include "imageio/PictureLoader.h"
#include "shell/MenuMarks.h"
#include "shell/PlayFrames.h"
#include "shell/WallPicture.h"

namespace quillane {

void ToggleLayersOnly(AppState& state, Platform& platform) {
    state.render.LayersOnly = !state.render.LayersOnly;
    if (state.render.LayersOnly) {
        if (Status made = MakeLayerTextures(state); !made) {
            // Returning with the flag off again, before the background and menu mark are touched,
            // leaves the program as it was before the command.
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

void AddLayer(AppState& state, Platform& platform) {
    std::optional<std::string> chosen = platform.OpenPictureDialog(PictureOpenFilters());
    if (chosen) AddLayerFile(state, platform, *chosen);
}

bool AddLayerFile(AppState& state, Platform& platform, const std::filesystem::path& file) {
    Result<TGLBMP> picture = LoadFrames(state, file);
    if (!picture) {
        platform.ShowMessage("Layer Did Not Load\n" + ShownPath(file.filename()) + ": " + picture.error());
        return false;
    }
    // The file is stored as given, with no position of its own; PutFileOnWall later finds the
    // layer by this path.
    state.layers.push_back({file, std::nullopt});
    state.layerPictures.push_back(std::move(*picture));
    if (Status composed = ComposeWallTexture(state, platform); !composed) {
        state.layers.pop_back();
        state.layerPictures.pop_back();
        KeepPlayingFiles(state);
        platform.ShowMessage("Layer Not Added\n" + composed.error());
        return false;
    }
    FollowPictureFiles(state);
    return true;
}

void RemoveLayers(AppState& state, Platform& platform) {
    state.layers.clear();
    state.layerPictures.clear();
    // Without layers there is nothing that can fail to fit.
    static_cast<void>(ComposeWallTexture(state, platform));
    FollowPictureFiles(state);
}

}  // namespace quillane
