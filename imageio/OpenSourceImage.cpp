/*
 * Lets the user pick a picture, decodes it and rebuilds the wall textures from it. Cancelling, or
 * a picture that fails to load, returns before the application state is touched.
 */
#include "imageio/OpenSourceImage.h"

#include <memory>

#include "imageio/GLBMP.h"
#include "imageio/SheetNames.h"

namespace quillane {

namespace {

const std::vector<FileFilter> kOpenFilters = {
    {"All (*.jpg;*.jpeg;*.bmp;*.png)", "*.jpg;*.jpeg;*.bmp;*.png"},
    {"PNG Files", "*.png"},
    {"JPEG Image File (*.jpg)", "*.jpg"},
    {"JPEG Image File (*.jpeg)", "*.jpeg"},
    {"Bitmaps (*.bmp)", "*.bmp"},
};

}  // namespace

void OpenSourceImage(AppState& state, Platform& platform) {
    std::optional<std::string> chosen = platform.OpenPictureDialog(kOpenFilters);
    if (!chosen) return;
    TGLBMP picture;
    if (!picture.LoadImage(*chosen)) {
        platform.ShowMessage("Image Did Not Load");
        return;
    }
    // Set after the load has succeeded, so a failed attempt keeps the earlier name.
    if (state.config.quicksaveusesfilename) state.LoadedImageName = PictureBaseName(*chosen);
    if (!state.textures) state.textures = std::make_unique<TextureSlots>();
    BuildWallTextures(*state.textures, picture);
}

}  // namespace quillane
