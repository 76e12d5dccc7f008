#include "shell/OpenSourceImage.h"

#include <filesystem>
#include <iterator>
#include <memory>

#include "imageio/GLBMP.h"
#include "imageio/PictureBudget.h"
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

// "PICTURE is W × H (N megapixels) and needs about M of memory. Open it anyway?"
std::string LargePictureQuestion(const std::filesystem::path& file, PictureDimensions size) {
    return file.filename().string() + " is " + std::to_string(size.width) + " \u00d7 " +
           std::to_string(size.height) + " (" + MegapixelsText(size.Pixels()) + ") and needs about " +
           ByteAmountText(OpeningBytes(size)) + " of memory. Open it anyway?";
}

}  // namespace

void TakeWallPicture(AppState& state, TGLBMP picture) {
    if (!state.textures) state.textures = std::make_unique<TextureSlots>();
    BuildWallTextures(*state.textures, picture);
    state.wallPicture = std::make_shared<const TGLBMP>(std::move(picture));
    ++state.wallPictureGeneration;
}

void OpenSourceImage(AppState& state, Platform& platform) {
    std::optional<std::string> chosen = platform.OpenPictureDialog(OpenFilters());
    if (chosen) OpenSourceImageFile(state, platform, *chosen);
}

bool OpenSourceImageFile(AppState& state, Platform& platform, const std::string& path) {
    const Result<PictureFile> file = ReadPictureFile(path);
    if (!file) {
        platform.ShowMessage(DidNotLoad(path, file.error()));
        return false;
    }
    // A picture beyond the budget costs more memory than most machines can spare: the user decides.
    const PictureDimensions size = file->dimensions;
    const bool withinBudget = CheckPixelBudget(size, kDefaultPixelBudget).ok();
    if (!withinBudget && !platform.AskYesNo(LargePictureQuestion(path, size), "Open Picture")) return false;
    Result<TGLBMP> picture = DecodePictureFile(*file);
    if (!picture) {
        platform.ShowMessage(DidNotLoad(path, picture.error()));
        return false;
    }
    if (state.config.quicksaveusesfilename) state.LoadedImageName = PictureBaseName(path);
    state.OpenPicture = path;
    state.pictureBudget = withinBudget ? kDefaultPixelBudget : size.Pixels();
    TakeWallPicture(state, std::move(*picture));
    state.pictureWatch.Clear();
    state.pictureWatch.Add(path);
    state.pictureFailureShown = false;
    return true;
}

void ReloadChangedPicture(AppState& state, Platform& platform) {
    for (const std::filesystem::path& file : state.pictureWatch.TakeSettled()) {
        Result<TGLBMP> picture = LoadPictureWithin(file, state.pictureBudget);
        if (!picture) {
            if (!state.pictureFailureShown) platform.ShowMessage(DidNotLoad(file, picture.error()));
            state.pictureFailureShown = true;
            continue;
        }
        state.pictureFailureShown = false;
        if (state.textures) TakeWallPicture(state, std::move(*picture));
    }
}

}  // namespace quillane
