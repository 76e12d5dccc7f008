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

void TakeWallPicture(AppState& state, TGLBMP picture) {
    if (!state.textures) state.textures = std::make_unique<TextureSlots>();
    BuildWallTextures(*state.textures, picture);
    state.wallPicture = std::make_shared<const TGLBMP>(std::move(picture));
    ++state.wallPictureGeneration;
    // Every view draws from this picture.
    state.redraw.Request();
}

void OpenSourceImage(AppState& state, Platform& platform) {
    std::optional<std::string> chosen = platform.OpenPictureDialog(OpenFilters());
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
    TakeWallPicture(state, std::move(*picture));
    state.pictureWatch.Clear();
    state.pictureWatch.Add(path);
    state.pictureFailure.reset();
    return true;
}

void ReloadChangedPicture(AppState& state, Platform& platform) {
    const auto now = std::chrono::steady_clock::now();
    for (const std::filesystem::path& file : state.pictureWatch.TakeSettled()) {
        Result<TGLBMP> picture = LoadPicture(file);
        if (!picture) {
            // The watch reports a file once it has held still for its settle time.
            state.pictureFailure = PictureFailure{StampOf(file), now - FileWatch::kSettleTime};
            continue;
        }
        state.pictureFailure.reset();
        if (state.textures) TakeWallPicture(state, std::move(*picture));
    }

    std::optional<PictureFailure>& failure = state.pictureFailure;
    if (!failure || failure->reported || now - failure->since < kPictureFailureQuiet) return;
    const FileStamp stamp = StampOf(state.OpenPicture);
    if (stamp != failure->stamp) {
        // Written again meanwhile: the watch reports the new version once it holds still.
        *failure = {stamp, now};
        return;
    }
    Result<TGLBMP> picture = LoadPicture(state.OpenPicture);
    if (picture) {
        failure.reset();
        if (state.textures) TakeWallPicture(state, std::move(*picture));
        return;
    }
    failure->reported = true;
    platform.ShowMessage(DidNotLoad(state.OpenPicture, picture.error()));
}

}  // namespace quillane
