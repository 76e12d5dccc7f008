#include "shell/OpenSourceImage.h"

#include <filesystem>
#include <iterator>
#include <memory>

#include "imageio/GLBMP.h"
#include "imageio/PictureFormats.h"
#include "shell/SheetNames.h"
#include "shell/WallLayers.h"

namespace quillane {

namespace {

// The dialog lists an entry for every picture name first, then one entry per extension.
constexpr PictureFormat kAllEntryOrder[] = {PictureFormat::Jpeg, PictureFormat::Bmp, PictureFormat::Png};
constexpr PictureFormat kEntryOrder[] = {PictureFormat::Png, PictureFormat::Jpeg, PictureFormat::Bmp};
static_assert(std::size(kAllEntryOrder) == kPictureFormatCount && std::size(kEntryOrder) == kPictureFormatCount);

}  // namespace

std::vector<FileFilter> PictureOpenFilters() {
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

namespace {

// The box of a picture that did not load: its caption line, then the file's name and why.
std::string DidNotLoad(const std::filesystem::path& file, const std::string& reason) {
    return "Image Did Not Load\n" + file.filename().string() + ": " + reason;
}

}  // namespace

void TakeWallPicture(AppState& state, TGLBMP picture) {
    if (!state.textures) state.textures = std::make_unique<TextureSlots>();
    BuildWallTextures(*state.textures, picture);
    state.wallPicture = std::make_shared<const TGLBMP>(std::move(picture));
    ++state.wallPictureGeneration;
}

void OpenSourceImage(AppState& state, Platform& platform) {
    std::optional<std::string> chosen = platform.OpenPictureDialog(PictureOpenFilters());
    if (chosen) OpenSourceImageFile(state, platform, *chosen);
}

bool OpenSourceImageFile(AppState& state, Platform& platform, const std::string& path) {
    Result<TGLBMP> picture = LoadPicture(path);
    if (!picture) {
        platform.ShowMessage(DidNotLoad(path, picture.error()));
        return false;
    }
    if (state.config.quicksaveusesfilename) state.LoadedImageName = PictureBaseName(path);
    state.OpenPicture = path;
    state.pictureAsRead = std::move(*picture);
    if (Status composed = ComposeWallTexture(state, platform); !composed) {
        platform.ShowMessage("Layers Removed\n" + composed.error());
        state.layers.clear();
        state.layerPictures.clear();
        // Without layers there is nothing that can fail to fit.
        static_cast<void>(ComposeWallTexture(state, platform));
    }
    WatchPictureFiles(state);
    return true;
}

void ReloadChangedPicture(AppState& state, Platform& platform) {
    const std::vector<std::filesystem::path> changed = state.pictureWatch.TakeSettled();
    if (changed.empty()) return;
    const auto same = [](const std::filesystem::path& watched, const std::filesystem::path& file) {
        return std::filesystem::absolute(watched).lexically_normal() == file;
    };
    const auto reportOnce = [&](const std::filesystem::path& file, const std::string& text) {
        if (state.failuresShown.insert(file).second) platform.ShowMessage(text);
    };
    bool reread = false;
    for (const std::filesystem::path& file : changed) {
        Result<TGLBMP> picture = LoadPicture(file);
        if (!picture) {
            reportOnce(file, DidNotLoad(file, picture.error()));
            continue;
        }
        state.failuresShown.erase(file);
        if (same(state.OpenPicture, file)) {
            state.pictureAsRead = *picture;
            reread = true;
        }
        for (std::size_t i = 0; i < state.layers.size(); ++i) {
            if (!same(state.layers[i].file, file)) continue;
            state.layerPictures[i] = *picture;
            reread = true;
        }
    }
    if (!reread) return;
    // Layers that stopped fitting keep the last good wall until the files fit again.
    if (Status composed = ComposeWallTexture(state, platform); !composed) {
        reportOnce(state.OpenPicture, "Layer Does Not Fit\n" + composed.error());
    } else {
        state.failuresShown.erase(state.OpenPicture);
    }
}

}  // namespace quillane
