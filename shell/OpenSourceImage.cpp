#include "shell/OpenSourceImage.h"

#include <filesystem>
#include <iterator>
#include <memory>

#include "imageio/GLBMP.h"
#include "imageio/PictureFormats.h"
#include "shell/SheetNames.h"

namespace quillane {

namespace {

// The dialog lists an entry for every picture name first, then one entry per extension.
constexpr PictureFormat kAllEntryOrder[] = {PictureFormat::Jpeg, PictureFormat::Bmp, PictureFormat::Png};
constexpr PictureFormat kEntryOrder[] = {PictureFormat::Png, PictureFormat::Jpeg, PictureFormat::Bmp};
static_assert(std::size(kAllEntryOrder) == kPictureFormatCount && std::size(kEntryOrder) == kPictureFormatCount);

std::vector<FileFilter> OpenFilters() {
    std::string patterns;
    for (PictureFormat format : kAllEntryOrder)
        for (const PictureExtension& extension : FormatInfo(format).extensions)
            patterns += (patterns.empty() ? "*" : ";*") + std::string(extension.extension);
    std::vector<FileFilter> filters = {{"All (" + patterns + ")", patterns}};
    for (PictureFormat format : kEntryOrder)
        for (const PictureExtension& extension : FormatInfo(format).extensions)
            filters.push_back({std::string(extension.openLabel), "*" + std::string(extension.extension)});
    return filters;
}

// The box of a picture that did not load: its caption line, then the file's name and why.
std::string DidNotLoad(const std::filesystem::path& file, const std::string& reason) {
    return "Image Did Not Load\n" + file.filename().string() + ": " + reason;
}

}  // namespace

void OpenSourceImage(AppState& state, Platform& platform) {
    std::optional<std::string> chosen = platform.OpenPictureDialog(OpenFilters());
    if (chosen) OpenSourceImageFile(state, platform, *chosen);
}

bool OpenSourceImageFile(AppState& state, Platform& platform, const std::string& path) {
    TGLBMP picture;
    const Status loaded = picture.Load(path);
    if (!loaded) {
        platform.ShowMessage(DidNotLoad(path, loaded.error()));
        return false;
    }
    if (state.config.quicksaveusesfilename) state.LoadedImageName = PictureBaseName(path);
    state.OpenPicture = path;
    if (!state.textures) state.textures = std::make_unique<TextureSlots>();
    BuildWallTextures(*state.textures, picture);
    state.pictureWatch.Clear();
    state.pictureWatch.Add(path);
    state.pictureFailureShown = false;
    return true;
}

void ReloadChangedPicture(AppState& state, Platform& platform) {
    for (const std::filesystem::path& file : state.pictureWatch.TakeSettled()) {
        TGLBMP picture;
        const Status loaded = picture.Load(file.string());
        if (!loaded) {
            if (!state.pictureFailureShown) platform.ShowMessage(DidNotLoad(file, loaded.error()));
            state.pictureFailureShown = true;
            continue;
        }
        state.pictureFailureShown = false;
        if (state.textures) BuildWallTextures(*state.textures, picture);
        state.redraw.Request();
    }
}

}  // namespace quillane
