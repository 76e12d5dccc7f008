#include "shell/OpenSourceImage.h"

#include <memory>

#include "imageio/GLBMP.h"
#include "shell/SheetNames.h"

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
    if (chosen) OpenSourceImageFile(state, platform, *chosen);
}

bool OpenSourceImageFile(AppState& state, Platform& platform, const std::string& path) {
    TGLBMP picture;
    if (!picture.LoadImage(path)) {
        platform.ShowMessage("Image Did Not Load");
        return false;
    }
    if (state.config.quicksaveusesfilename) state.LoadedImageName = PictureBaseName(path);
    if (!state.textures) state.textures = std::make_unique<TextureSlots>();
    BuildWallTextures(*state.textures, picture);
    return true;
}

}  // namespace quillane
